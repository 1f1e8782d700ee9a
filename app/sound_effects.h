#pragma once

#include <QString>

namespace vestaro {

// A named sound effect: when sounds are on, plays the sounds folder's name & ".Wav", without
// waiting. Names ignore case ("Soundba", "soundba"); a missing file plays nothing.
void effetto_sonoro(const QString& name);

}  // namespace vestaro
