#pragma once

#include <QString>
#include <functional>

#include "platform/ui/sound.h"

namespace vestaro {

// The file of a named effect: the sounds folder's name & ".Wav". A "\" or "/" in the name is a
// separator ("\Start" is the folder's Start.Wav). The player finds the name ignoring case.
QString file_effetto(const QString& name);

// A named sound effect: when sounds are on (suoni_attivi = 1), plays file_effetto(name) as the flags
// say (by default without waiting); when they are off, nothing. A missing file plays nothing.
void effetto_sonoro(const QString& name, unsigned flags = snd::Async);

// A named effect played whatever the switch says: "\Start" when the access window loads, "Pause"
// and "Guit1" of the "Base Musicale" items.
void effetto_sonoro_sempre(const QString& name);

// A full path (area music, the start and exit sounds, a file under test), played as it stands when
// sounds are on, as the flags say.
void suona_file(const QString& path, unsigned flags = snd::Async);

// A full path played to its end when sounds are on, then poi runs; without a sound to play (sounds
// off, no path, no file, no device) poi runs at once. Nothing waits meanwhile: poi runs from the
// sound's end, so the caller's own work goes on in poi.
void suona_file_poi(const QString& path, std::function<void()> poi);

// Silences whatever sound is playing (the empty name, without a default sound).
void silenzia_suoni();

}  // namespace vestaro
