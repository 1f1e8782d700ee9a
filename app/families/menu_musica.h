#pragma once

#include <QString>

class QAction;

namespace vestaro {

// The captions of a "Base Musicale" item: music on (choosing the item turns it off) and off.
inline const QString kMusicaOff = QStringLiteral("Base Musicale &Off");
inline const QString kMusicaOn = QStringLiteral("Base &Musicale On");

// The "Base Musicale" item of a window: by its caption, switches music and sound effects off (playing
// "Pause") or on (playing the window's music, a full path); both play whatever the switch said. For
// the run only: nothing is written to the settings.
void menu_musica(QAction* item, const QString& music);

}  // namespace vestaro
