// Main: the program's entry. One instance at a time; the main window is loaded, then the
// access-code window leads to the main window's first activation.
#include <QApplication>
#include <QTimer>

#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/instance_lock.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("vestaro"));
    app.setQuitOnLastWindowClosed(false);

    const vestaro::IstanzaUnica istanza;
    if (!vestaro::controlla_istanza(istanza)) return 0;

    vestaro::puntatore_attesa();
    vestaro::ServiziPrincipali servizi;
    vestaro::MainMDI main(servizi);
    if (!main.Load()) return 1;

    // After a good access code: the desktop picture and the main window come up together.
    if (main.filtro()) main.filtro()->showMaximized();
    main.show();
    main.activateWindow();

    QCoreApplication::processEvents();
    vestaro::puntatore_normale();
    return app.exec();
}
