/*
 * Renders lists of voices, or whole tunes, into mono samples. A tune is first translated into
 * voices whose starts and lengths are in seconds, and then takes the same path as a sound effect.
 * Each voice is added into a shared buffer of doubles, and the level is corrected once at the end,
 * when the peak of the full mix is known.
 */
#include "tools/setup/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vestaro::setup::synth {

namespace {

constexpr double kFade = 0.008;     // seconds of the closing fade of every voice
constexpr double kHeadroom = 0.85;  // peak of a mix that would otherwise clip

// A fixed linear congruential generator: the same noise at every installation.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits are used because the low bits of such a generator repeat quickly; the
        // result lies from -1 up to but not including 1.
        return double(state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

double oscillator(Wave wave, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * std::numbers::pi * cycle);
        case Wave::Square:
            return cycle < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle:
            return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
        case Wave::Saw:
            return 2 * cycle - 1;
        case Wave::Noise:
            break;
    }
    return 0;
}

void addTone(std::vector<double>& mix, const Tone& tone, int sampleRate, std::uint32_t seed) {
    const auto first = std::size_t(std::lround(tone.start * sampleRate));
    const auto count = std::size_t(std::lround(tone.length * sampleRate));
    Noise noise(seed);
    double phase = 0;
    double filtered = 0;
    // Start and length are rounded separately and can pass the end of the mix: 10.5 and 10.5
    // samples round to 11 + 11, but the mix holds 21.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = double(i) / sampleRate;
        // The glide multiplies by equal ratios, so 300 to 900 Hz passes about 520 Hz halfway. Both
        // frequencies must be above zero.
        const double f = tone.from * std::pow(tone.to / tone.from, t / tone.length);
        double value;
        if (tone.wave == Wave::Noise) {
            // A one-pole low-pass: each sample moves towards the new noise value by the share a,
            // which grows with the cut-off.
            const double a = 1 - std::exp(-2 * std::numbers::pi * f / sampleRate);
            filtered += a * (noise.next() - filtered);
            value = filtered * 1.5;
        } else {
            value = oscillator(tone.wave, phase);
            // The phase is summed step by step so that the wave stays continuous while the
            // frequency changes.
            phase += f / sampleRate;
        }
        double envelope = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1.0;
        if (tone.decay > 0) envelope *= std::exp(-t / tone.decay);
        envelope *= std::min(1.0, (tone.length - t) / kFade);
        mix[first + i] += tone.level * envelope * value;
    }
}

}  // namespace

std::vector<float> render(const std::vector<Tone>& tones, int sampleRate) {
    // The longest reach sets the duration, so even a voice of level 0 can lengthen a sound to an
    // exact loop time.
    double end = 0;
    for (const Tone& tone : tones) end = std::max(end, tone.start + tone.length);
    std::vector<double> mix(std::size_t(std::lround(end * sampleRate)), 0.0);
    std::uint32_t seed = 1;
    // Each voice has its own seed, so overlapping noises differ; inserting a voice changes the
    // noise of those after it.
    for (const Tone& tone : tones) addTone(mix, tone, sampleRate, seed++);

    double peak = 0;
    for (double value : mix) peak = std::max(peak, std::abs(value));
    // A peak of 1.7 halves everything, while quieter mixes and silence keep their level.
    const double scale = peak > kHeadroom ? kHeadroom / peak : 1.0;
    std::vector<float> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [scale](double v) { return float(v * scale); });
    return samples;
}

double frequency(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

std::vector<float> renderTune(const Tune& tune, int sampleRate) {
    const double beat = 60.0 / tune.tempo;
    std::vector<Tone> tones;
    double at = 0;
    for (const Note& note : tune.melody) {
        const double length = note.beats * beat;
        if (note.pitch > 0) {
            const double f = frequency(note.pitch);
            // Three partials at f, 2f and 3f; the higher ones die away sooner, which gives the
            // bell-like tone.
            tones.push_back({Wave::Sine, at, length, f, f, 0.45, 0.01, 0.5});
            tones.push_back({Wave::Sine, at, length, 2 * f, 2 * f, 0.12, 0.005, 0.2});
            tones.push_back({Wave::Triangle, at, length, 3 * f, 3 * f, 0.04, 0.005, 0.1});
        }
        at += length;
    }
    at = 0;
    for (const Note& note : tune.bass) {
        const double length = note.beats * beat;
        if (note.pitch > 0) {
            const double f = frequency(note.pitch);
            // The bass sounds for 90% of its length, leaving a gap before the next note, while the
            // time still advances by the full length.
            tones.push_back({Wave::Triangle, at, length * 0.9, f, f, 0.3, 0.01, 0.8});
        }
        at += length;
    }
    return render(tones, sampleRate);
}

}  // namespace vestaro::setup::synth
