#include "tools/setup/image_files.h"

#include <QBuffer>
#include <QImageWriter>

#include "tools/setup/riff.h"

namespace vestaro::setup::images {

namespace {

std::optional<QByteArray> written(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<QByteArray> bmpFile(const QImage& image) {
    return written(image.convertToFormat(QImage::Format_RGB32), "BMP");
}

QByteArray icoContainer(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int maskRowBytes = ((width + 31) / 32) * 4;

    QByteArray bitmap;
    riff::put32(bitmap, kBitmapHeaderSize);
    riff::put32(bitmap, quint32(width));
    riff::put32(bitmap, quint32(2 * height));            // colour rows and mask rows
    riff::put16(bitmap, 1);                              // planes
    riff::put16(bitmap, 32);                             // bits per pixel
    for (int i = 0; i < 6; ++i) riff::put32(bitmap, 0);  // BI_RGB, size, resolution, palette
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            bitmap.append(char(qBlue(line[x])));
            bitmap.append(char(qGreen(line[x])));
            bitmap.append(char(qRed(line[x])));
            bitmap.append(char(qAlpha(line[x])));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(line[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        bitmap.append(row);
    }

    QByteArray file;
    riff::put16(file, 0);  // reserved
    riff::put16(file, 1);  // type: icon
    riff::put16(file, 1);  // one image
    file.append(char(width >= 256 ? 0 : width));
    file.append(char(height >= 256 ? 0 : height));
    file.append(char(0));   // colour count: no palette
    file.append(char(0));   // reserved
    riff::put16(file, 1);   // planes
    riff::put16(file, 32);  // bits per pixel
    riff::put32(file, quint32(bitmap.size()));
    riff::put32(file, kIconDirSize + kIconEntrySize);  // offset of the image
    file.append(bitmap);
    return file;
}

std::optional<QByteArray> icoFile(const QImage& image) {
    if (QImageWriter::supportedImageFormats().contains("ico"))
        return written(image.convertToFormat(QImage::Format_ARGB32), "ICO");
    return icoContainer(image);
}

}  // namespace vestaro::setup::images
