#include "app/families/menu_musica.h"

#include <QAction>

#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/ui/sound.h"

namespace vestaro {

void menu_musica(QAction* item, const QString& music) {
    if (!item) return;
    if (item->text() == kMusicaOff) {
        item->setText(kMusicaOn);
        effetto_sonoro_sempre(QStringLiteral("Pause"));
        stato().suoni_attivi = 0;
    } else {
        item->setText(kMusicaOff);
        if (!music.isEmpty()) soundService().play(music, snd::Async);
        stato().suoni_attivi = 1;
    }
}

}  // namespace vestaro
