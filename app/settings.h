#pragma once

#include <QString>
#include <functional>

#include "platform/runtime/access_code.h"
#include "platform/runtime/ini.h"

namespace vestaro {

// The settings file's name, in the Windows folder.
inline const QString kSettingsFileName = QStringLiteral("Vtr9.ini");
// Key of the old access-code scrambler when [Setup] chiave is missing.
inline const QString kChiaveCodifica = QString::fromLatin1(kScramblerKey);

// The "Windows folder": $XDG_CONFIG_HOME/vestaro, else ~/.config/vestaro; no trailing separator.
QString cartella_windows();
// The installation folder a "c:\" of the settings stands for: $XDG_DATA_HOME/vestaro, else
// ~/.local/share/vestaro.
QString cartella_installazione();
// The settings file: cartella_windows() & "/Vtr9.ini" (found ignoring case by the reader).
QString file_impostazioni();

// The installation folder the settings file names ([Root] dir, as loadconfig reads it), read before
// anything is loaded; empty when the file cannot be read.
QString cartella_installazione_impostata();

// A folder named in the settings file as a native path: "\" or "/" separators, trailing separators
// dropped, a drive letter mapped ("a:\" and "b:\" to the floppy drive's folder floppy, else to
// FloppyDrive::defaultFolder(); any other to cartella_installazione()). A relative path stays relative.
QString percorso_impostazione(const QString& value, const QString& floppy);

// Reads the whole settings file into stato(): every key, the derived folders and files; the current
// folder of the process becomes dir_root; segnale = 0. Returns true when every key was read.
// A required numeric or true/false key missing or not convertible, an installation folder that does
// not exist or a file that cannot be read: the error box, "Procedura annullata" and the end of the
// program (termina_programma(1)); returns false for a test's end action that returns.
bool loadconfig();

// Makes the installed printer of that device name the program's current printer; a name that matches
// none (empty, "Nessuna") leaves the current one. Installed by the print service; loadconfig calls it
// with [Setup] printer. Returns the one installed before (empty: no printer is chosen).
using SceltaStampante = std::function<void(const QString& deviceName)>;
SceltaStampante setSceltaStampante(SceltaStampante choose);
// Makes that printer the current one through the chooser installed; nothing without one.
void scegli_stampante(const QString& deviceName);

// Writes [Setup] desk = stato().stato_finestra ("0" or "2").
void salva_stato_finestra();

// Writes one key of the settings file. A value the file cannot hold (longer than 79 characters, a line
// break) or a file that cannot be written is told to the user with the reason, and the value before
// stays in force; returns false then.
bool scrivi_impostazione(const QString& section, const QString& key, const QString& value);
// The same in the settings file given.
bool scrivi_impostazione(const QString& file, const QString& section, const QString& key,
                         const QString& value);
// Writes several keys in one replacement of the file: all of them, or, when one value cannot be held
// or the file cannot be written, none (the user is told why, as above); returns false then.
bool scrivi_impostazioni(const QList<ProfileEntry>& entries);

}  // namespace vestaro
