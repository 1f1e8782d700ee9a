/*
 * Drives the capture window and the restore-choice window through clicks, typing and scripted
 * message boxes, with a folder acting as the floppy drive. Each test starts from a working
 * database holding one ledger entry and closed on disk, then compares the messages shown, the
 * button states and the ledger read back from the files. Answers and disk scripts must be ready
 * before the click that needs them, because the click returns only when the run it starts has
 * ended. The restore-choice cases reuse the same setup, but delete the capture window first and
 * replace the floppy loader with a fixed result.
 */
#include "maintenance/Capt_VS2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolBar>

#include "app/floppy.h"
#include "app/frm_backup.h"
#include "app/ripristino.h"
#include "maintenance/frm_ripristino.h"
#include "maintenance/messageDlg.h"
#include "maintenance/tests/cattura_fixture.h"
#include "tests/support/floppy_disks.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

const QString kNonTrovata =
    "La ricerca della precedente versione di VESTARO indicata non ha dato esito positivo.\nPremere [Ok] per "
    "ritentare una nuova selezione o [Annulla] per terminare la procedura.";
const QString kAvvio = "Avvio della procedura di cattura di tutti i dati di VESTARO.\nVuoi continuare?";
const QString kPrimoFloppy = "Prego inserire il disco floppy non protetto da scrittura";
const QString kUltimata =
    "La procedura di trasferimento dati dalla versione precedente di VESTARO 2.x è stata ultimata.\nSi "
    "consiglia di verificare l'integrità e la completezza dei dati trasferiti direttamente dalle funzioni "
    "principali di VESTARO R7.";
const QString kUndo =
    "Avvio della procedura di ripristino del Database originale di VESTARO R7.\nVuoi continuare?";

// The capture window over a working database with one ledger entry, an earlier edition beside it,
// the floppy drive a folder and a box of disks.
class FinestraCattura : public Cattura {
protected:
    // The entry is written and the connection closed before the window exists, so that captures
    // and restores find no table held open by the test. The folder of the earlier edition is
    // created empty: that is enough for the search to succeed, and a test that needs data in it
    // calls scrivi(edizione()).
    void SetUp() override {
        Cattura::SetUp();
        stato().dir_floppy = root.file("drive");
        QDir().mkpath(root.file("box"));
        aggiungi(db, "homebil", {{"datareg", QDate(2026, 1, 5)}, {"importo", 70.0}, {"daravere", "D"}});
        db->close();
        QDir().mkpath(precedente());
        window = new Capt_VS2;
        showActive(window);
    }
    // The window may already have deleted itself; the pointer is then null and deleting it does
    // nothing. The progress window outlives a run, hidden, so it is deleted here before the next
    // test can find its text. The base teardown gets back an open connection, as SetUp closed the
    // first.
    void TearDown() override {
        delete window.data();
        if (messageDlg* progresso = messageDlg::caricata()) delete progresso;
        db = dbase::Connection::open(dbase());
        Cattura::TearDown();
    }

    // A toolbar action has no area of its own to click, so the click goes to the widget the
    // toolbar made for it. A failed assertion here leaves this helper only; the calling test goes
    // on.
    void click(const QString& key) {
        QWidget* pulsante = window->Toolbar1->widgetForAction(window->button(key));
        ASSERT_NE(pulsante, nullptr) << key.toStdString();
        clickOn(pulsante);
    }
    // typeText takes no target, so the click comes first to give the field the focus.
    void titolare(const QString& nome) {
        clickOn(window->Titolare);
        typeText(nome);
    }
    // Reads the table again from the folder at each call, one string per row with the fields
    // joined by a bar, as in "2026-01-05|70".
    QStringList ledger() { return righe(dbase(), "select datareg, importo from homebil"); }

    // Turns null when the window is destroyed, which is why tests that close it check the pointer
    // before asking isVisible().
    QPointer<Capt_VS2> window;
    DiskBox dischi{root.file("box"), root.file("drive")};
};

