#pragma once

#include <vector>

// A small additive synthesizer for the installed sound effects and music.
namespace vestaro::setup::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of a sound, placed on the time line in seconds.
struct Tone {
    Wave wave = Wave::Sine;
    double start = 0;       // seconds from the beginning of the sound
    double length = 0;      // seconds
    double from = 440;      // frequency at the start, Hz (Noise: low-pass cut-off)
    double to = 440;        // frequency at the end, glided exponentially
    double level = 0.5;     // peak amplitude, 0..1
    double attack = 0.005;  // seconds of the linear rise
    double decay = 0;       // seconds for the level to fall to 1/e; 0 holds it to the end
};

// Mixes the tones into one mono signal in -1..1 (scaled down when the mix would clip). Every voice
// ends with a short fade so that no sound clicks. Noise is the same at every run.
std::vector<float> render(const std::vector<Tone>& tones, int sampleRate);

// One note of a tune: a MIDI pitch (60 = middle C, 0 = rest) and its length in beats.
struct Note {
    int pitch = 0;
    double beats = 1;
};

// A short piece: a melody over a bass line, at a tempo in beats per minute.
struct Tune {
    int tempo = 120;
    int program = 0;  // General MIDI instrument of the melody, 0..127
    std::vector<Note> melody;
    std::vector<Note> bass;
};

// Frequency of a MIDI pitch, equal temperament with A4 = 440 Hz.
double frequency(int pitch);

// The tune rendered with a soft bell-like melody voice and a triangle bass.
std::vector<float> renderTune(const Tune& tune, int sampleRate);

}  // namespace vestaro::setup::synth
