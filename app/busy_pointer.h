#pragma once

namespace vestaro {

// The screen's mouse pointer: the arrow with hourglass while a long step runs, the default after.
// Setting the same pointer twice changes nothing; outside a GUI application both do nothing.
void puntatore_attesa();
void puntatore_normale();

// The hourglass for a scope: the default pointer again when it ends, however it ends.
class PuntatoreAttesa {
public:
    PuntatoreAttesa() { puntatore_attesa(); }
    ~PuntatoreAttesa() { puntatore_normale(); }
    PuntatoreAttesa(const PuntatoreAttesa&) = delete;
    PuntatoreAttesa& operator=(const PuntatoreAttesa&) = delete;
};

}  // namespace vestaro
