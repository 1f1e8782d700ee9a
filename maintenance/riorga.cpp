/*
 * Drives the reorganisation from a toolbar window: copy the database files, remove the rows up to
 * a limit date, undo on request, and at the exit save the removed rows and merge them into the
 * history. The toolbar keys arrive in comando, which starts info, riorganizza, ripristino or esci.
 * Two sets of copies carry the state between them: the park copy serves the undo until the exit
 * drops it, and the backup folder holds the removed rows until they are dealt with. The buttons'
 * enabled state and backup_proprio_ keep these steps in order.
 */
#include "maintenance/riorga.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/MainMDI.h"
#include "app/avviso.h"
#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/floppy.h"
#include "app/frm_backup.h"
#include "app/passo_lungo.h"
#include "app/placeholders.h"
#include "app/ripristino.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "maintenance/cartelle_lavoro.h"
#include "maintenance/messageDlg.h"
#include "maintenance/riorganizzazione.h"
#include "maintenance/storico.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// 15 twips to a pixel, remainder dropped: the strip's 615 become 41, the information height of
// 3885 becomes 259, and 1000 becomes 66.
constexpr int px(int twips) { return twips / 15; }

// The window's width and its client heights (twips): the strip alone after the load, the
// information text after "Info", a strip of it after "Riorga" or "Restor_in".
constexpr int kLarghezza = 4815;
constexpr int kAltezzaStriscia = 615;
constexpr int kAltezzaInfo = 3885;
constexpr int kAltezzaLavoro = 1000;
constexpr int kLatoData = 1215;
constexpr int kAltezzaData = 315;

const QStringList& testo_informazioni() {
    static const QStringList righe{
        QStringLiteral(
            "La funzione di \"AVVIO RIORGANIZZAZIONE\" prevede la riorganizzazione del DataBase di "
            "Lavoro di VESTARO R7."),
        QStringLiteral(
            "Aggiornare il DataBase Storico significa eliminare tutti i records registrati nel "
            "Database di Lavoro fino alla DATA LIMITE COMPRESA aggiungendoli al DataBase Storico e "
            "riorganizzando il Database di Lavoro con i records rimasti."),
        QStringLiteral("La funzione di Riorganizzazione prevede il salvataggio preventivo dei files nella "
                       "cartella temporanea PARK."),
        QStringLiteral("Qualora si volesse ripristinare la situazione iniziale, precedente la funzione di "
                       "riorganizzazione, basterà avviare la funzione RIPRISTINO DATABASE."),
        QStringLiteral("In particolare : "),
        QStringLiteral("la Riorganizzazione dei Files dell'AGENDA provvede a eliminare fino alla data limite "
                       "tutti gli eventi (Scadenze e Appuntamenti) spuntati come AVVENUTI"),
        QStringLiteral("la Riorganizzazione dei Files del BILANCIO FAMILIARE provvede a eliminare fino alla "
                       "data limite tutte le registrazioni contabili spuntate come avvenute (CONSUNTIVI)"),
        QStringLiteral(
            "la Riorganizzazione dei Files relativi a MOVIMENTI di CONTO CORRENTE e BANCOMAT prevede "
            "l'eliminazione di tutti i movimenti registrati con DATA VALUTA antecedente o uguale "
            "alla Data Limite creando un movimento RIPRESA SALDO PRECEDENTE"),
        QStringLiteral(
            "la Riorganizzazione dei Files relativi a MOVIMENTI di cassa prevede l'eliminazione di "
            "tutti i movimenti registrati con DATA REGISTRAZIONE antecedente o uguale alla Data "
            "Limite creando un movimento RIPRESA SALDO PRECEDENTE"),
        QStringLiteral("ATTENZIONE! I Files relativi alla RUBRICA TELEFONICA, al BUDGET e ai pagamenti "
                       "effettuati con CARTE di CREDITO non vengono riorganizzati"),
    };
    return righe;
}

int domanda(const QStringList& righe, const QString& titolo) {
    return msgBox(righe, msg::YesNo + msg::Question, titolo);
}

// A failure's question, after its sound.
int domanda_errore(const QStringList& righe, const QString& titolo) {
    // The sound comes first because the message box holds the caller until it is answered.
    effetto_sonoro(QStringLiteral("Soundba"));
    return domanda(righe, titolo);
}

const QString kRipetiUscita =
    QStringLiteral("Si consiglia di ripetere la procedura di uscita da RIORGANIZZAZIONE DATABASE");

