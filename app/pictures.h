#pragma once

#include <QPixmap>
#include <QString>

namespace vestaro {

// A picture file of the installation (".bmp", ".dib", ".ico"...), its name found ignoring case and
// its format taken from its content: Qt would read a ".dib" by its suffix as a bitmap without a
// file header. Null when the file is missing or cannot be read.
QPixmap carica_immagine(const QString& path);

}  // namespace vestaro
