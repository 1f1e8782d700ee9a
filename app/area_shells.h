#pragma once

namespace vestaro {

// Registers the windows of the areas whose libraries are still to come: the phone book opens as the
// frame's shell until then.
void registra_aree_provvisorie();

}  // namespace vestaro
