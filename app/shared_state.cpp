#include "app/shared_state.h"

namespace vestaro {

SharedState& stato() {
    static SharedState state;
    return state;
}

void azzera_stato() { stato() = SharedState{}; }

}  // namespace vestaro
