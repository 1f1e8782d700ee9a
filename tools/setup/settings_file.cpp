/*
 * Builds the first settings file of an installation in two steps. The first makes an ordered list
 * of section, key and value entries from the installation root, looking up the music and pictures
 * in the area table. The second turns such a list into INI text and encodes it. The list's order
 * matters, since section headings are derived from changes between neighbouring entries.
 */
#include "tools/setup/settings_file.h"

#include <QDir>

#include "platform/runtime/access_code.h"
#include "platform/runtime/cp1252.h"
#include "tools/setup/media.h"

namespace vestaro::setup {

namespace {

// The full path of an area's delivered music (or picture) file.
QString areaFile(const QString& root, const char* key, bool picture) {
    for (const AreaMedia& area : areaMedia())
        if (area.key == QLatin1String(key)) {
            // An empty name has to stay empty: joined to the root and cleaned, it would become the
            // installation folder itself. An unknown key also gives an empty string, and the entry
            // is then still written, as "key=".
            const QString& file = picture ? area.picture : area.music;
            return file.isEmpty() ? QString()
                                  : QDir::toNativeSeparators(QDir::cleanPath(root + QLatin1Char('/') + file));
        }
    return {};
}

}  // namespace

// Keep entries of one section together when adding keys, or its heading appears twice in the file.
// The passHash value is stored as given, so the caller must have hashed the code already.
QList<SettingsEntry> firstRunSettings(const QString& root, const QString& passHash) {
    const QString base = QDir::toNativeSeparators(QDir::cleanPath(root));
    // Cleaning removes doubled separators: root "C:/App/" gives "C:/App//media" and then
    // "C:/App/media", which is written with backslashes on Windows.
    const QString media = QDir::toNativeSeparators(QDir::cleanPath(root + QLatin1String("/media")));
    const auto music = [&](const char* key) { return areaFile(root, key, false); };
    const auto picture = [&](const char* key) { return areaFile(root, key, true); };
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
        // The floppy drive's folder inside the installation: for the default installation folder it
        // is the one the program takes when the key is missing.
        {"Setup", "floppy", QDir::toNativeSeparators(QDir::cleanPath(root + QLatin1String("/floppy")))},
        {"Setup", "chiave", QString::fromLatin1(kScramblerKey)},
        {"Setup", "pass", passHash},
        {"Suoni", "rubrica", music("rubrica")},
        {"Suoni", "agenda", music("agenda")},
        {"Suoni", "bilancio", music("bilancio")},
        {"Suoni", "editor", music("editor")},
        {"Suoni", "banca", music("banca")},
        {"Suoni", "budget", music("budget")},
        {"Image", "budget", picture("budget")},
        {"Image", "agenda", picture("agenda")},
        {"Image", "bilancio", picture("bilancio")},
        {"Image", "banca", picture("banca")},
        {"Image", "rubrica", picture("rubrica")},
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
        // A heading is written only when the section differs from the entry before. The blank line
        // goes in front of each later heading, so the file neither starts nor ends with one.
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
