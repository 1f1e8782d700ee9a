#pragma once

#include <QString>

// The program's own folders, placed as the XDG base directories say. A variable that is unset,
// empty or not an absolute path is ignored, and the home folder's default is used.
namespace vestaro {

// $XDG_CONFIG_HOME/vestaro, else ~/.config/vestaro: the "Windows folder" of the settings file.
QString configFolder();

// $XDG_DATA_HOME/vestaro, else ~/.local/share/vestaro: the default installation folder.
QString dataFolder();

}  // namespace vestaro
