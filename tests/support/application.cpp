#include "tests/support/application.h"

#include "app/applicazione.h"

namespace vestaro::test {

QApplication& application() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    static int argc = 1;
    static char name[] = "vestaro_tests";
    static char* argv[] = {name, nullptr};
    // Left alive to the end: destroyed among the static objects it would outlive Qt's own globals.
    static QApplication* app = new Applicazione(argc, argv);
    return *app;
}

}  // namespace vestaro::test