// A floppy save of the exit that did not complete: what is kept, and what to do.
void avviso_salvataggio_mancato(const QString& cosa) {
    mostra_avviso(
        {QStringLiteral("Soundba"),
         msg::Exclamation,
         {QStringLiteral("Il salvataggio su floppy ") + cosa + QStringLiteral(" non è stato completato."),
          QStringLiteral("La cartella BACKUP con i records eliminati è stata conservata."), kRipetiUscita},
         QStringLiteral("ATTENZIONE : salvataggio Database")});
}

}  // namespace

riorga::riorga()
    : MaintenanceWindow(QStringLiteral("riorga"), QStringLiteral("Aggiorna il DATABASE Storico"),
                        QStringLiteral("MRiorga")) {
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // The order matters: the toolbar needs SSPanel1 as its parent, and layOut places the toolbar
    // and creates Text1, which altezza then uses.
    createStrip();
    // The toolbar, in order: key, tool tip, picture.
    Toolbar1 = creaToolbar(SSPanel1, {{"Info", "Informazioni", QStyle::SP_MessageBoxInformation},
                                      {"Riorga", "Avvio Riorganizzazione", QStyle::SP_BrowserReload},
                                      {"Restor_in", "Ripristino Database", QStyle::SP_ArrowBack},
                                      {"Esci", "Fine Riorganizzazione", QStyle::SP_DialogCloseButton}});
    layOut();

    placeBesideMain();
    // Today is the proposed limit; riorganizza reads whatever date the panel holds when the copies
    // are done.
    pnl_adata->setDate(Clock::today());
    // There is nothing to undo until a reorganisation has run.
    button(QStringLiteral("Restor_in"))->setEnabled(false);
    show();
    raise();
    activateWindow();
}

