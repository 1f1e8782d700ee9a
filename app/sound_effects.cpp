#include "app/sound_effects.h"

#include "app/shared_state.h"
#include "platform/ui/sound.h"

namespace vestaro {

void effetto_sonoro(const QString& name) {
    const SharedState& s = stato();
    if (s.suoni_attivi != 1) return;
    soundService().play(s.dir_suoni + QLatin1Char('/') + name + QStringLiteral(".Wav"));
}

}  // namespace vestaro
