#include "tools/setup/media_sounds.h"

namespace vestaro::setup::sounds {

using synth::Tone;
using synth::Wave;

namespace {

// A plucked note: quick attack, falling away.
Tone pluck(Wave wave, double start, double length, double f, double level, double decay) {
    return {wave, start, length, f, f, level, 0.003, decay};
}

// A steady note.
Tone note(Wave wave, double start, double length, double f, double level) {
    return {wave, start, length, f, f, level, 0.01, 0};
}

// A frequency sweep.
Tone glide(Wave wave, double start, double length, double from, double to, double level) {
    return {wave, start, length, from, to, level, 0.01, 0};
}

// Filtered noise; cut-off from -> to.
Tone noise(double start, double length, double from, double to, double level, double decay = 0) {
    return {Wave::Noise, start, length, from, to, level, 0.002, decay};
}

std::vector<Effect> makeEffects() {
    return {
        // Before information and warning messages: a soft two-note chime.
        {"MsgInfo",
         {pluck(Wave::Sine, 0, 0.2, 880, 0.6, 0.08), pluck(Wave::Sine, 0.1, 0.22, 1318.5, 0.5, 0.09)}},
        // Before error messages: a low falling buzz.
        {"Soundba",
         {note(Wave::Square, 0, 0.17, 196, 0.3), note(Wave::Square, 0.2, 0.2, 146.8, 0.3),
          note(Wave::Sine, 0, 0.4, 98, 0.3)}},
        // A job done: a gentle falling third.
        {"Pausa",
         {pluck(Wave::Triangle, 0, 0.16, 784, 0.6, 0.12),
          pluck(Wave::Triangle, 0.15, 0.22, 622.3, 0.6, 0.15)}},
        // A clip that cannot play: three short beeps.
        {"Signal",
         {note(Wave::Square, 0, 0.07, 1000, 0.25), note(Wave::Square, 0.12, 0.07, 1000, 0.25),
          note(Wave::Square, 0.24, 0.09, 1250, 0.25)}},
        // An area window closes.
        {"Beep2",
         {pluck(Wave::Sine, 0, 0.1, 1200, 0.6, 0.06), pluck(Wave::Sine, 0.08, 0.12, 900, 0.6, 0.06)}},
        // Start: a small fanfare, arpeggio then chord.
        {"Tada",
         {pluck(Wave::Saw, 0, 0.12, 523.3, 0.25, 0.1), pluck(Wave::Saw, 0.09, 0.12, 659.3, 0.25, 0.1),
          pluck(Wave::Saw, 0.18, 0.42, 784, 0.25, 0.25), pluck(Wave::Sine, 0.18, 0.42, 1046.5, 0.3, 0.25),
          pluck(Wave::Sine, 0.18, 0.42, 523.3, 0.3, 0.25)}},
        // Exit: a long falling sigh.
        {"Sttng", {glide(Wave::Sine, 0, 0.5, 900, 300, 0.5), glide(Wave::Triangle, 0, 0.5, 1800, 600, 0.12)}},
        // The access-code window: a rising call.
        {"Start",
         {glide(Wave::Sine, 0, 0.45, 300, 900, 0.5), glide(Wave::Triangle, 0.05, 0.4, 600, 1800, 0.1)}},
        // Music off: a falling fourth.
        {"Pause", {note(Wave::Triangle, 0, 0.14, 523.3, 0.5), note(Wave::Triangle, 0.15, 0.16, 392, 0.5)}},
        // Music on: a strummed guitar chord.
        {"Guit1",
         {pluck(Wave::Saw, 0, 0.6, 196, 0.3, 0.18), pluck(Wave::Saw, 0.03, 0.57, 246.9, 0.25, 0.18),
          pluck(Wave::Saw, 0.06, 0.54, 293.7, 0.25, 0.18), pluck(Wave::Saw, 0.09, 0.51, 392, 0.2, 0.16)}},
        // Back to the normal layout; the holiday calendar opens: a chip-tune arpeggio.
        {"Sound8b",
         {note(Wave::Square, 0, 0.06, 523.3, 0.25), note(Wave::Square, 0.06, 0.06, 659.3, 0.25),
          note(Wave::Square, 0.12, 0.09, 784, 0.25)}},
        // Maximised; a maintenance window closes: a swoosh.
        {"Soundfd", {noise(0, 0.35, 400, 5000, 0.7)}},
        // Before the history update's question: a rising query.
        {"Sound14",
         {note(Wave::Triangle, 0, 0.13, 493.9, 0.5), glide(Wave::Triangle, 0.14, 0.16, 493.9, 740, 0.5)}},
        // The capture starts; the reorganisation completed: a bright sweep and a click.
        {"Start2", {noise(0, 0.015, 3000, 3000, 0.6), glide(Wave::Sine, 0.01, 0.24, 500, 1500, 0.5)}},
        // The holiday calendar closes: a page turned.
        {"Soundcf", {noise(0, 0.12, 2000, 800, 0.6, 0.05), pluck(Wave::Sine, 0.02, 0.1, 700, 0.3, 0.04)}},
        // The about box opens: a landing.
        {"Land",
         {glide(Wave::Triangle, 0, 0.35, 1600, 400, 0.4), noise(0.32, 0.13, 300, 150, 0.8, 0.05),
          pluck(Wave::Sine, 0.32, 0.13, 80, 0.5, 0.05)}},
        // The about box or the floppy animation closes: one clear bell.
        {"Sound05",
         {pluck(Wave::Sine, 0, 0.25, 987.8, 0.6, 0.08), pluck(Wave::Sine, 0, 0.25, 2963, 0.12, 0.04)}},
        // While the floppy save runs, looped: kick and hi-hat, 0.6 s to the bar.
        {"Rythm3",
         {pluck(Wave::Sine, 0, 0.12, 120, 0.7, 0.05), noise(0.15, 0.04, 7000, 7000, 0.3, 0.015),
          pluck(Wave::Sine, 0.3, 0.12, 120, 0.7, 0.05), noise(0.45, 0.04, 7000, 7000, 0.3, 0.015),
          noise(0.525, 0.04, 7000, 7000, 0.2, 0.015), note(Wave::Sine, 0.599, 0.001, 100, 0)}},
        // The call counter starts: the ring-back tone.
        {"Ringout", {note(Wave::Sine, 0, 0.5, 425, 0.5), note(Wave::Sine, 0, 0.5, 850, 0.1)}},
        // The modem is ready: a telephone trill.
        {"Ringin",
         {note(Wave::Square, 0, 0.05, 1100, 0.2), note(Wave::Square, 0.05, 0.05, 1400, 0.2),
          note(Wave::Square, 0.1, 0.05, 1100, 0.2), note(Wave::Square, 0.15, 0.05, 1400, 0.2),
          note(Wave::Square, 0.2, 0.05, 1100, 0.2), note(Wave::Square, 0.25, 0.05, 1400, 0.2)}},
        // The configuration window's sound button: a whoosh with a rising tone.
        {"Ajax", {noise(0, 0.3, 1000, 6000, 0.4), glide(Wave::Square, 0, 0.3, 330, 660, 0.15)}},
        // The configuration window opens: marimba notes.
        {"clipart",
         {pluck(Wave::Sine, 0, 0.12, 659.3, 0.6, 0.05), pluck(Wave::Sine, 0.1, 0.12, 880, 0.6, 0.05),
          pluck(Wave::Sine, 0.2, 0.15, 987.8, 0.6, 0.06)}},
        // The configuration is confirmed: a click and two quick notes.
        {"lettore",
         {noise(0, 0.01, 4000, 4000, 0.5), pluck(Wave::Triangle, 0.01, 0.08, 1046.5, 0.5, 0.04),
          pluck(Wave::Triangle, 0.09, 0.13, 1568, 0.5, 0.05)}},
    };
}

using synth::Note;

std::vector<Track> makeWaveTracks() {
    return {
        {"Preludio.wav",
         "rubrica",
         {132,
          0,
          {{72, 1}, {76, 1}, {79, 1}, {84, 2}, {79, 1}, {76, 1}, {72, 2}},
          {{48, 2}, {55, 2}, {53, 2}, {48, 4}}}},
        {"Notturno.wav",
         "editor",
         {96, 0, {{69, 1.5}, {72, 0.5}, {76, 1}, {74, 1}, {72, 2}}, {{45, 2}, {41, 2}, {45, 2}}}},
        {"Minuetto.wav",
         "agenda",
         {144,
          0,
          {{67, 1}, {72, 1}, {74, 1}, {76, 1}, {74, 1}, {72, 1}, {71, 1}, {72, 2}},
          {{48, 3}, {43, 3}, {48, 3}}}},
        {"Marcia.wav",
         "budget",
         {120,
          0,
          {{72, 0.5}, {72, 0.5}, {74, 1}, {72, 1}, {77, 1}, {76, 2}},
          {{48, 1}, {55, 1}, {48, 1}, {55, 1}, {53, 1}, {48, 1}}}},
        {"Valzer.wav",
         "bilancio",
         {150,
          0,
          {{76, 2}, {79, 1}, {78, 2}, {76, 1}, {74, 2}, {71, 1}, {72, 3}},
          {{48, 1}, {0, 2}, {43, 1}, {0, 2}, {50, 1}, {0, 2}, {48, 3}}}},
        {"Rondo.wav",
         "banca",
         {126,
          0,
          {{79, 0.5}, {77, 0.5}, {76, 0.5}, {74, 0.5}, {72, 1}, {76, 1}, {79, 2}},
          {{48, 2}, {43, 2}, {48, 2}}}},
    };
}

std::vector<Track> makeMidiTracks() {
    return {
        {"Serenata.mid",
         "",
         {84,
          24,
          {{64, 1}, {67, 1}, {71, 2}, {69, 1}, {67, 1}, {64, 2}, {62, 1}, {64, 1}, {67, 2}, {64, 4}},
          {{40, 4}, {45, 4}, {43, 4}, {40, 4}}}},
        {"Tarantella.mid",
         "",
         {168,
          72,
          {{69, 0.5},
           {72, 0.5},
           {76, 1},
           {76, 0.5},
           {74, 0.5},
           {72, 1},
           {71, 0.5},
           {72, 0.5},
           {74, 1},
           {69, 0.5},
           {71, 0.5},
           {72, 0.5},
           {71, 0.5},
           {69, 2}},
          {{45, 1}, {52, 1}, {45, 1}, {52, 1}, {40, 1}, {47, 1}, {45, 2}}}},
    };
}

}  // namespace

const std::vector<Effect>& effects() {
    static const std::vector<Effect> all = makeEffects();
    return all;
}

const std::vector<Track>& waveTracks() {
    static const std::vector<Track> all = makeWaveTracks();
    return all;
}

const std::vector<Track>& midiTracks() {
    static const std::vector<Track> all = makeMidiTracks();
    return all;
}

}  // namespace vestaro::setup::sounds
