#include "tools/setup/settings_file.h"

#include <QDir>

#include "platform/runtime/cp1252.h"

namespace vestaro::setup {

QList<SettingsEntry> firstRunSettings(const QString& root, const QString& passHash) {
    const QString base = QDir::toNativeSeparators(QDir::cleanPath(root));
    const QString media = QDir::toNativeSeparators(QDir::cleanPath(root + QLatin1String("/media")));
    return {
        {"Source", "dir", media},
        {"Root", "dir", base},
        {"Setup", "qset", "0*"},
        {"Setup", "intro", "1"},
        {"Setup", "conn", "0"},
        {"Setup", "com", "1"},
        // The PDF printer is always present, so the letters area can open before any configuration.
        {"Setup", "printer", "Stampa su file PDF"},
        {"Setup", "desk", "0"},
        {"Setup", "yesnoimg", "1"},
        {"Setup", "snd", "1"},
        {"Setup", "pass", passHash},
        {"Suoni", "rubrica", ""},
        {"Suoni", "agenda", ""},
        {"Suoni", "bilancio", ""},
        {"Suoni", "editor", ""},
        {"Suoni", "banca", ""},
        {"Suoni", "budget", ""},
        {"Image", "budget", ""},
        {"Image", "agenda", ""},
        {"Image", "bilancio", ""},
        {"Image", "banca", ""},
        {"Image", "rubrica", ""},
        {"Comm", "stazione", ""},
        {"Comm", "linea", ""},
        {"Comm", "speed", "9600"},
        {"Comm", "flusso", "0"},
        {"Comm", "dati", "8"},
        {"Comm", "stop", "1"},
        {"Comm", "chiamata", "DT"},
        {"Comm", "comAT", "AT"},
        {"Comm", "eco", "0"},
        {"Comm", "parita", "N"},
    };
}

QByteArray settingsFileBytes(const QList<SettingsEntry>& entries) {
    QString text;
    QString section;
    for (const SettingsEntry& entry : entries) {
        if (entry.section != section) {
            if (!section.isEmpty()) text += QLatin1String("\r\n");
            section = entry.section;
            text += QLatin1Char('[') + section + QLatin1String("]\r\n");
        }
        text += entry.key + QLatin1Char('=') + entry.value + QLatin1String("\r\n");
    }
    return toCp1252(text);
}

}  // namespace vestaro::setup
