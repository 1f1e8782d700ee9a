/*
 * Drives the maintenance window by clicks and checks what it shows, what it asks and what is left
 * in the working, backup and park folders. A run moves settled rows up to the fixed day into the
 * backup folder. From there the undo puts them back, or the exit saves them on floppy and can
 * merge them into the history. Scripted messages and disks stand in for the user, so an answer
 * that matters must be queued before the click that needs it. The parameterised test at the end
 * walks the branches of the exit.
 */
#include "maintenance/riorga.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

#include "app/date_picker.h"
#include "app/floppy.h"
#include "maintenance/messageDlg.h"
#include "maintenance/tests/manutenzione_fixture.h"
#include "tests/support/floppy_disks.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

const QString kFineRiorganizzazione =
    "La procedura di riorganizzazione del DataBase di Lavoro è stata ultimata correttamente.";

// The maintenance window over a working database with one settled ledger entry before today, the
// floppy drive a folder beside it and a box of disks.
class FinestraRiorga : public Manutenzione {
protected:
    void SetUp() override {
        Manutenzione::SetUp();
        stato().dir_floppy = root.file("drive");
        QDir().mkpath(root.file("box"));
        // The day is fixed at 2 March 2026, so a run up to today takes this row of 1 June 2025 and
        // must leave the next one, dated 20 March 2026, though it is settled too.
        aggiungi(db, "homebil",
                 {{"datareg", QDate(2025, 6, 1)}, {"importo", 100}, {"daravere", "D"}, {"fatto", "1"}});
        aggiungi(db, "homebil",
                 {{"datareg", QDate(2026, 3, 20)}, {"importo", 40}, {"daravere", "D"}, {"fatto", "1"}});
        // The connection is closed before the window exists, because the undo cannot replace a
        // table that is still open in the process. The base TearDown closes it a second time.
        db->close();
        window = new riorga;
    }
    void TearDown() override {
        // If the window has already been destroyed, the QPointer is null and the delete does
        // nothing. The progress window outlives its job, hidden, so it is deleted here too, or the
        // next test would find it with old text.
        delete window.data();
        if (messageDlg* progresso = messageDlg::caricata()) delete progresso;
        Manutenzione::TearDown();
    }

    // A click on a toolbar button, where the pointer lies over it.
    void click(const QString& key) {
        // widgetForAction() gives null for an action that is not on the toolbar. A failing ASSERT
        // leaves just this helper; the calling test goes on.
        QWidget* pulsante = window->Toolbar1->widgetForAction(window->button(key));
        ASSERT_NE(pulsante, nullptr) << key.toStdString();
        clickOn(pulsante);
    }
    // A reorganisation up to today, every question answered as Enter would, the list not printed.
    void riorganizza() {
        // One cancel is enough: the ledger alone has rows to remove, so no other phase asks for a
        // printer.
        dialogs.cancelPrint();
        click("Riorga");
        ASSERT_TRUE(messages.texts().contains(kFineRiorganizzazione))
            << messages.texts().join("\n").toStdString();
        // Clearing lets a test compare the whole list of later messages, as the undo test does
        // with its single question.
        messages.clear();
    }
    QStringList ledger(const QString& cartella) {
        return righe(cartella, "select datareg, importo from homebil");
    }

    // Becomes null by itself when the window is destroyed, which is why tests that may close it
    // check the pointer before isVisible().
    QPointer<riorga> window;
    DiskBox dischi{root.file("box"), root.file("drive")};
};

const QString kDomandaUscita = "Aggiornamento del DATABASE STORICO.\n[Si] per continuare, [No] per Annullare";
const QString kPrimoFloppy = "Prego inserire il disco floppy non protetto da scrittura";
const QString kDomandaStorico =
    "Desideri aggiungere al Database Storico i records eliminati dal Database di Lavoro\n[Si] per "
    "continuare, "
    "[No] per terminare\nIn caso di prima riorganizzazione rispondere [No]";

