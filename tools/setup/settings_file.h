#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vestaro::setup {

inline constexpr const char* kSettingsFileName = "Vtr9.ini";

struct SettingsEntry {
    QString section;
    QString key;
    QString value;
};

// Every section and key of the settings file with its first-run value, in the order the program
// reads them: folders at the installation (the floppy drive's too), the old scrambler's key, the
// delivered music and picture of each area, no modem, sounds and pictures on, and a configuration
// still to be done ([Setup] qset ends in "*").
// passHash is the stored form of the first access code.
QList<SettingsEntry> firstRunSettings(const QString& root, const QString& passHash);

// The file's bytes: Windows-1252, CR LF line ends, a blank line between sections.
QByteArray settingsFileBytes(const QList<SettingsEntry>& entries);

}  // namespace vestaro::setup
