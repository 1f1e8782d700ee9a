#pragma once

#include <QString>
#include <exception>

namespace vestaro {

// A failure the user must know of, where the step that met it stops or goes on without what failed:
// the error's own text in a critical box (the engine's and the settings' errors are Italian and name
// the file and the reason), under the title given or the program's.
void avvisa_errore(const std::exception& error, const QString& title = QString());

}  // namespace vestaro
