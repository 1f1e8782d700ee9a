#pragma once

#include <QByteArray>
#include <vector>

// WAV files: RIFF "WAVE" with one "fmt " chunk (PCM) and one "data" chunk.
namespace vestaro::setup::wav {

constexpr int kSampleRate = 22050;  // samples per second of every file we write
constexpr int kBitsPerSample = 16;  // signed little-endian PCM
constexpr int kChannels = 1;        // mono
constexpr int kHeaderSize = 44;     // RIFF header + fmt chunk + data chunk header
constexpr int kFormatPcm = 1;       // wFormatTag of uncompressed PCM

// The WAV file of samples in -1..1 (values beyond are clipped).
QByteArray encode(const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace vestaro::setup::wav
