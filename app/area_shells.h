#pragma once

namespace vestaro {

// Registers the windows of the areas whose libraries are still to come: the letters and the agenda
// open as the frame's shells until then.
void registra_aree_provvisorie();

}  // namespace vestaro
