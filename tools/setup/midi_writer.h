#pragma once

#include <QByteArray>

#include "tools/setup/synth.h"

// Standard MIDI files: format 0, one track ("MThd" then one "MTrk").
namespace vestaro::setup::midi {

constexpr int kHeaderLength = 6;   // length field of MThd
constexpr int kTicksPerBeat = 96;  // division: ticks per quarter note
constexpr int kMelodyChannel = 0;
constexpr int kBassChannel = 1;
constexpr int kBassProgram = 32;  // General MIDI acoustic bass
constexpr int kVelocity = 90;

// The tune as a one-track file: tempo, both instruments, then melody and bass interleaved in time.
QByteArray encode(const synth::Tune& tune);

}  // namespace vestaro::setup::midi