// The apostrophe sorts before the digits, so "VESTARO '96" comes ahead of "VESTARO 2.0 (ZOOM!)".
// The edition selected at loading is the third of the list, not the first.
TEST_F(FinestraCattura, LoadsOnTheStripWithTheEditionsSortedAndNoUndo) {
    EXPECT_EQ(window->windowTitle(), "Cattura i Dati da VESTARO 2.x");
    QStringList versioni;
    for (int i = 0; i < window->Versioni->count(); ++i) versioni << window->Versioni->itemText(i);
    EXPECT_EQ(versioni, (QStringList{"BRIO VESTA '96", "BRIO VESTA 2.2", "VESTARO '96", "VESTARO 2.0 (ZOOM!)",
                                     "VESTARO 2.2"}));
    EXPECT_EQ(window->Versioni->currentText(), "VESTARO '96");
    QStringList tasti;
    for (QAction* a : window->Toolbar1->actions())
        if (!a->isSeparator()) tasti << a->objectName() + "=" + a->toolTip();
    EXPECT_EQ(tasti, (QStringList{"Info=Informazioni", "Cattura=Cattura i Dati",
                                  "Undo_capt=Ripristina Originali R7", "Esci=Esci"}));
    EXPECT_FALSE(window->button("Undo_capt")->isEnabled());
    EXPECT_EQ(window->Titolare->maxLength(), 32);
    EXPECT_FALSE(window->Text1->isVisible());
    // The height before Info is pressed is kept, since the check is that the window grows from the
    // strip, not that it reaches a given size.
    const int striscia = window->height();

    click("Info");
    EXPECT_GT(window->height(), striscia);
    EXPECT_TRUE(window->Text1->isVisible());
    const QStringList righe = window->Text1->toPlainText().split('\n');
    ASSERT_EQ(righe.size(), 7);
    EXPECT_EQ(righe[3], "In particolare : ");
    EXPECT_EQ(righe[6],
              "inoltre non è mai possibile utilizzare \"tali e quali\" il Database proveniente da versioni "
              "VESTARO '96 o 2.x");
    EXPECT_TRUE(messages.shown().empty());
}

// Ok goes back to the window without a further message, while Cancel adds a closing message and
// unloads the window. The holder is empty here too, so the test also shows that the edition is
// looked for before the holder is checked.
TEST_F(FinestraCattura, AnEditionNotFoundLetsTheUserChooseAgainOrGiveUp) {
    window->Versioni->setCurrentText("VESTARO 2.2");
    messages.answer(msg::Ok);
    click("Cattura");
    EXPECT_EQ(messages.texts(), QStringList{kNonTrovata});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->button("Cattura")->isEnabled());

    // Without the clear, texts() would still hold the message of the first attempt and the
    // two-entry list below would not match.
    messages.clear();
    messages.answer(msg::Cancel);
    click("Cattura");
    EXPECT_EQ(
        messages.texts(),
        (QStringList{kNonTrovata, "Precedente versione di VESTARO non trovata. La procedura è annullata"}));
    EXPECT_EQ(messages.last().style, msg::OkOnly);
    EXPECT_FALSE(window && window->isVisible());  // unloaded
}

