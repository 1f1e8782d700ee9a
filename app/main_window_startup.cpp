// The main window's Load, its start-up block and its minute timer.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>

#include "app/Inizio.h"
#include "app/Introd.h"
#include "app/MainMDI.h"
#include "app/busy_pointer.h"
#include "app/dates.h"
#include "app/db_utils.h"
#include "app/frm_filtro.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"
#include "platform/ui/sound.h"

namespace vestaro {

bool MainMDI::Load() {
    QCoreApplication::processEvents();
    puntatore_attesa();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    SharedState& s = stato();
    const QDate today = Clock::today();
    s.giorno_cor = today.day();
    s.mese_cor = today.month();
    s.anno_cor = today.year();
    s.mesi = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
              "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    if (servizi_.loadconfig && !servizi_.loadconfig()) {
        puntatore_normale();
        return false;
    }
    s.segnale = 0;
    s.suoni_configurati = s.suoni_attivi != 0 ? 1 : 0;
    menuItem(QStringLiteral("Soundout"))->setEnabled(s.suoni_configurati != 0);
    default_sizing();
    menuItem(QStringLiteral("switch_img"))->setChecked(s.immagini_desktop != 0);
    loadPictures();
    puntatore_normale();
    timer_->start();
    filtro_ = new frm_filtro;
    mdi_->addSubWindow(filtro_);
    caricata_ = true;
    return true;
}

void MainMDI::Activate() {
    SharedState& s = stato();
    // A second activation while the block waits for the configuration window is not a new run.
    if (s.segnale == 1 || avvio_in_corso_ || chiusura_in_corso_) return;
    avvio_in_corso_ = true;

    TableHandles& t = tabelle();
    try {
        if (t.rs_callday) t.rs_callday->close();
        t.rs_callday.reset();
        if (t.db_callday) t.db_callday->close();
        t.db_callday = dbase::Connection::open(s.dir_dbase, dbase::Connection::Mode::Shared);
        t.rs_callday = dbase::Dynaset::open(t.db_callday, QStringLiteral("callday"));
    } catch (...) {
        // Without the holiday table the date line names no feast.
    }
    aggiorna_data_stato();

    if (s.setup_qset.endsWith(QLatin1Char('*'))) {
        s.config_chiusa = 0;
        puntatore_attesa();
        (new Inizio)->show();
        puntatore_normale();
        while (s.config_chiusa == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (s.intro_attiva) {
        puntatore_attesa();
        Introd intro(this);
        puntatore_normale();
        intro.exec();
    }
    suona_file(s.suono_avvio);
    if (s.storico_attivo) {
        effetto_sonoro(QStringLiteral("Signal"));
        msgBox(
            QStringList{QStringLiteral("Questa sessione di lavoro è in modalità SIMULAZIONE."),
                        QStringLiteral("Ogni inserimento o modifica dei dati sarà annullata al termine della "
                                       "sessione.")},
            msg::Information, QStringLiteral("ATTENZIONE : Lavoro con DATABASE STORICO"));
        setWindowTitle(QStringLiteral("VESTARO R7 : DATABASE STORICO del ") + s.data_salvataggio);
    }
    s.segnale = 1;
    avvio_in_corso_ = false;
}

void MainMDI::tmr_time_Timer() {
    try {
        aggiorna_data_stato();
    } catch (...) {
    }
}

}  // namespace vestaro