TEST_F(FinestraRiorga, LoadsOnTheStripWithTodayAndNoUndo) {
    EXPECT_EQ(window->windowTitle(), "Aggiorna il DATABASE Storico");
    QStringList tasti;
    for (QAction* a : window->Toolbar1->actions()) tasti << a->objectName() + "=" + a->toolTip();
    EXPECT_EQ(tasti, (QStringList{"Info=Informazioni", "Riorga=Avvio Riorganizzazione",
                                  "Restor_in=Ripristino Database", "Esci=Fine Riorganizzazione"}));
    EXPECT_FALSE(window->button("Restor_in")->isEnabled());
    EXPECT_TRUE(window->button("Riorga")->isEnabled());
    EXPECT_FALSE(window->Text1->isVisible());
    const int striscia = window->height();

    click("Info");
    EXPECT_GT(window->height(), striscia);
    EXPECT_TRUE(window->Text1->isVisible());
    EXPECT_GE(window->Text1->geometry().top(), window->SSPanel1->geometry().bottom());
    EXPECT_LE(window->Text1->geometry().bottom(), window->height());
    const QStringList righe = window->Text1->toPlainText().split('\n');
    ASSERT_EQ(righe.size(), 10);
    EXPECT_EQ(
        righe.first(),
        "La funzione di \"AVVIO RIORGANIZZAZIONE\" prevede la riorganizzazione del DataBase di Lavoro di "
        "VESTARO R7.");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(FinestraRiorga, AReorganisationAllowsOneUndoAndTheUndoOneReorganisation) {
    riorganizza();
    // One run took the row out of the working ledger and left it in the backup; the later entry
    // stayed. From here the two buttons swap: the undo is on offer and a second run is not.
    EXPECT_EQ(ledger(dbase()), QStringList{"2026-03-20|40"});
    EXPECT_EQ(ledger(backup()), QStringList{"2025-06-01|100"});
    EXPECT_FALSE(window->button("Riorga")->isEnabled());
    EXPECT_TRUE(window->button("Restor_in")->isEnabled());
    EXPECT_FALSE(window->pnl_adata->isEnabled());
    // The fixed date stays readable.
    EXPECT_EQ(window->pnl_adata->date(), QDate(2026, 3, 2));
    const QPalette colori = window->pnl_adata->palette();
    EXPECT_NE(colori.color(QPalette::Disabled, QPalette::WindowText),
              colori.color(QPalette::Disabled, QPalette::Window));

    click("Restor_in");
    EXPECT_EQ(messages.texts(),
              QStringList{
                  "Avvio della procedura di ripristino del Database iniziale di VESTARO.\nVuoi continuare?"});
    EXPECT_EQ(ledger(dbase()), (QStringList{"2025-06-01|100", "2026-03-20|40"}));
    EXPECT_TRUE(window->button("Riorga")->isEnabled());
    EXPECT_FALSE(window->button("Restor_in")->isEnabled());
    // The undo gives Riorga back but not the date field, so the user cannot pick another limit for
    // the repeated run.
    EXPECT_FALSE(window->pnl_adata->isEnabled());
}

TEST_F(FinestraRiorga, TheProgressWindowListsEachPhaseAndHidesAtTheEnd) {
    riorganizza();
    messageDlg* progresso = messageDlg::caricata();
    ASSERT_NE(progresso, nullptr);
    EXPECT_EQ(progresso->windowTitle(), "RIORGANIZZAZIONE DATABASE di VESTARO : fasi in elaborazione");
    const QStringList righe = progresso->testo().split("\r\n");
    ASSERT_GE(righe.size(), 2);
    EXPECT_EQ(righe.first(), "AGENDA : riorganizzazione SCADENZE in corso ...");
    EXPECT_TRUE(righe.last().isEmpty());  // each line ends in CR LF
    // Splitting a text that ends in CR LF yields one empty piece at the end, so two phase lines
    // would give three pieces. The loop stops before that last piece.
    for (qsizetype i = 0; i + 1 < righe.size(); ++i) EXPECT_TRUE(righe[i].endsWith("in corso ...")) << i;
    EXPECT_EQ(progresso->Message->toPlainText().split('\n').size(), righe.size());
    EXPECT_FALSE(progresso->isVisible());
    EXPECT_TRUE(progresso->ClCmd->isHidden());

    // The next job rewrites the text from its first line, in the same window.
    finestra_avanzamento({}).inizio("Secondo", "Prima riga");
    EXPECT_EQ(messageDlg::caricata(), progresso);
    EXPECT_EQ(progresso->testo(), "Prima riga\r\n");
    EXPECT_TRUE(progresso->isVisible());
}

TEST_F(FinestraRiorga, ClicksAndTheCloseBoxWaitForTheRunningJob) {
    QStringList durante;
    {
        DiskScript copione;
        copione.expect(
            "Avvio della riorganizzazione del Database di Lavoro.\nVuoi continuare?",
            [&] {
                // Runs while the first question is open. Both requests must be held back, so
                // nothing new has been asked when the texts are copied here.
                click("Esci");
                window->close();
                durante = copione.texts();
            },
            msg::Yes);
        // The held-back Esci asks this once the run is over. The answer No leaves the window open,
        // so it is the held-back close() that takes it away.
        copione.expect(kDomandaUscita, {}, msg::No);
        dialogs.cancelPrint();
        click("Riorga");
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(copione.texts().last(), kFineRiorganizzazione);
        // What was asked meanwhile runs once the job has ended, in order.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(copione.texts().last(), kDomandaUscita);
    }
    EXPECT_TRUE(durante.isEmpty());
    EXPECT_FALSE(window && window->isVisible());
    // The close box skips the exit: the work folders stay.
    EXPECT_TRUE(QDir(backup()).exists());
    EXPECT_TRUE(QDir(park()).exists());
}

TEST_F(FinestraRiorga, ABackupLeftByAnEarlierWindowIsNeverOverwritten) {
    QDir().mkpath(backup());
    QFile lasciato(QDir(backup()).filePath("homebil.dbf"));
    ASSERT_TRUE(lasciato.open(QIODevice::WriteOnly));
    lasciato.write("removed rows");
    lasciato.close();

    click("Riorga");
    EXPECT_EQ(messages.texts(),
              QStringList{"La cartella BACKUP contiene ancora i records eliminati da una riorganizzazione "
                          "precedente, non ancora salvati su floppy.\nPer salvarli e aggiungerli al Database "
                          "Storico terminarla con [Esci] prima di avviare una nuova riorganizzazione."});
    EXPECT_EQ(leggi(QDir(backup()).filePath("homebil.dbf")), "removed rows");
    EXPECT_EQ(ledger(dbase()).size(), 2);
    EXPECT_TRUE(window->button("Riorga")->isEnabled());
}

// The exit after a reorganisation: how the user answers, and what is left.
struct Uscita {
    const char* nome;
    bool storia_su_floppy;  // disk 2 holds last year's history series
    // Queues the expected questions and answers before Esci is clicked; the disks go in later,
    // through the actions tied to those questions.
    std::function<void(DiskScript&, DiskBox&, const QString& backup)> risposte;
    bool aperta;        // the window stays, for another "Esci"
    bool backup_resta;  // the backup folder is kept
    QString ultimo;     // the last message
};

// GoogleTest finds this through the namespace of the type and prints the case name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const Uscita& u, std::ostream* os) { *os << u.nome; }

class UscitaRiorga : public FinestraRiorga, public ::testing::WithParamInterface<Uscita> {};

// The questions asked while the history is read back. Disk 2 and the date 10/01/25 match the
// series that the test saves with QDate(2025, 1, 10), so the two must change together.
void caricamento(DiskScript& d, DiskBox& dischi) {
    d.expect("Preparare il primo disco floppy contenente l'ultimo DATABASE STORICO salvato",
             [&dischi] { dischi.insert(2); });
    d.expect("Inserire il primo disco floppy nel drive");
    d.expect(
        "Il disco floppy inserito contiene il DataBase del salvataggio\neseguito in data: 10/01/25\nVuoi "
        "proseguire ?",
        {}, msg::Yes);
}

// Initialisers in one source file run from top to bottom, so the message strings copied into these
// cases must stay defined above the table.
const Uscita kUscite[] = {
    {"No", false, [](DiskScript& d, DiskBox&, const QString&) { d.expect(kDomandaUscita, {}, msg::No); },
     true, true, kDomandaUscita},
    {"FloppyCancelled", false,
     [](DiskScript& d, DiskBox&, const QString&) {
         d.expect(kDomandaUscita, {}, msg::Yes);
         d.expect(kPrimoFloppy);
         // No disk is ever put in, so the removed rows have not been saved: the backup folder is
         // kept and the window stays for another try.
         d.declineTheRest();
     },
     true, true,
     "Il salvataggio su floppy dei records eliminati non è stato completato.\nLa cartella BACKUP con i "
     "records "
     "eliminati è stata conservata.\nSi consiglia di ripetere la procedura di uscita da RIORGANIZZAZIONE "
     "DATABASE"},
    {"NoMerge", false,
     [](DiskScript& d, DiskBox& dischi, const QString&) {
         d.expect(kDomandaUscita, {}, msg::Yes);
         d.expect(kPrimoFloppy, [&dischi] { dischi.insert(1); });
         d.expect(kDomandaStorico, {}, msg::No);
     },
     false, false, kDomandaStorico},
    {"LoadFailed", false,
     [](DiskScript& d, DiskBox& dischi, const QString&) {
         d.expect(kDomandaUscita, {}, msg::Yes);
         d.expect(kPrimoFloppy, [&dischi] { dischi.insert(1); });
         d.expect(kDomandaStorico, {}, msg::Yes);
         // Loading the history fails, but the floppy save to disk 1 came first, so the window
         // closes and the backup folder goes all the same.
         d.declineTheRest();
     },
     false, false,
     "Non è stato possibile caricare il Database Storico.\nLa procedura di RIORGANIZZAZIONE viene "
     "terminata."},
    {"GeneralFilesFailed", true,
     [](DiskScript& d, DiskBox& dischi, const QString& backup) {
         d.expect(kDomandaUscita, {}, msg::Yes);
         d.expect(kPrimoFloppy, [&dischi] { dischi.insert(1); });
         // The path is captured by value because this action runs at the click on Esci, after the
         // temporary string passed to risposte() is gone. Deb.dbf is deleted once the floppy save
         // is done, so it is the later copy of the general files that fails.
         d.expect(
             kDomandaStorico, [backup] { QFile::remove(QDir(backup).filePath("Deb.dbf")); }, msg::Yes);
         caricamento(d, dischi);
         d.expect(
             "La copia dei Files Generali non è andata a buon fine.\n[Si] per Proseguire, [No] per Annullare",
             {}, msg::No);
     },
     true, true, "Si consiglia di ripetere la procedura di uscita da RIORGANIZZAZIONE DATABASE"},
    {"Merged",
     true,
     [](DiskScript& d, DiskBox& dischi, const QString&) {
         d.expect(kDomandaUscita, {}, msg::Yes);
         d.expect(kPrimoFloppy, [&dischi] { dischi.insert(1); });
         d.expect(kDomandaStorico, {}, msg::Yes);
         caricamento(d, dischi);
         d.expect(kPrimoFloppy + " per l'archivio storico", [&dischi] { dischi.insert(3); });
     },
     false,
     false,
     {}},
};

TEST_P(UscitaRiorga, AnswersAndOutcomes) {
    const Uscita& u = GetParam();
    if (u.storia_su_floppy) {
        const QString vecchia = root.file("vecchia");
        crea_tabelle(vecchia);
        const auto h = dbase::Connection::open(vecchia);
        aggiungi(h, "homebil", {{"datareg", QDate(2020, 1, 1)}, {"importo", 7}, {"fatto", "1"}});
        h->close();
        DiskScript d;
        d.expect(kPrimoFloppy, [this] { dischi.insert(2); });
        ASSERT_TRUE(salva_floppy(vecchia, cartelle_floppy(), QDate(2025, 1, 10)).completo);
    }
    riorganizza();
    {
        DiskScript d;
        u.risposte(d, dischi, backup());
        click("Esci");
        if (!u.ultimo.isEmpty()) EXPECT_EQ(d.texts().last(), u.ultimo);
        // An answer left over means the exit stopped earlier than the case says, even if the last
        // message matches.
        EXPECT_EQ(d.pending(), 0) << d.texts().join("\n---\n").toStdString();
    }
    EXPECT_EQ(window && window->isVisible(), u.aperta);
    EXPECT_EQ(QDir(backup()).exists(), u.backup_resta);
    // Cases are told apart by name here and below, so renaming one means changing these
    // comparisons as well.
    if (u.aperta && u.backup_resta && QString(u.nome) != "No") {
        // Only "Esci" again: no new reorganisation over the kept folder, no undo.
        EXPECT_FALSE(window->button("Riorga")->isEnabled());
        EXPECT_FALSE(window->button("Restor_in")->isEnabled());
    }
    if (QString(u.nome) == "Merged") {
        // The merged history, saved as a new series, holds last year's rows and this run's.
        EXPECT_EQ(ledger(dischi.disk(3)), (QStringList{"2020-01-01|7", "2025-06-01|100"}));
        EXPECT_EQ(ledger(dischi.disk(1)), QStringList{"2025-06-01|100"});
    }
}

INSTANTIATE_TEST_SUITE_P(Riorga, UscitaRiorga, ::testing::ValuesIn(kUscite),
                         [](const ::testing::TestParamInfo<Uscita>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // and no two cases may share one.
                             return std::string(info.param.nome);
                         });

}  // namespace
}  // namespace vestaro::test
