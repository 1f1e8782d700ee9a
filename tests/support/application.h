#pragma once

#include <QApplication>

namespace vestaro::test {

// The one QApplication of a test program, created at the first call (widget tests need one).
QApplication& application();

}  // namespace vestaro::test
