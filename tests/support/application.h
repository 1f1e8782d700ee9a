#pragma once

#include <QApplication>

namespace vestaro::test {

// The one QApplication of a test program, created at the first call (widget tests need one): the
// program's own, so that an error a handler lets out meets the same boundary as in the program.
QApplication& application();

}  // namespace vestaro::test
