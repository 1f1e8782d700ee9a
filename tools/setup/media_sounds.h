#pragma once

#include <QString>
#include <vector>

#include "tools/setup/synth.h"

// What the installed sound files play.
namespace vestaro::setup::sounds {

// A sound effect of the sounds folder: its name (the file is name + ".Wav") and its voices.
struct Effect {
    QString name;
    std::vector<synth::Tone> tones;
};

// Every named effect the program plays, each different from the others.
const std::vector<Effect>& effects();

// A music track of the music folder: its file name, the area whose music it is by default (the
// area's key in the settings file; empty for none) and its tune.
struct Track {
    QString file;
    QString area;
    synth::Tune tune;
};

// The wave tracks, one per area, and the MIDI tracks.
const std::vector<Track>& waveTracks();
const std::vector<Track>& midiTracks();

}  // namespace vestaro::setup::sounds
