#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <optional>

// AVI files with one video stream:
//
//   RIFF "AVI "
//     LIST "hdrl"  "avih" (main header)  LIST "strl" ("strh" stream header, "strf" BITMAPINFOHEADER)
//     LIST "movi"  one "00dc" (MJPG) or "00db" (uncompressed) chunk per frame
//     "idx1"       one 16-byte entry per frame, offsets counted from the "movi" code
namespace vestaro::setup::avi {

enum class Codec {
    Mjpeg,  // each frame a JPEG image ("MJPG")
    Raw,    // each frame bottom-up 24-bit BGR rows padded to 4 bytes (BI_RGB)
};

constexpr int kMainHeaderSize = 56;    // "avih"
constexpr int kStreamHeaderSize = 56;  // "strh"
constexpr int kBitmapHeaderSize = 40;  // "strf" of a video stream
constexpr int kIndexEntrySize = 16;    // "idx1": chunk id, flags, offset, size
constexpr quint32 kHasIndex = 0x10;    // AVIF_HASINDEX in the main header's flags
constexpr quint32 kKeyFrame = 0x10;    // AVIIF_KEYFRAME in an index entry's flags
constexpr int kJpegQuality = 85;

// The clip of frames (all of the first frame's size) played at fps frames per second; nullopt when
// a frame cannot be encoded (no JPEG writer for Mjpeg).
std::optional<QByteArray> encode(const QList<QImage>& frames, int fps, Codec codec);

}  // namespace vestaro::setup::avi
