#include "tests/support/modem/fake_modem.h"

#include <unistd.h>

#include <cerrno>

namespace vestaro::test {

namespace {

// How often the modem looks whether the program has read the piece before.
constexpr int kPacingMs = 5;
// A piece written reaches the slave's queue a moment later: the next one waits at least this long.
constexpr int kPieceGapMs = 20;

}  // namespace

FakeModem::FakeModem(QObject* parent) : QObject(parent) {
    pacing_.setInterval(kPacingMs);
    connect(&pacing_, &QTimer::timeout, this, &FakeModem::sendNext);
    if (!pty_.ok()) return;
    notifier_ = new QSocketNotifier(pty_.master(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FakeModem::readMaster);
}

void FakeModem::readMaster() {
    char buffer[512];
    const ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
    if (n <= 0) return;
    const QByteArray bytes(buffer, int(n));
    received_ += bytes;
    emit bytesReceived(bytes);
    partial_ += bytes;
    for (qsizetype end = partial_.indexOf('\r'); end >= 0; end = partial_.indexOf('\r')) {
        QByteArray line = partial_.left(end);
        partial_.remove(0, end + 1);
        while (line.startsWith('\n')) line.remove(0, 1);
        lines_.append(line);
        emit lineReceived(line);
        queue_ += answerTo(line);
    }
    sendNext();
}

FakeModem::Pieces FakeModem::answerTo(const QByteArray& line) const {
    if (const auto script = scripts_.constFind(line); script != scripts_.constEnd()) return *script;
    const QString text = QString::fromLatin1(line);
    for (const auto& [pattern, pieces] : patterns_)
        if (pattern.match(text).hasMatch()) return pieces;
    return line.left(2).toUpper() == "AT" ? others_ : Pieces{};
}

void FakeModem::send(const QByteArray& bytes) {
    queue_.append(bytes);
    sendNext();
}

void FakeModem::sendNext() {
    // The next piece goes once the program has taken the one before.
    const bool previousTaken =
        !lastPiece_.isValid() || (lastPiece_.elapsed() >= kPieceGapMs && pty_.unreadBySlave() == 0);
    if (previousTaken && !queue_.isEmpty()) {
        const QByteArray piece = queue_.takeFirst();
        if (!piece.isEmpty()) {
            (void)!::write(pty_.master(), piece.constData(), size_t(piece.size()));
            lastPiece_.start();
            emit bytesSent(piece);
        }
    }
    if (queue_.isEmpty())
        pacing_.stop();
    else if (!pacing_.isActive())
        pacing_.start();
}

}  // namespace vestaro::test
