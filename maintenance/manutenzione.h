#pragma once

namespace vestaro {

// Registers the maintenance windows the main window opens by name: "riorga" (the history-database
// update) and "Capt_VS2" (the capture of an earlier edition's data).
void registra_manutenzione();

}  // namespace vestaro