// The default edition has its folder from SetUp, so the search passes and the empty holder is the
// next obstacle. Capture stays enabled for another try, and the first disk must still be empty.
TEST_F(FinestraCattura, AnEmptyHolderIsAskedForWithTheBoxLightCyan) {
    click("Cattura");
    EXPECT_EQ(messages.texts(),
              QStringList{"Indicare il Titolare di Costo per l'attribuzione del Bilancio Familiare."});
    EXPECT_EQ(window->Titolare->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(QApplication::focusWidget(), window->Titolare);
    EXPECT_TRUE(window->button("Cattura")->isEnabled());
    EXPECT_TRUE(dischi.files(1).isEmpty());
}

// Unlike an empty holder or an edition not found, a No here leaves the Cattura button disabled.
TEST_F(FinestraCattura, NoAtTheQuestionLeavesCaptureDisabledAndNothingSaved) {
    titolare("Mario");
    messages.answer(msg::No);
    click("Cattura");
    EXPECT_EQ(messages.texts(), QStringList{kAvvio});
    EXPECT_EQ(messages.last().title, "ATTENZIONE : Avvio Cattura Dati da VESTARO 2.x");
    EXPECT_FALSE(window->button("Cattura")->isEnabled());
    EXPECT_TRUE(dischi.files(1).isEmpty());
}

// The user accepts the start, but no disk is inserted at the first prompt and the later ones are
// declined. The ledger must keep its single row although the earlier edition holds data ready to
// be captured.
TEST_F(FinestraCattura, ACancelledFloppySaveCapturesNothing) {
    scrivi(edizione());
    titolare("Mario");
    {
        DiskScript d;
        d.expect(kAvvio, {}, msg::Yes);
        d.expect(kPrimoFloppy);
        d.declineTheRest();
        click("Cattura");
    }
    EXPECT_TRUE(window->button("Cattura")->isEnabled());
    EXPECT_FALSE(window->button("Undo_capt")->isEnabled());
    // allWidgets() also lists hidden widgets, so this fails if the save window was merely hidden
    // instead of destroyed.
    for (QWidget* w : QApplication::allWidgets()) EXPECT_EQ(qobject_cast<frm_backup*>(w), nullptr);
    EXPECT_EQ(ledger(), QStringList{"2026-01-05|70"});
}

// Covers the whole cycle: save to floppy, capture, then undo from that same disk.
TEST_F(FinestraCattura, ACompleteRunShowsItsPhasesThenItsMessagesAndUndoBringsBackTheSavedSeries) {
    scrivi(edizione());
    titolare("Mario");
    {
        DiskScript d;
        d.expect(kAvvio, {}, msg::Yes);
        // The disk goes into the drive while the prompt is up, so the save finds it as soon as the
        // prompt returns.
        d.expect(kPrimoFloppy, [this] { dischi.insert(1); });
        click("Cattura");
        EXPECT_EQ(d.pending(), 0) << d.texts().join("\n---\n").toStdString();
        // Guards the index below: with fewer than two texts, size() - 2 would be negative.
        ASSERT_GE(d.texts().size(), 2);
        // The record the working field cannot hold is told before the closing message.
        EXPECT_TRUE(d.texts()[d.texts().size() - 2].startsWith(
            "Alcuni dati di VESTARO 2.x non sono stati trasferiti"));
        EXPECT_EQ(d.texts().last(), kUltimata);
        EXPECT_EQ(d.last().title, "Trasferimento DATABASE completato");
    }
    EXPECT_FALSE(window->button("Cattura")->isEnabled());
    EXPECT_TRUE(window->button("Undo_capt")->isEnabled());
    // The captured row of 1996 is appended after the existing one, so a capture adds to the ledger
    // and does not replace it.
    EXPECT_EQ(ledger(), (QStringList{"2026-01-05|70", "1996-01-10|125000"}));
    EXPECT_EQ(righe(dbase(), "select tit, numerocc, riten from tr9fig"), QStringList{"1|CC-100|1"});

    // The run hides the progress window but keeps it, so its text can still be read: one line for
    // each of the six phases, in the order they ran.
    messageDlg* progresso = messageDlg::caricata();
    ASSERT_NE(progresso, nullptr);
    EXPECT_FALSE(progresso->isVisible());
    EXPECT_EQ(progresso->windowTitle(), "CATTURA DATI GENERALI da BUDGET");
    EXPECT_EQ(
        progresso->testo(),
        "SCADENZE : cattura dati in corso ...\r\nAPPUNTI : cattura dati in corso ...\r\nBILANCIO FAMILIARE : "
        "cattura dati in corso ...\r\nRUBRICA TELEFONICA : cattura dati in corso ...\r\nCONTI CORRENTI : "
        "cattura dati in corso ...\r\nBUDGET FAMILIARE : cattura dati in corso ...\r\n");

    // The undo restores the series saved before the capture.
    {
        // Disk 1 is still in the drive from the save, so the prompt for the first disk needs no
        // action.
        DiskScript d;
        d.expect(kUndo, {}, msg::Yes);
        d.expect("Inserire il primo disco floppy nel drive");
        d.expect(
            "Il disco floppy inserito contiene il DataBase del salvataggio\neseguito in data: 02/03/26\nVuoi "
            "proseguire ?",
            {}, msg::Yes);
        click("Undo_capt");
        EXPECT_EQ(d.pending(), 0) << d.texts().join("\n---\n").toStdString();
    }
    // The 1996 row is gone: the restore replaces the ledger with the saved one instead of merging
    // the two.
    EXPECT_EQ(ledger(), QStringList{"2026-01-05|70"});
    EXPECT_TRUE(window->button("Undo_capt")->isEnabled());
}

// No capture has run, so the button is enabled by hand. Answering No disables it, while a restore
// that starts and fails leaves it enabled for another attempt.
TEST_F(FinestraCattura, AFailedUndoAsksAndLeavesItEnabled) {
    window->button("Undo_capt")->setEnabled(true);
    messages.answer(msg::No);
    click("Undo_capt");
    EXPECT_EQ(messages.texts(), QStringList{kUndo});
    EXPECT_FALSE(window->button("Undo_capt")->isEnabled());

    // The No above disabled the button, and a click on a disabled button would start nothing.
    window->button("Undo_capt")->setEnabled(true);
    messages.clear();
    DiskScript d;
    d.expect(kUndo, {}, msg::Yes);
    d.declineTheRest();
    click("Undo_capt");
    EXPECT_EQ(
        d.texts().last(),
        "Il ripristino del DataBase originale di VESTARO R7 non è andato a buon fine.\n[Si] per continuare, "
        "[No] per Annullare");
    EXPECT_TRUE(window->button("Undo_capt")->isEnabled());
    EXPECT_EQ(ledger(), QStringList{"2026-01-05|70"});
}

// Both ways of closing are tried from inside the disk prompt, in the middle of the save. The
// closing message must still arrive, which proves that the capture was not cut short.
TEST_F(FinestraCattura, EsciAndTheCloseBoxWaitForTheRun) {
    scrivi(edizione());
    titolare("Mario");
    DiskScript d;
    d.expect(kAvvio, {}, msg::Yes);
    d.expect(kPrimoFloppy, [this] {
        dischi.insert(1);
        // Asked while the save runs: they wait for the end of the capture.
        click("Esci");
        window->close();
    });
    click("Cattura");
    EXPECT_EQ(d.texts().last(), kUltimata);
    // The window is still there when the click returns; the delayed close happens only once the
    // event loop runs, hence the processEvents calls before the last check.
    EXPECT_TRUE(window->isVisible());
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(window && window->isVisible());
}

// The restore-choice window: which database, the answers, what is shown and whether it stays.
struct Scelta {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* nome;
    bool storico;
    bool con_file;  // the working folder holds files
    // Queued in this order before the restore starts; empty when no question is expected.
    QList<int> risposte;
    bool riesce;  // the disks hold a series
    QString ultimo;
    // Whether the window is still visible after the first button, before the test closes it with
    // the second.
    bool resta;
};

const QString kSecondaDomanda =
    "Sei veramente sicuro di volere SOVRASCRIVERE il DataBase presente nel sistema ?";

class Ripristino : public FinestraCattura, public ::testing::WithParamInterface<Scelta> {};

// History restores ask nothing and close the window, whatever the outcome. Over a working folder
// with files there are two questions: No to the first closes the window, No to the second keeps it
// open, and two Yes answers close it even when the copy fails. With an empty working folder
// nothing is asked and the window stays in both outcomes.
const Scelta kScelte[] = {
    {"StoricoRiuscito", true, true, {}, true, "Il DataBase storico è stato copiato correttamente", false},
    {"StoricoFallito", true, true, {}, false, "Non è stata ultimata la copia del DataBase storico", false},
    {"LavoroNoAllaPrima",
     false,
     true,
     {msg::No},
     true,
     "E' già presente nel sistema un DataBase.\nVuoi sovrascriverlo ?",
     false},
    {"LavoroNoAllaSeconda",
     false,
     true,
     {msg::Yes, msg::No},
     true,
     "Sei veramente sicuro di volere SOVRASCRIVERE il DataBase presente nel sistema ?",
     true},
    {"LavoroSovrascritto",
     false,
     true,
     {msg::Yes, msg::Yes},
     true,
     "Il DataBase è stato copiato correttamente",
     false},
    {"LavoroFallito",
     false,
     true,
     {msg::Yes, msg::Yes},
     false,
     "Non è stata ultimata la copia del DataBase",
     false},
    {"LavoroVuoto", false, false, {}, true, "Il DataBase è stato copiato correttamente", true},
    {"LavoroVuotoFallito", false, false, {}, false, "Problemi durante la copiatura del database", true},
};

TEST_P(Ripristino, AnswersAndOutcomes) {
    const Scelta& c = GetParam();
    // SetUp also opened the capture window, which plays no part here; the pointer turns null, so
    // TearDown can delete it again without harm.
    delete window.data();
    if (!c.con_file)
        for (const QString& f : QDir(dbase()).entryList(QDir::Files))
            QFile::remove(QDir(dbase()).filePath(f));
    QDir().mkpath(cartella_storico());
    // Plants an old file in the history folder. The temporary QFile closes at the end of the
    // statement, leaving an empty file on disk.
    QFile(cartella_storico() + "/vecchio.dbf").open(QIODevice::WriteOnly);
    // From here a floppy load only returns the case's result and reads no disk. The previous
    // loader is kept and put back at the end, so that later tests do not inherit this one.
    const CaricaFloppy prima = setCaricaFloppy([&c](const QString&) { return c.riesce; });
    QWidget accesso;
    accesso.setGeometry(100, 100, 600, 400);
    QPointer<frm_ripristino> scelta = new frm_ripristino(&accesso);
    scelta->show();
    // The owner's rectangle starts at 100,100 and measures 600 by 400, so its centre is about
    // 399,299; the tolerance of 2 absorbs integer rounding.
    EXPECT_NEAR(scelta->geometry().center().x(), accesso.frameGeometry().center().x(), 2);
    EXPECT_NEAR(scelta->geometry().center().y(), accesso.frameGeometry().center().y(), 2);
    EXPECT_TRUE(scelta->opt_storici->isChecked());
    if (!c.storico) scelta->opt_lavoro->setChecked(true);
    for (int r : c.risposte) messages.answer(r);
    scelta->Command1_Click(0);
    EXPECT_EQ(messages.texts().last(), c.ultimo);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(scelta && scelta->isVisible(), c.resta);
    if (c.storico) {
        // The history folder's earlier content is gone before the disks are read.
        EXPECT_FALSE(QFile::exists(cartella_storico() + "/vecchio.dbf"));
        // The program switches to the history folder only when the load succeeds; after a failure
        // the working folder must not point there.
        EXPECT_EQ(stato().storico_attivo, c.riesce);
        EXPECT_EQ(stato().dir_dbase == cartella_storico(), c.riesce);
    }
    // The outcome has no icon and the application's title.
    if (c.risposte.size() != 1 && c.ultimo != kSecondaDomanda) {
        EXPECT_EQ(messages.last().style, msg::OkOnly);
        EXPECT_EQ(messages.last().title, "VESTARO R7");
    }
    if (scelta && scelta->isVisible()) scelta->Command1_Click(1);
    EXPECT_FALSE(scelta && scelta->isVisible());
    setCaricaFloppy(prima);
}

// Names the cases by nome instead of by index, for example
// frm_ripristino/Ripristino.AnswersAndOutcomes/StoricoRiuscito.
INSTANTIATE_TEST_SUITE_P(frm_ripristino, Ripristino, ::testing::ValuesIn(kScelte),
                         [](const ::testing::TestParamInfo<Scelta>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
}  // namespace vestaro::test
