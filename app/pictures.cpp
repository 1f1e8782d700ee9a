#include "app/pictures.h"

#include <QImageReader>

#include "platform/runtime/folders.h"

namespace vestaro {

QPixmap carica_immagine(const QString& path) {
    if (path.isEmpty()) return {};
    const QString file = findFileIgnoringCase(path);
    if (file.isEmpty()) return {};
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return QPixmap::fromImage(reader.read());
}

}  // namespace vestaro
