#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

// Little-endian building blocks of RIFF files (WAV, AVI) and ICO/BMP headers.
namespace vestaro::setup::riff {

inline void put16(QByteArray& out, std::uint16_t value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

inline void put32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.append(char((value >> shift) & 0xFF));
}

inline void putFourCc(QByteArray& out, const char (&code)[5]) { out.append(code, 4); }

// Overwrites 4 bytes at offset with value.
inline void patch32(QByteArray& out, qsizetype offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// Appends a chunk: its code, its size and its data, padded to an even length as RIFF requires.
inline void putChunk(QByteArray& out, const char (&code)[5], const QByteArray& data) {
    putFourCc(out, code);
    put32(out, std::uint32_t(data.size()));
    out.append(data);
    if (data.size() % 2) out.append('\0');
}

}  // namespace vestaro::setup::riff
