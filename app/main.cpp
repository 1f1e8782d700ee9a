// Main: the program's entry. One instance at a time; the main window is loaded, then the
// access-code window leads to the main window's first activation.
#include <QLibraryInfo>
#include <QTranslator>

#include "agenda/Agenda.h"
#include "app/MainMDI.h"
#include "app/applicazione.h"
#include "app/busy_pointer.h"
#include "app/frm_pass.h"
#include "app/instance_lock.h"
#include "app/passo_lungo.h"
#include "app/program_end.h"
#include "app/settings.h"
#include "budget/budget.h"
#include "flows/assegni.h"
#include "ledger/Home.h"
#include "letters/frm_editor.h"
#include "maintenance/manutenzione.h"
#include "phonebook/Phone.h"
#include "platform/ui/print_surface.h"
#include "statements/estratti.h"

int main(int argc, char** argv) {
    // Its notify is where an error a handler lets out is shown, and the program goes on.
    vestaro::Applicazione app(argc, argv);
    app.setApplicationName(QStringLiteral("vestaro"));
    // Qt's own texts (window and edit menus) in Italian, whatever the machine's locale.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    // The program ends only through its shut-down (or a refused access).
    app.setQuitOnLastWindowClosed(false);

    const vestaro::IstanzaUnica istanza;
    if (!vestaro::controlla_istanza(istanza)) return 0;
    // Ending leaves the event loop, so that the lock is released on the way out.
    vestaro::setTerminaProgramma([](int code) { QCoreApplication::exit(code); });
    // [Setup] printer names the printer the print routines start from.
    vestaro::setSceltaStampante([](const QString& name) { vestaro::printSurface().choosePrinter(name); });

    // Every area's window, for the frame's openers.
    vestaro::registra_bilancio();
    vestaro::registra_banca();
    vestaro::registra_budget();
    vestaro::registra_rubrica();
    vestaro::registra_posta();
    vestaro::registra_estratti();
    vestaro::registra_agenda();
    // The maintenance windows the main window opens by name.
    vestaro::registra_manutenzione();

    vestaro::puntatore_attesa();
    vestaro::MainMDI main;
    if (!main.Load()) return 1;

    auto* pass = new vestaro::frm_pass;
    pass->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(pass, &vestaro::frm_pass::accessoConsentito, &main, [&main] {
        if (main.filtro()) main.filtro()->showMaximized();
        main.show();
        main.raise();
        main.activateWindow();
    });
    pass->show();

    vestaro::pausa_eventi();
    vestaro::puntatore_normale();
    return app.exec();
}
