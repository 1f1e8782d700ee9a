#pragma once

#include <QStringList>

// The pages of the program's two help files, written in the tree's help/ folder and built into the
// installer:
//
//   help/manuale/  the manual: one page per context number ("13.html") and the contents "indice.html"
//   help/leggimi/  the read-me, in the same form
namespace vestaro::setup {

// Every help page, relative to the installation folder with "/" separators, in order.
QStringList helpFiles();

// Writes every page of helpFiles() under root, replacing pages of the same name (each one atomically),
// or with onlyMissing only the pages root lacks. Throws MediaError at the first page that cannot be
// written; the pages written before it stay.
void installHelp(const QString& root, bool onlyMissing = false);

}  // namespace vestaro::setup
