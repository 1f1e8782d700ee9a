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

// The program's one case-blind file lookup: every file the program opens by a name it did not
// read from the folder (a table, a memo, the settings file, a sound, a picture, a file of the floppy
// drive) is found here, so that all of them follow one rule:
//  - the path itself when an ordinary file has that exact spelling;
//  - else the ordinary file of its folder whose name differs only in case; when several do, the
//    least in code-point order, so upper case comes first ("BUDGET.DBF", then "Budget.dbf", then
//    "budget.dbf"), whatever order the file system lists them in;
//  - never a hidden file (a name starting with "."), even when asked by its exact spelling: hidden
//    names are work files and other programs' files, never ours;
//  - ordinary files only: a folder, a device, a pipe or a broken link is no file (a link to a file
//    counts as that file).
// Only the last part's case is ignored: the folder part must be spelled as it is on disk, since
// folders come from the settings and the setup creates them with that spelling; looking for it in
// another case could take another folder than the one the settings name.
// Returns the path with its last part spelled as on disk; empty when there is no such file (also
// for a path ending in a separator).
QString findFileIgnoringCase(const QString& path);

}  // namespace vestaro
