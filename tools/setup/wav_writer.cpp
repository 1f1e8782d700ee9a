#include "tools/setup/wav_writer.h"

#include <algorithm>
#include <cmath>

#include "tools/setup/riff.h"

namespace vestaro::setup::wav {

QByteArray encode(const std::vector<float>& samples, int sampleRate) {
    constexpr int blockAlign = kChannels * kBitsPerSample / 8;
    QByteArray data;
    data.reserve(qsizetype(samples.size()) * blockAlign);
    for (float sample : samples) {
        const float clipped = std::clamp(sample, -1.0f, 1.0f);
        riff::put16(data, std::uint16_t(std::int16_t(std::lround(clipped * 32767.0f))));
    }

    QByteArray format;
    riff::put16(format, kFormatPcm);
    riff::put16(format, kChannels);
    riff::put32(format, std::uint32_t(sampleRate));
    riff::put32(format, std::uint32_t(sampleRate * blockAlign));  // bytes per second
    riff::put16(format, blockAlign);
    riff::put16(format, kBitsPerSample);

    QByteArray body;
    riff::putFourCc(body, "WAVE");
    riff::putChunk(body, "fmt ", format);
    riff::putChunk(body, "data", data);

    QByteArray file;
    file.reserve(body.size() + 8);
    riff::putChunk(file, "RIFF", body);
    return file;
}

}  // namespace vestaro::setup::wav
