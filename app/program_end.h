#pragma once

#include <functional>

namespace vestaro {

// Ends the program at once, as the BASIC End does: the action installed runs with the exit code.
// The program's own action never returns (it leaves the process); a test installs one that records
// the end and returns, so every caller returns right after calling this.
void termina_programma(int exitCode = 0);

// Installs the action that ends the program (an empty one restores the default, which leaves the
// process with the exit code). Returns the action installed before (empty for the default).
std::function<void(int)> setTerminaProgramma(std::function<void(int)> action);

}  // namespace vestaro
