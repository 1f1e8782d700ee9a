/*
 * Runs a reorganisation and its undo on a copied working database while the ledger, bank and
 * budget windows stay open behind it. One test calls the maintenance functions directly, in the
 * order they need: connections closed, work copies made, run, undo, folders deleted. The other
 * clicks the buttons of the maintenance window and leaves that order to it. Both start from the
 * same three rows, so a run leaves one carried-forward bank row and the undo brings the removed
 * ones back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QToolBar>

#include "app/finestre_frame.h"
#include "app/table_handles.h"
#include "data/flows_records.h"
#include "data/ledger_records.h"
#include "maintenance/cartelle_lavoro.h"
#include "maintenance/manutenzione.h"
#include "maintenance/riorga.h"
#include "maintenance/riorganizzazione.h"
#include "maintenance/tests/manutenzione_fixture.h"
#include "tests/support/frame_areas.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// The main window on a working database of its own, copied from the shared installation, with the
// ledger, the money flows and the budget open behind the maintenance.
class FinestreAperte : public Frame {
protected:
    void configure() override {
        SharedState& s = stato();
        s.dir_dbase = root.file("dbase");
        s.dir_park = root.file("park");
        s.dir_backup = root.file("backup");
        QDir().mkpath(s.dir_dbase);
        const QDir origine(installation() + "/dbase");
        // Plain files directly in the folder are copied, no subfolders. The tests write to these
        // copies, so the shared installation keeps its own rows.
        for (const QString& f : origine.entryList(QDir::Files))
            QFile::copy(origine.filePath(f), QDir(s.dir_dbase).filePath(f));
    }
    // A settled ledger entry, a cash and a bank movement before mid-2025; then the three windows open.
    bool apri_con_righe() {
        {
            // The inner block closes this connection before a window opens, so the rows are
            // already in the files when the areas load them.
            const auto db = dbase::Connection::open(stato().dir_dbase);
            data::addJournalEntry(db, {QDate(2025, 1, 10), 100, false, "Casa", "Luce", true, 0, {}});
            data::addCashMovement(db, {0, QDate(2025, 1, 11), "Spesa", false, 20, false});
            data::addAccountMovement(
                db, {"C1", QDate(2025, 1, 12), QDate(2025, 1, 12), "Bonifico", 300, true, {}, {}, false});
            db->close();
        }
        apri_bilancio();
        apri_banca();
        apri_budget();
        return openAreas() == QStringList{"budget", "Home", "assegni"};
    }
};

TEST_F(FinestreAperte, AReorganisationAndItsUndoRunWithTheAreaWindowsOpenBehindThem) {
    ASSERT_TRUE(apri_con_righe());

    // What the maintenance does before it touches the files: every shared connection closed.
    chiudi_db();
    ASSERT_TRUE(back_park());
    ScriptedDialogs dialogs;
    // Three cancels for three lists: the ledger, cash and bank phases each remove one row, while
    // the two agenda phases find nothing and ask for no printer. Their notices of an empty phase
    // go to the callback below, which drops them.
    for (int i = 0; i < 3; ++i) dialogs.cancelPrint();
    Avanzamento muto;
    muto.avviso = [](const Avviso&) {};
    const EsitoRiorganizzazione esito = rio_start(QDate(2025, 6, 30), muto);
    ASSERT_TRUE(esito.completa) << esito.avviso.righe.join("\n").toStdString();
    EXPECT_EQ(esito.eliminate, (std::array<int, kFasi>{0, 0, 1, 1, 1}));
    // The 300 comes from the removed Bonifico: its row is gone and a new one carries the amount
    // on, so the account still adds up.
    EXPECT_EQ(righe(stato().dir_dbase, "select causale, importo from t96mov"),
              QStringList{"ripresa saldo precedente|300"});

    const EsitoRipristino annullata = ripristina();
    ASSERT_TRUE(annullata.riuscito) << annullata.motivo.toStdString();
    EXPECT_EQ(righe(stato().dir_dbase, "select causale from t96mov"), QStringList{"Bonifico"});
    EXPECT_TRUE(del_park());
    EXPECT_TRUE(del_back());
}

TEST_F(FinestreAperte, TheWindowReorganisesAndUndoesWithTheAreaWindowsOpenBehindIt) {
    ASSERT_TRUE(apri_con_righe());

    registra_manutenzione();
    auto* finestra = qobject_cast<riorga*>(apri_finestra_frame("riorga"));
    ASSERT_NE(finestra, nullptr);
    ScriptedDialogs dialogs;
    for (int i = 0; i < 3; ++i) dialogs.cancelPrint();
    const auto premi = [finestra](const char* key) {
        clickOn(finestra->Toolbar1->widgetForAction(finestra->button(key)));
    };
    premi("Riorga");
    EXPECT_TRUE(messages.texts().contains(
        "La procedura di riorganizzazione del DataBase di Lavoro è stata ultimata correttamente."))
        << messages.texts().join("\n").toStdString();
    EXPECT_EQ(righe(stato().dir_dbase, "select causale, importo from t96mov"),
              QStringList{"ripresa saldo precedente|300"});
    // The ledger gets no carried-forward row, unlike the bank, so removing its one entry leaves
    // the table empty.
    EXPECT_EQ(righe(stato().dir_dbase, "select count(*) from homebil"), QStringList{"0"});
    EXPECT_EQ(openAreas(), (QStringList{"budget", "Home", "assegni"}));

    premi("Restor_in");
    EXPECT_EQ(righe(stato().dir_dbase, "select causale from t96mov"), QStringList{"Bonifico"});
    EXPECT_EQ(righe(stato().dir_dbase, "select count(*) from homebil"), QStringList{"1"});
    finestra->close();
}

}  // namespace
}  // namespace vestaro::test
