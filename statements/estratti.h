#pragma once

namespace vestaro {

// Registers the statement windows with the money flows' menus (by their names: prtmov1, prtmov2,
// PrtBanco, PrtCards, PrtCassa).
void registra_estratti();

}  // namespace vestaro
