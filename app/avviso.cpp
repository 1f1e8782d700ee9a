#include "app/avviso.h"

#include "app/sound_effects.h"

namespace vestaro {

int mostra_avviso(const Avviso& avviso) {
    if (avviso.vuoto()) return 0;
    if (!avviso.suono.isEmpty()) effetto_sonoro(avviso.suono);
    return msgBox(avviso.righe, avviso.stile, avviso.titolo);
}

}  // namespace vestaro
