#include "tests/support/cups_server.h"

#include <cups/cups.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace vestaro::test {

namespace {

const QString kScheduler = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// Where cups-pdf reads its settings, whatever the scheduler's own folders.
const QString kPdfSettingsFolder = QStringLiteral("/etc/cups");

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The job number in a cups-pdf file name ("...job_12.pdf") or a scheduler's document ("d00012-001").
int jobOf(const QString& name) {
    static const QRegularExpression job(QStringLiteral("job_(\\d+)|^d(\\d+)-"));
    const auto match = job.match(name);
    return match.hasMatch() ? (match.captured(1) + match.captured(2)).toInt() : 0;
}

}  // namespace

CupsServer::CupsServer() {
    for (const QString& needed : {kScheduler, kBackend, kPpd}) {
        if (!QFileInfo::exists(needed)) {
            unavailable_ = needed + QStringLiteral(
                                        " is missing: tools/install-deps.sh installs cups and "
                                        "printer-driver-cups-pdf");
            return;
        }
    }
    if (geteuid() != 0) {
        unavailable_ = QStringLiteral("cups-pdf prints only for a scheduler started by root");
        return;
    }
    if (!start()) {
        if (unavailable_.isEmpty()) unavailable_ = QStringLiteral("cupsd did not start:\n") + log();
        return;
    }
    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    oldServer_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", socket_.toLocal8Bit());
    // Taken up by libcups even when this process has talked to another server before.
    cupsSetServer(socket_.toLocal8Bit().constData());
}

bool CupsServer::start() {
    // A short path: the socket's name must fit in 108 bytes. Reachable by the scheduler's filters,
    // which run as the lp user.
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/vestaro-cups-XXXXXX"));
    if (!dir_->isValid()) {
        unavailable_ = QStringLiteral("no temporary folder for the scheduler");
        return false;
    }
    const QString root = dir_->path();
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(root, open);
    for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out", "pdf-spool"}) {
        QDir().mkpath(root + QLatin1Char('/') + sub);
        QFile::setPermissions(root + QLatin1Char('/') + sub, open);
    }
    QFile::setPermissions(root + QStringLiteral("/spool/tmp"), open | QFile::WriteGroup | QFile::WriteOther);
    socket_ = root + QStringLiteral("/cups.sock");
    queue_ = QStringLiteral("vestaro-prova-%1").arg(QCoreApplication::applicationPid());

    const QString files =
        QStringLiteral(
            "ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
            "StateDir %1/state\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
            "DocumentRoot /usr/share/cups/doc-root\nAccessLog %1/log/access_log\n"
            "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\nSystemGroup root\n")
            .arg(root);
    // Anyone on the socket may do anything: only this test talks to it.
    const QString daemon =
        QStringLiteral(
            "Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
            "PreserveJobFiles Yes\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
            .arg(socket_);
    // Every file carries its job's number, so that two copies of one document never share a name;
    // cups-pdf's own spool and log stay in the folder too.
    pdfSettings_ = kPdfSettingsFolder + QStringLiteral("/cups-pdf-") + queue_ + QStringLiteral(".conf");
    const QString pdf = QStringLiteral("Out %1/out\nLabel 2\nSpool %1/pdf-spool\nLog %1/log\n").arg(root);
    if (!writeText(root + QStringLiteral("/etc/cups-files.conf"), files) ||
        !writeText(root + QStringLiteral("/etc/cupsd.conf"), daemon) || !writeText(pdfSettings_, pdf)) {
        unavailable_ = QStringLiteral("the scheduler's settings could not be written");
        return false;
    }

    scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    scheduler_.start(kScheduler,
                     {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                      QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    if (!scheduler_.waitForStarted(10000)) return false;
    const QDeadlineTimer deadline(20000);
    for (QString state; !run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &state) ||
                        !state.contains(QStringLiteral("scheduler is running"));) {
        if (deadline.hasExpired() || scheduler_.state() != QProcess::Running) return false;
        QThread::msleep(100);
    }
    ready_ = run(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), queue_, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("cups-pdf:/") + queue_, QStringLiteral("-P"), kPpd});
    return true;
}

CupsServer::~CupsServer() {
    if (!socket_.isEmpty() && unavailable_.isEmpty()) {
        cupsSetServer(nullptr);
        if (hadServer_)
            qputenv("CUPS_SERVER", oldServer_);
        else
            qunsetenv("CUPS_SERVER");
    }
    if (scheduler_.state() != QProcess::NotRunning) {
        scheduler_.terminate();
        if (!scheduler_.waitForFinished(10000)) {
            scheduler_.kill();
            scheduler_.waitForFinished(5000);
        }
    }
    if (!pdfSettings_.isEmpty()) QFile::remove(pdfSettings_);
}

bool CupsServer::run(const QString& program, const QStringList& arguments, QString* output) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, QStringList{QStringLiteral("-h"), socket_} + arguments);
    const bool done = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
                      process.exitCode() == 0;
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    return done;
}

bool CupsServer::acceptJobs(bool accept) {
    return run(accept ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"), {queue_});
}

QStringList CupsServer::files() const { return byJob(QStringLiteral("out"), QStringLiteral("*.pdf")); }

QStringList CupsServer::documents() const { return byJob(QStringLiteral("spool"), QStringLiteral("d*-001")); }

QStringList CupsServer::byJob(const QString& folder, const QString& pattern) const {
    const QDir dir(dir_->path() + QLatin1Char('/') + folder);
    QStringList names = dir.entryList({pattern}, QDir::Files);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return jobOf(a) < jobOf(b); });
    QStringList paths;
    for (const QString& name : names) paths << dir.filePath(name);
    return paths;
}

QStringList CupsServer::waitForFiles(int count, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QString active;
        const bool idle = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue_}, &active) &&
                          active.trimmed().isEmpty();
        if ((idle && files().size() >= count) || deadline.hasExpired()) return files();
        QThread::msleep(200);
    }
}

QString CupsServer::log() const {
    QString text = QString::fromLocal8Bit(scheduler_.readAll());
    if (dir_) {
        QFile errors(dir_->path() + QStringLiteral("/log/error_log"));
        if (errors.open(QIODevice::ReadOnly)) text += QString::fromLocal8Bit(errors.readAll());
    }
    return text;
}

}  // namespace vestaro::test
