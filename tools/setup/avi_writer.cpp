#include "tools/setup/avi_writer.h"

#include <QBuffer>
#include <algorithm>

#include "tools/setup/riff.h"

namespace vestaro::setup::avi {

namespace {

std::optional<QByteArray> jpegFrame(const QImage& frame) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!frame.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", kJpegQuality)) return std::nullopt;
    return bytes;
}

QByteArray rawFrame(const QImage& frame) {
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    const int rowBytes = (rgb.width() * 3 + 3) & ~3;
    QByteArray bytes;
    bytes.reserve(qsizetype(rowBytes) * rgb.height());
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            bytes.append(char(line[3 * x + 2]));
            bytes.append(char(line[3 * x + 1]));
            bytes.append(char(line[3 * x]));
        }
        bytes.append(QByteArray(rowBytes - rgb.width() * 3, '\0'));
    }
    return bytes;
}

}  // namespace

std::optional<QByteArray> encode(const QList<QImage>& frames, int fps, Codec codec) {
    if (frames.isEmpty() || fps <= 0) return std::nullopt;
    const int width = frames.first().width();
    const int height = frames.first().height();

    QList<QByteArray> data;
    for (const QImage& frame : frames) {
        const QImage sized = frame.size() == frames.first().size() ? frame : frame.scaled(width, height);
        if (codec == Codec::Raw) {
            data.append(rawFrame(sized));
        } else if (auto jpeg = jpegFrame(sized)) {
            data.append(*jpeg);
        } else {
            return std::nullopt;
        }
    }
    quint32 largest = 0;
    for (const QByteArray& frame : data) largest = std::max(largest, quint32(frame.size()));
    const quint32 count = quint32(data.size());
    const char(&chunkId)[5] = codec == Codec::Raw ? "00db" : "00dc";

    QByteArray mainHeader;
    riff::put32(mainHeader, quint32(1'000'000 / fps));  // microseconds per frame
    riff::put32(mainHeader, largest * quint32(fps));    // maximum bytes per second
    riff::put32(mainHeader, 0);                         // padding granularity
    riff::put32(mainHeader, kHasIndex);
    riff::put32(mainHeader, count);    // total frames
    riff::put32(mainHeader, 0);        // initial frames
    riff::put32(mainHeader, 1);        // streams
    riff::put32(mainHeader, largest);  // suggested buffer size
    riff::put32(mainHeader, quint32(width));
    riff::put32(mainHeader, quint32(height));
    for (int i = 0; i < 4; ++i) riff::put32(mainHeader, 0);

    QByteArray streamHeader;
    riff::putFourCc(streamHeader, "vids");
    if (codec == Codec::Raw)
        riff::putFourCc(streamHeader, "DIB ");
    else
        riff::putFourCc(streamHeader, "MJPG");
    riff::put32(streamHeader, 0);             // flags
    riff::put16(streamHeader, 0);             // priority
    riff::put16(streamHeader, 0);             // language
    riff::put32(streamHeader, 0);             // initial frames
    riff::put32(streamHeader, 1);             // scale: rate / scale = frames per second
    riff::put32(streamHeader, quint32(fps));  // rate
    riff::put32(streamHeader, 0);             // start
    riff::put32(streamHeader, count);         // length in frames
    riff::put32(streamHeader, largest);       // suggested buffer size
    riff::put32(streamHeader, 0xFFFFFFFF);    // quality: default
    riff::put32(streamHeader, 0);             // sample size: varies
    riff::put16(streamHeader, 0);             // frame rectangle: left, top, right, bottom
    riff::put16(streamHeader, 0);
    riff::put16(streamHeader, quint16(width));
    riff::put16(streamHeader, quint16(height));

    QByteArray format;
    riff::put32(format, kBitmapHeaderSize);
    riff::put32(format, quint32(width));
    riff::put32(format, quint32(height));
    riff::put16(format, 1);   // planes
    riff::put16(format, 24);  // bits per pixel
    if (codec == Codec::Raw)
        riff::put32(format, 0);  // BI_RGB
    else
        riff::putFourCc(format, "MJPG");
    riff::put32(format, quint32(((width * 3 + 3) & ~3) * height));  // image size
    for (int i = 0; i < 4; ++i) riff::put32(format, 0);             // resolution and palette: none

    QByteArray streamList;
    riff::putFourCc(streamList, "strl");
    riff::putChunk(streamList, "strh", streamHeader);
    riff::putChunk(streamList, "strf", format);

    QByteArray headerList;
    riff::putFourCc(headerList, "hdrl");
    riff::putChunk(headerList, "avih", mainHeader);
    riff::putChunk(headerList, "LIST", streamList);

    QByteArray movie;
    QByteArray index;
    riff::putFourCc(movie, "movi");
    for (const QByteArray& frame : data) {
        riff::putFourCc(index, chunkId);
        riff::put32(index, kKeyFrame);
        riff::put32(index, quint32(movie.size()));  // from the "movi" code to the chunk's id
        riff::put32(index, quint32(frame.size()));
        riff::putChunk(movie, chunkId, frame);
    }

    QByteArray body;
    riff::putFourCc(body, "AVI ");
    riff::putChunk(body, "LIST", headerList);
    riff::putChunk(body, "LIST", movie);
    riff::putChunk(body, "idx1", index);

    QByteArray file;
    riff::putChunk(file, "RIFF", body);
    return file;
}

}  // namespace vestaro::setup::avi
