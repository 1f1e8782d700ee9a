// vestaro-test-modem [--folder DIR] [--com N] [--busy | --silent | --split]
//
// Makes a pseudo-terminal, links it as DIR/comN (the settings folder, $XDG_CONFIG_HOME/vestaro, and
// COM 1 unless told), and answers on it as a Hayes modem: "OK" to every AT command; with --busy
// "BUSY" to a dial command, with --silent nothing at all, with --split "O" and "K" in two pieces.
// Prints every command received and every answer sent. Ctrl-C removes the link and ends.
// Exit code: 0 ended by a signal, 1 the pseudo-terminal or the link could not be made, 2 wrong
// arguments.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QTime>
#include <QTimer>
#include <csignal>

#include "platform/runtime/folders.h"
#include "tests/support/modem/fake_modem.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

// Control characters shown as \r, \n or \xNN.
QString visible(const QByteArray& bytes) {
    QString text;
    for (const char c : bytes) {
        if (c == '\r')
            text += QLatin1String("\\r");
        else if (c == '\n')
            text += QLatin1String("\\n");
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(c);
    }
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    using vestaro::test::FakeModem;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QString folder = vestaro::configFolder();
    int number = 1;
    QString mode;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        bool ok = true;
        if (arg == QLatin1String("--folder") && i + 1 < args.size())
            folder = args[++i];
        else if (arg == QLatin1String("--com") && i + 1 < args.size())
            number = args[++i].toInt(&ok);
        else if ((arg == QLatin1String("--busy") || arg == QLatin1String("--silent") ||
                  arg == QLatin1String("--split")) &&
                 mode.isEmpty())
            mode = arg;
        else
            ok = false;
        if (!ok || number < 1) {
            err << "uso: vestaro-test-modem [--folder CARTELLA] [--com N] [--busy | --silent | --split]\n";
            return 2;
        }
    }

    FakeModem modem;
    if (!modem.pty().ok()) {
        err << "Nessun pseudo-terminale: " << modem.pty().error() << "\n";
        return 1;
    }
    QDir().mkpath(folder);
    const QString link = QDir(folder).filePath(QStringLiteral("com%1").arg(number));
    if (!modem.pty().linkAs(folder, number)) {
        err << link << " esiste già: rimuoverlo o scegliere un'altra porta con --com\n";
        return 1;
    }

    if (mode == QLatin1String("--silent")) {
        modem.answerOthers({});
    } else if (mode == QLatin1String("--split")) {
        modem.answerOthers({"\r\nO", "K\r\n"});
    } else if (mode == QLatin1String("--busy")) {
        // A dial command: D, with T or P, after AT (not the &D of the DTR setting).
        modem.answerMatching(QRegularExpression(QStringLiteral("^AT(?:.*[^&])?D[TP]?[0-9*#,(]"),
                                                QRegularExpression::CaseInsensitiveOption),
                             {FakeModem::kBusy});
    }

    const auto stamp = [] { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")); };
    QObject::connect(&modem, &FakeModem::bytesReceived, [&](const QByteArray& bytes) {
        out << stamp() << "  <- " << visible(bytes) << "\n";
        out.flush();
    });
    QObject::connect(&modem, &FakeModem::bytesSent, [&](const QByteArray& bytes) {
        out << stamp() << "  -> " << visible(bytes) << "\n";
        out.flush();
    });

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (stopRequested) app.quit();
    });
    watch.start(100);

    out << "Modem di prova su " << modem.device() << ", collegato come " << link << " (COM " << number
        << ").\nCtrl-C per terminare.\n";
    out.flush();
    const int code = app.exec();
    // Only our own link goes: another program may have put its own there meanwhile.
    if (QFileInfo(link).symLinkTarget() == modem.device()) QFile::remove(link);
    out << "Fine: " << link << " rimosso.\n";
    return code;
}
