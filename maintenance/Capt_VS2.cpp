/*
 * Brings an earlier edition's data into the working database from one small window: a strip with
 * the edition list, the holder box and the toolbar, over an information box that stays folded
 * until asked for. The base class passes a toolbar key to comando, whose result tells it whether
 * to close the window. A capture is a chain in which each stage is a gate for the next: find the
 * edition, check the holder, confirm, close the tables, save the working database to the floppy
 * folders, then read the earlier tables. The undo loads that save back from the same folders.
 */
#include "maintenance/Capt_VS2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "app/avviso.h"
#include "app/busy_pointer.h"
#include "app/cp1252_validator.h"
#include "app/floppy.h"
#include "app/frm_backup.h"
#include "app/placeholders.h"
#include "app/settings.h"
#include "app/shared_state.h"
#include "app/sound_effects.h"
#include "app/table_handles.h"
#include "maintenance/messageDlg.h"
#include "platform/runtime/clock.h"
#include "platform/ui/messages.h"

namespace vestaro {

namespace {

// Fifteen twips make a pixel and the division drops any remainder: 4815 gives 321 pixels, 975
// gives 65.
constexpr int px(int twips) { return twips / 15; }

// The window's width and its client heights (twips): the strip alone, and with the information box.
constexpr int kLarghezza = 4815;
// Also the threshold for the information box: altezza shows the box for a greater height and hides
// it at this one.
constexpr int kAltezzaStriscia = 975;
// 3855 twips, or 257 pixels: with a strip of 65 pixels the box gets the other 192.
constexpr int kAltezzaInfo = 960 + 2895;
constexpr int kLunghezzaTitolare = 32;

// Built on the first call and kept for later ones. Each entry is one paragraph, since info joins
// them with line feeds.
const QStringList& testo_informazioni() {
    static const QStringList righe{
        QStringLiteral("La funzione CATTURA I DATI provvede a rendere disponibili a VESTARO R7 tutti i dati "
                       "registrati con VESTARO 2.x"),
        QStringLiteral(
            "Selezionando la versione di VESTARO già residente su HD, fra quelle indicate nella "
            "casella-elenco, si rende disponibile l'avvio di questa funzione. Qualora non fosse "
            "presente su HD la versione di VESTARO selezionata, un messaggio del programma avverte "
            "sull'impossibilità di proseguire la fase di Cattura dei Dati."),
        QStringLiteral(
            "Una volta effettuata la Cattura dei Dati dal Database del Vs. VESTARO versione 2.x sarà "
            "possibile, se desiderato, ripristinare i Database Originali R7 con l'avvio della "
            "funzione RIPRISTINO ORIGINALI R7."),
        QStringLiteral("In particolare : "),
        QStringLiteral("occorre indicare il nome di un Titolare di costo (default) da attribuire alle "
                       "registrazioni provenienti dal Bilancio Familiare."),
        QStringLiteral(
            "ATTENZIONE! I dati provenienti dalla versione VESTARO 1.0 non possono essere catturati "
            "da questa funzione ;"),
        QStringLiteral("inoltre non è mai possibile utilizzare \"tali e quali\" il Database proveniente da "
                       "versioni VESTARO '96 o 2.x"),
    };
    return righe;
}

// Returns the button pressed. The two start questions compare it with msg::Yes, so any other
// answer counts as a refusal.
int domanda(const QStringList& righe, const QString& titolo) {
    return msgBox(righe, msg::YesNo + msg::Question, titolo);
}

}  // namespace

// The order matters: the toolbar is a child of the strip, so createStrip comes first; layOut
// places the toolbar and so follows it; button finds a key only after creaToolbar has registered
// it, and its result is used here without a null test.
Capt_VS2::Capt_VS2()
    : MaintenanceWindow(QStringLiteral("Capt_VS2"), QStringLiteral("Cattura i Dati da VESTARO 2.x"),
                        QStringLiteral("Mfrom_VS2")) {
    // CustomizeWindowHint turns off the default decorations, leaving the title and close box named
    // here. Changing the flags hides a widget, so this comes before show.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    createStrip();
    Toolbar1 = creaToolbar(SSPanel1, {{"Info", "Informazioni", QStyle::SP_MessageBoxInformation},
                                      {"Cattura", "Cattura i Dati", QStyle::SP_DialogSaveButton, true},
                                      {"Undo_capt", "Ripristina Originali R7", QStyle::SP_ArrowBack},
                                      {"Esci", "Esci", QStyle::SP_DialogCloseButton, true}});
    layOut();

    placeBesideMain();
    // Stays off until a capture run from this window has passed its floppy save.
    button(QStringLiteral("Undo_capt"))->setEnabled(false);
    for (const VersionePrecedente& v : versioni_precedenti()) Versioni->addItem(v.testo);
    // Sorting moves the items, so the initial choice below is made by text and not by index. It is
    // the first entry of versioni_precedenti, which must not be empty, wherever the sort has put
    // it.
    Versioni->model()->sort(0);
    Versioni->setCurrentText(versioni_precedenti().front().testo);
    show();
    raise();
    activateWindow();
}

void Capt_VS2::createStrip() {
    SSPanel1 = new QWidget(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    sfondo(SSPanel1, QColor(0xC0, 0xC0, 0xC0));

    Versioni = new QComboBox(SSPanel1);
    Versioni->setObjectName(QStringLiteral("Versioni"));
    Versioni->setEditable(false);
    QPalette blu = Versioni->palette();
    blu.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    // The list is not editable, and a style may draw its current text with either role, so both
    // get the same blue.
    blu.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    Versioni->setPalette(blu);
    Versioni->setCursor(Qt::PointingHandCursor);

    Label1 = new QLabel(QStringLiteral("Titolare"), SSPanel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont grassetto = Label1->font();
    grassetto.setBold(true);
    grassetto.setUnderline(true);
    Label1->setFont(grassetto);
    QPalette rosso = Label1->palette();
    rosso.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    Label1->setPalette(rosso);

    Label2 = new QLabel(QStringLiteral("(default)"), SSPanel1);
    Label2->setObjectName(QStringLiteral("Label2"));

    Titolare = new QLineEdit(SSPanel1);
    Titolare->setObjectName(QStringLiteral("Titolare"));
    Titolare->setMaxLength(kLunghezzaTitolare);
    // The validator is a child of the box and is deleted with it.
    Titolare->setValidator(new ValidatoreCp1252(Titolare));
    QPalette testo = Titolare->palette();
    testo.setColor(QPalette::Text, QColor(0xC0, 0x00, 0x00));
    Titolare->setPalette(testo);
}

// Expects the strip's controls and Toolbar1 to exist. The strip's height is fixed before the first
// call of altezza, which reads it as the least height of the window.
void Capt_VS2::layOut() {
    auto* grid = new QGridLayout(SSPanel1);
    grid->setContentsMargins(8, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(Versioni, 0, 0, 1, 3);
    grid->addWidget(Toolbar1, 0, 3, Qt::AlignRight);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(Titolare, 1, 2, 1, 2);
    grid->setColumnStretch(2, 1);
    // At least 65 pixels, but more when the fonts or the toolbar need it, so that the second row
    // is not cut off.
    SSPanel1->setFixedHeight(std::max(px(kAltezzaStriscia), SSPanel1->sizeHint().height()));

    Text1 = creaTesto(QColor(0xFF, 0xFF, 0xE0), QColor(0x00, 0x00, 0xC0));
    impila(SSPanel1, Text1, kLarghezza);
    altezza(kAltezzaStriscia);
}

// Fills in this window's strip, box and threshold, so callers give just the wanted height.
void Capt_VS2::altezza(int twips) { MaintenanceWindow::altezza(SSPanel1, Text1, twips, kAltezzaStriscia); }

// True asks the base class to close the window. cattura has the opposite sense, false meaning that
// the window goes, hence the negation. An unknown key does nothing and leaves the window open.
bool Capt_VS2::comando(const QString& key) {
    if (key == QLatin1String("Info"))
        info();
    else if (key == QLatin1String("Cattura"))
        return !cattura();
    else if (key == QLatin1String("Undo_capt"))
        undo_capt();
    else if (key == QLatin1String("Esci"))
        return true;
    return false;
}

// The box stays open until a capture or an undo starts, as both fold the window back to the strip.
void Capt_VS2::info() {
    altezza(kAltezzaInfo);
    Text1->setPlainText(testo_informazioni().join(QLatin1Char('\n')));
}

// The cyan stays after the message is closed, marking the box until the next capture attempt
// restores its colour.
void Capt_VS2::titolare_rifiutato(const QString& messaggio) {
    effetto_sonoro(QStringLiteral("MsgInfo"));
    msgBox(messaggio);
    QPalette ciano = Titolare->palette();
    ciano.setColor(QPalette::Base, QColor(0x00, 0xFF, 0xFF));
    Titolare->setPalette(ciano);
    Titolare->setFocus();
}

// True means that the window stays open, not that data was captured: a refused holder, a declined
// question and a failed save return true as well. The one false is the search the user gave up.
bool Capt_VS2::cattura() {
    // Undoes the cyan of an earlier refusal. Just the background is taken from the window's
    // palette, so the box keeps its dark red text.
    QPalette normale = Titolare->palette();
    normale.setColor(QPalette::Base, palette().color(QPalette::Base));
    Titolare->setPalette(normale);
    altezza(kAltezzaStriscia);

    // The text shown in the list is the key to the settings file, so it must match an entry of
    // versioni_precedenti exactly.
    nome_ini_prec = file_ini_di(Versioni->currentText());
    // A first guess, in the Windows folder; a successful search replaces it with the path really
    // found.
    ini_prec = cartella_windows() + QLatin1Char('/') + nome_ini_prec;
    Precedente trovata;
    esito_ricerca = if_isdir(nome_ini_prec, trovata);
    // Nothing has been changed on disk yet, so the user can pick another edition and click again.
    if (esito_ricerca == EsitoRicerca::Riprova) return true;
    if (esito_ricerca == EsitoRicerca::Annullata) {
        effetto_sonoro(QStringLiteral("Soundba"));
        msgBox(QStringLiteral("Precedente versione di VESTARO non trovata. La procedura è annullata"));
        return false;
    }
    // Taken over once the edition is found: after a failed search path_lavoro and dbase_prec still
    // hold the values of the last successful one.
    ini_prec = trovata.ini_prec;
    path_lavoro = trovata.path_lavoro;
    dbase_prec = trovata.dbase_prec;

    const QString titolare = Titolare->text();
    // Checked after the search, so a user with both an absent edition and an empty holder hears
    // about the edition first.
    if (titolare.isEmpty()) {
        titolare_rifiutato(
            QStringLiteral("Indicare il Titolare di Costo per l'attribuzione del Bilancio Familiare."));
        return true;
    }
    if (titolare.size() > kLunghezzaTitolare) {
        titolare_rifiutato(QStringLiteral(
            "La lunghezza massima del nome del Titolare di Costo deve essere di 32 caratteri."));
        return true;
    }

    button(QStringLiteral("Cattura"))->setEnabled(false);
    if (domanda({QStringLiteral("Avvio della procedura di cattura di tutti i dati di VESTARO."),
                 QStringLiteral("Vuoi continuare?")},
                QStringLiteral("ATTENZIONE : Avvio Cattura Dati da VESTARO 2.x")) != msg::Yes)
        return true;

    // The shared tables are closed before their files are copied to the floppies and the capture
    // works on the database.
    chiudi_db();
    esito_floppy = false;
    {
        // The animation lives just for the save: the block ends it before the outcome is tested
        // and the capture opens its own progress window. The callback passes each pause to the
        // base class, which holds back clicks while the files are copied.
        AnimazioneBackup animazione(this);
        esito_floppy =
            salva_floppy(stato().dir_dbase, cartelle_floppy(), Clock::today(), animazione.progresso([this] {
                pausa();
            })).completo;
        animazione.scarica();
    }
    // Without a complete save there would be nothing to restore from, so the capture does not
    // start; the button comes back for another try.
    if (!esito_floppy) {
        button(QStringLiteral("Cattura"))->setEnabled(true);
        return true;
    }

    // Reads from the folder the search found, and the holder's name goes to the ledger entries.
    // The result carries its own messages, shown below once the normal pointer is back.
    const EsitoCattura esito = start_capture(dbase_prec, titolare, finestra_avanzamento([this] { pausa(); }));
    puntatore_normale();
    mostra_avviso(esito.avviso_non_trasferiti);
    mostra_avviso(esito.completa ? avviso_cattura_ultimata() : esito.avviso_interrotta);
    // Enabled after an interrupted capture too, since the save made above is complete in either
    // case.
    button(QStringLiteral("Undo_capt"))->setEnabled(true);
    return true;
}

// Copies the floppy series back over the working database folder, the same two places the
// capture's save used in the other direction.
void Capt_VS2::undo_capt() {
    altezza(kAltezzaStriscia);
    button(QStringLiteral("Undo_capt"))->setEnabled(false);
    if (domanda({QStringLiteral("Avvio della procedura di ripristino del Database originale di VESTARO R7."),
                 QStringLiteral("Vuoi continuare?")},
                QStringLiteral("ATTENZIONE : Ripristino DATABASE R7")) != msg::Yes)
        return;
    // Enabled again before the restore and whatever its result, so that a failed one can be
    // repeated.
    button(QStringLiteral("Undo_capt"))->setEnabled(true);
    // The restore replaces the files of the working tables, so the shared handles on them are
    // closed first.
    chiudi_db();
    esito_floppy = false;
    esito_floppy = carica_floppy(stato().dir_dbase, cartelle_floppy());
    if (esito_floppy) return;
    domanda({QStringLiteral("Il ripristino del DataBase originale di VESTARO R7 non è andato a buon fine."),
             QStringLiteral("[Si] per continuare, [No] per Annullare")},
            QStringLiteral("ATTENZIONE : ripristino DATABASE abortito"));
}

}  // namespace vestaro
