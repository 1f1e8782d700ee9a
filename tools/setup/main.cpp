// vestaro-setup: lays out a Vestaro installation (tables, folders, settings file with the first
// access code). The code is asked twice on the terminal, or read from the first line of standard
// input when that is not a terminal.

#include <termios.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <optional>
#include <string>

#include "tools/setup/install.h"

namespace {

// One line typed on the terminal without echo; nullopt at the end of input.
std::optional<QString> readHidden(const char* prompt) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') line.push_back(char(c));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    if (c == EOF && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

std::optional<QString> askAccessCode() {
    if (!isatty(STDIN_FILENO)) return readHidden("");
    const auto first = readHidden("Codice personale di accesso (6 caratteri): ");
    if (!first) return std::nullopt;
    const auto second = readHidden("Ripetere il codice: ");
    if (!second) return std::nullopt;
    if (*first != *second) {
        std::fputs("I due codici digitati sono diversi.\n", stderr);
        return std::nullopt;
    }
    return first;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The pictures are drawn with fonts, which needs a GUI application but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vestaro-setup"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Installa Vestaro: le tabelle del Database di lavoro, le cartelle e il file delle "
                       "impostazioni Vtr9.ini con il primo Codice d'accesso."));
    parser.addHelpOption();
    const QCommandLineOption root(QStringLiteral("root"), QStringLiteral("Cartella d'installazione."),
                                  QStringLiteral("cartella"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Cartella del file delle impostazioni Vtr9.ini."),
                                    QStringLiteral("cartella"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Sostituisce un'installazione esistente (tabelle vuote)."));
    const QCommandLineOption ifMissing(QStringLiteral("if-missing"),
                                       QStringLiteral("Non fa nulla quando Vestaro è già installato."));
    parser.addOptions({root, config, force, ifMissing});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        std::fputs("Argomenti non previsti. Usare --help.\n", stderr);
        return 1;
    }

    vestaro::setup::Options options;
    options.root = parser.value(root);
    options.configDir = parser.value(config);
    options.force = parser.isSet(force);
    options.ifMissing = parser.isSet(ifMissing);
    options.accessCode = askAccessCode;

    const vestaro::setup::Result result = vestaro::setup::install(options);
    if (!result.message.isEmpty()) {
        QTextStream out(result.exitCode() == 0 ? stdout : stderr);
        out << result.message << Qt::endl;
    }
    return result.exitCode();
}
