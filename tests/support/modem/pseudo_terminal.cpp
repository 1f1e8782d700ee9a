#include "tests/support/modem/pseudo_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace vestaro::test {

PseudoTerminal::PseudoTerminal() {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Raw from the start, so that nothing the modem answers is echoed back to it before the
    // program sets the line up.
    termios raw{};
    if (::tcgetattr(slave_, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
}

PseudoTerminal::~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

termios PseudoTerminal::slaveSettings() const {
    termios settings{};
    if (slave_ < 0 || ::tcgetattr(slave_, &settings) != 0) return termios{};
    return settings;
}

int PseudoTerminal::unreadBySlave() const {
    int waiting = 0;
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

bool PseudoTerminal::linkAs(const QString& folder, int number) const {
    if (!ok()) return false;
    const QString link = QDir(folder).filePath(QStringLiteral("com%1").arg(number));
    const QFileInfo existing(link);
    if (existing.isSymLink() || existing.exists()) {
        // Only a link left by an earlier run, to a pseudo-terminal gone since, is replaced.
        const QString target = existing.symLinkTarget();
        if (!existing.isSymLink() || !target.startsWith(QLatin1String("/dev/pts/")) ||
            QFileInfo::exists(target))
            return false;
        if (!QFile::remove(link)) return false;
    }
    return QFile::link(slavePath_, link);
}

}  // namespace vestaro::test
