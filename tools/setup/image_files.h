#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// Picture files: BMP (a DIB file is the same format) and ICO.
namespace vestaro::setup::images {

constexpr int kIconDirSize = 6;        // ICONDIR: reserved, type 1, image count
constexpr int kIconEntrySize = 16;     // ICONDIRENTRY
constexpr int kBitmapHeaderSize = 40;  // BITMAPINFOHEADER of the icon image

// A 24-bit BMP file of image; nullopt when Qt's BMP writer fails.
std::optional<QByteArray> bmpFile(const QImage& image);

// An ICO file holding one 32-bit image (at most 256 x 256) with its AND mask, written by us.
QByteArray icoContainer(const QImage& image);

// An ICO file of image: Qt's ICO writer when the installed Qt has one, else icoContainer.
std::optional<QByteArray> icoFile(const QImage& image);

}  // namespace vestaro::setup::images
