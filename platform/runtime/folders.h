#pragma once

#include <QString>

// The program's own folders, placed as the XDG base directories say, and files found in a folder
// ignoring case.
namespace vestaro {

// In both folders an XDG variable that is unset, empty or not an absolute path is ignored, and the
// home folder's default is used.

// $XDG_CONFIG_HOME/vestaro, else ~/.config/vestaro: the "Windows folder" of the settings file.
QString configFolder();

// $XDG_DATA_HOME/vestaro, else ~/.local/share/vestaro: the default installation folder.
QString dataFolder();

// The existing file at path: the path itself when a file has that exact spelling, else the file of
// its folder whose name differs only in case (hidden and system files included; the first in name
// order when several do), in the folder's spelling of the path; empty when there is none.
QString findFileIgnoringCase(const QString& path);

}  // namespace vestaro