void riorga::createStrip() {
    SSPanel1 = new QWidget(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    sfondo(SSPanel1, QColor(0xC0, 0xC0, 0xC0));

    Label1 = new QLabel(QStringLiteral("DATA Limite"), SSPanel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Without tracking, Qt reports mouse moves over a label only while a button is held, and
    // eventFilter would miss a plain hover.
    Label1->setMouseTracking(true);
    Label1->installEventFilter(this);

    pnl_adata = new DatePanel(SSPanel1);
    pnl_adata->setObjectName(QStringLiteral("pnl_adata"));
    // The design size is a minimum, 81 by 21 pixels; a larger font widens the panel to its sample
    // date plus 12 and raises it to the line height plus 6, so that the date is not cut.
    pnl_adata->setFixedSize(
        std::max(px(kLatoData),
                 pnl_adata->fontMetrics().horizontalAdvance(QStringLiteral("00-mmm-0000")) + 12),
        std::max(px(kAltezzaData), pnl_adata->fontMetrics().height() + 6));
    // Fixed once a reorganisation starts, and still read: greyed, never faded into the panel.
    QPalette fissa = pnl_adata->palette();
    fissa.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    pnl_adata->setPalette(fissa);
    // The picker opens at the main window's corner moved by the press point.
    pnl_adata->setPlacement([](const QPoint& press) {
        // The window's position is in pixels and is turned into twips before the press point is
        // added: a main window at x 100 contributes 1500. With no main window the press point is
        // used alone.
        const MainMDI* main = MainMDI::instance();
        return main ? QPoint(main->x() * 15, main->y() * 15) + press : press;
    });
}

void riorga::layOut() {
    auto* strip = new QHBoxLayout(SSPanel1);
    strip->setContentsMargins(8, 2, 4, 2);
    strip->setSpacing(6);
    strip->addWidget(Label1);
    strip->addWidget(pnl_adata);
    strip->addStretch(1);
    strip->addWidget(Toolbar1);
    // The strip grows beyond its 41 pixels when its contents ask for more.
    SSPanel1->setFixedHeight(std::max(px(kAltezzaStriscia), SSPanel1->sizeHint().height()));

    Text1 = creaTesto(QColor(0xFF, 0xFF, 0xC0), QColor(0x00, 0x00, 0x80));
    impila(SSPanel1, Text1, kLarghezza);
    altezza(kAltezzaStriscia);
}

void riorga::altezza(int twips) { MaintenanceWindow::altezza(SSPanel1, Text1, twips, kAltezzaStriscia); }

bool riorga::eventFilter(QObject* watched, QEvent* event) {
    // The move is observed, not consumed: the base class still receives the event and decides the
    // result.
    if (watched == Label1 && event->type() == QEvent::MouseMove) puntatore_aiuto(Label1);
    return MaintenanceWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The toolbar and the jobs

bool riorga::comando(const QString& key) {
    if (key == QLatin1String("Info"))
        info();
    else if (key == QLatin1String("Riorga"))
        riorganizza();
    else if (key == QLatin1String("Restor_in"))
        ripristino();
    else if (key == QLatin1String("Esci"))
        return esci();
    return false;
}

Avanzamento riorga::avanzamento() {
    // The callback keeps a pointer to this window, so the returned object must not be used once
    // the window is gone.
    return finestra_avanzamento([this] { pausa(); });
}

void riorga::info() {
    altezza(kAltezzaInfo);
    Text1->setPlainText(testo_informazioni().join(QLatin1Char('\n')));
}

void riorga::riorganizza() {
    // The removed records of an earlier window not yet on the floppies would be overwritten.
    if (!backup_proprio_ && backup_in_sospeso()) {
        mostra_avviso(avviso_backup_in_sospeso());
        return;
    }
    altezza(kAltezzaLavoro);
    button(QStringLiteral("Riorga"))->setEnabled(false);
    if (domanda({QStringLiteral("Avvio della riorganizzazione del Database di Lavoro."),
                 QStringLiteral("Vuoi continuare?")},
                QStringLiteral("ATTENZIONE : Riorganizzazione DATABASE di Lavoro")) != msg::Yes)
        return;
    // The database is closed before back_park copies its files, and after the user's consent, so a
    // No leaves it as it was.
    chiudi_db();
    // From here the backup folder counts as this window's own; rimuovi_copie takes that back when
    // the job ends without removing anything.
    backup_proprio_ = true;
    // Nothing is removed before every file is copied: [Si] copies again.
    for (;;) {
        esito_copia = back_park() ? 1 : 0;
        if (esito_copia == 1) break;
        if (domanda_errore(
                {QStringLiteral("Il salvataggio del DataBase da Riorganizzare non è andato a buon fine."),
                 QStringLiteral("[Si] per continuare, [No] per Annullare")},
                QStringLiteral("ATTENZIONE : salvataggio DATABASE abortito")) != msg::Yes) {
            rimuovi_copie();
            button(QStringLiteral("Riorga"))->setEnabled(true);
            return;
        }
    }
    // The limit is frozen before it is read, so the date shown stays the one the rows were removed
    // by.
    pnl_adata->setEnabled(false);
    const EsitoRiorganizzazione esito = rio_start(pnl_adata->date(), avanzamento());
    mostra_avviso(esito.avviso);
    // There are three outcomes: complete, failed part way, or neither, which means not started. In
    // the last case the copies have no use and the window returns to its state before the command.
    if (!esito.completa && !esito.fallita) {
        // It did not start: nothing was removed.
        rimuovi_copie();
        pnl_adata->setEnabled(true);
        button(QStringLiteral("Riorga"))->setEnabled(true);
        return;
    }
    // Also after a phase that failed: the undo puts back what the phases before it removed.
    button(QStringLiteral("Restor_in"))->setEnabled(true);
}

void riorga::ripristino() {
    altezza(kAltezzaLavoro);
    button(QStringLiteral("Restor_in"))->setEnabled(false);
    if (domanda({QStringLiteral("Avvio della procedura di ripristino del Database iniziale di VESTARO."),
                 QStringLiteral("Vuoi continuare?")},
                QStringLiteral("ATTENZIONE : Avvio Ripristino DATABASE")) != msg::Yes)
        return;
    // The tables are about to be replaced by their copies, so the database is closed first, as
    // before the copying in riorganizza.
    chiudi_db();
    // All or nothing: after a failure the reorganised tables are still in place, and [Si] tries again.
    for (;;) {
        const EsitoRipristino esito = ripristina();
        esito_copia = esito.riuscito ? 1 : 0;
        if (esito.riuscito) break;
        if (domanda_errore(
                {QStringLiteral("Il ripristino del DataBase iniziale di VESTARO non è andato a buon fine."),
                 esito.motivo, QStringLiteral("[Si] per continuare, [No] per Annullare")},
                QStringLiteral("ATTENZIONE : ripristino DATABASE abortito")) != msg::Yes) {
            // The copies are still there after giving up, so the undo stays on offer.
            button(QStringLiteral("Restor_in"))->setEnabled(true);
            return;
        }
    }
    // The backup folder is not removed here and backup_proprio_ stays set, which lets the next
    // riorganizza pass its check for a pending backup.
    button(QStringLiteral("Riorga"))->setEnabled(true);
}

// Returns true when the exit is finished and false when the window must stay. The order protects
// the removed rows: they are saved to floppy first, then optionally merged into the history, the
// merged history is saved in its turn, and del_back comes last on every path that ends the work. A
// path that returns false after the first question leaves the backup folder in place.
bool riorga::esci() {
    if (domanda({QStringLiteral("Aggiornamento del DATABASE STORICO."),
                 QStringLiteral("[Si] per continuare, [No] per Annullare")},
                QStringLiteral("ATTENZIONE : salvataggio Database")) != msg::Yes)
        return false;
    const SharedState& s = stato();
    // The undo is no longer possible.
    del_park();
    button(QStringLiteral("Restor_in"))->setEnabled(false);
    // No reorganisation left anything to save.
    if (!backup_in_sospeso()) return true;

    // Nothing leaves without a complete copy: a save that did not complete keeps the window and its
    // backup folder for another "Esci".
    {
        // The block ends the animation's life before the next question. It is also unloaded by
        // hand right after the save, so that it is gone before a failure message appears.
        AnimazioneBackup animazione(this);
        const Salvataggio salvato = salva_floppy(s.dir_backup, cartelle_floppy(), Clock::today(),
                                                 animazione.progresso([this] { pausa(); }));
        animazione.scarica();
        if (!salvato.completo) {
            avviso_salvataggio_mancato(QStringLiteral("dei records eliminati"));
            uscita_sospesa();
            return false;
        }
    }
    if (domanda({QStringLiteral("Desideri aggiungere al Database Storico i records eliminati dal Database di "
                                "Lavoro"),
                 QStringLiteral("[Si] per continuare, [No] per terminare"),
                 QStringLiteral("In caso di prima riorganizzazione rispondere [No]")},
                QStringLiteral("ATTENZIONE : manutenzione Database Storico")) != msg::Yes) {
        // The save above was complete, so the floppies hold the removed rows and the folder can go
        // without a merge.
        del_back();
        return true;
    }
    if (!load_storico()) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringList{QStringLiteral("Non è stato possibile caricare il Database Storico."),
                           QStringLiteral("La procedura di RIORGANIZZAZIONE viene terminata.")},
               msg::Critical, QStringLiteral("ATTENZIONE : errori nel caricamento da floppy"));
        // Here too the rows are already on floppy; the exit ends without touching the history.
        del_back();
        return true;
    }
    effetto_sonoro(QStringLiteral("Pausa"));
    msgBox(QStringList{QStringLiteral("Avvio della procedura di aggiornamento del Database Storico."),
                       QStringLiteral("La durata della procedura può essere di vari minuti ... ")},
           msg::Exclamation, QStringLiteral("Aggiornamento DataBase Storico"));
    const EsitoStorico esito = storico(cartella_storico(), avanzamento());
    // This records the copy of the general files, not the merge: the two results are separate and
    // are checked one after the other below.
    esito_copia = esito.file_generali ? 1 : 0;
    // The backup folder is kept, and with it all that the next attempt needs from this side.
    if (!esito.unito) {
        // A step rolled back: a later exit loads the history again and merges everything once.
        mostra_avviso(esito.avviso);
        uscita_sospesa();
        return false;
    }
    // The question is asked only when the copy failed; Yes accepts the merge without those files
    // and goes on to save it. Any other answer suspends the exit with the backup folder kept,
    // before the merged history has been saved as a series.
    if (!esito.file_generali &&
        domanda_errore({QStringLiteral("La copia dei Files Generali non è andata a buon fine."),
                        QStringLiteral("[Si] per Proseguire, [No] per Annullare")},
                       QStringLiteral("ATTENZIONE : copia Files Generali abortita")) != msg::Yes) {
        msgBox(kRipetiUscita, msg::Exclamation, QStringLiteral("ATTENZIONE"));
        uscita_sospesa();
        return false;
    }
    // The merged history is kept as a new series before the backup folder goes.
    {
        AnimazioneBackup animazione(this);
        const Salvataggio storia = salva_storico(animazione.progresso([this] { pausa(); }));
        animazione.scarica();
        if (!storia.completo) {
            avviso_salvataggio_mancato(QStringLiteral("del DataBase Storico aggiornato"));
            uscita_sospesa();
            return false;
        }
    }
    // Reached only with both saves complete, the removed rows and the merged history.
    del_back();
    return true;
}

// Called when the exit stops after the park copy is gone. The undo has nothing left to work from,
// and a new reorganisation could overwrite rows still waiting in the backup folder, so both are
// switched off while "Info" and "Esci" are left alone.
void riorga::uscita_sospesa() {
    button(QStringLiteral("Riorga"))->setEnabled(false);
    button(QStringLiteral("Restor_in"))->setEnabled(false);
}

// Meant for the paths where no row has been removed: after a removal these copies are what the
// undo and the floppy save rely on. Clearing the flag makes the window check for a pending backup
// again at the next start.
void riorga::rimuovi_copie() {
    del_park();
    del_back();
    backup_proprio_ = false;
}

}  // namespace vestaro
