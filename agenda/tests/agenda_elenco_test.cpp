// The agenda window's lists driven as a user drives them: the filters, the sort, the day, clicks and
// keys on the grid, the events dialog.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "agenda/Eventi.h"
#include "agenda/tests/agenda_window_fixture.h"

namespace vestaro::test {
namespace {

const QDate kIeri = QDate(2026, 3, 9);
const QDate kDomani = QDate(2026, 3, 11);

class Elenco : public AgendaWindow {
protected:
    // The events dialog of the header's filter button, an option chosen, confirmed.
    void filtro(Agenda& agenda, int option) {
        clickOn(agenda.GrdCom[0]);
        Eventi* dialog = agenda.eventi();
        ASSERT_NE(dialog, nullptr);
        clickOn(dialog->Opt[size_t(option)]);
        clickOn(dialog->OkSel);
        QCoreApplication::processEvents();
    }
    static QStringList texts(const Agenda& agenda, int column) {
        QStringList out;
        for (int r = 0; r < agenda.griglia()->elencate(); ++r) out << agenda.griglia()->cella(r, column);
        return out;
    }
};

TEST_F(Elenco, TheThreeFiltersAsTheDayMoves) {
    deadline(kIeri, "avvenuta ieri", true);
    deadline(kDomani, "avvenuta domani", true);
    deadline(kIeri, "attesa ieri");
    deadline(kDomani.addDays(1), "attesa dopodomani");
    Agenda& agenda = openList();
    // The window loads with the expected ones, newest first.
    EXPECT_EQ(texts(agenda, 2), (QStringList{"attesa dopodomani", "attesa ieri"}));
    EXPECT_EQ(agenda.GrdCom[2]->text(), "Scadenze");

    filtro(agenda, kTuttiGliEventi);
    EXPECT_EQ(agenda.filtro_sca, kTuttiGliEventi);
    // A happened deadline of yesterday is not listed today...
    EXPECT_EQ(rows(agenda), (QStringList{"|12/03/2026|attesa dopodomani", kX + "|11/03/2026|avvenuta domani",
                                         "|09/03/2026|attesa ieri"}));
    // ...and is, with its mark, once the day moves back to yesterday.
    clickOn(agenda.spn_giu);
    EXPECT_EQ(agenda.pnl_data->text(), "09-mar-2026");
    EXPECT_EQ(texts(agenda, 2),
              (QStringList{"attesa dopodomani", "avvenuta domani", "avvenuta ieri", "attesa ieri"}));

    filtro(agenda, kEventiAvvenuti);
    EXPECT_EQ(texts(agenda, 2), (QStringList{"avvenuta domani", "avvenuta ieri"}));
    toolbar(agenda, "oggi");
    EXPECT_EQ(texts(agenda, 2), QStringList{"avvenuta domani"});

    // The events dialog waits on nothing but its own closing: the main window's start-up flag stays.
    EXPECT_EQ(stato().segnale, 1);
}

TEST_F(Elenco, TheSortToggleReversesTheDeadlinesAndTheAppointments) {
    deadline(kIeri, "prima");
    deadline(kDomani, "seconda");
    appointment(kOggi, "09:00:00", "Banca");
    appointment(kOggi, "17:30:00", "Posta");
    Agenda& agenda = openList();
    EXPECT_EQ(texts(agenda, 2), (QStringList{"seconda", "prima"}));
    clickOn(agenda.GrdCom[1]);
    EXPECT_EQ(texts(agenda, 2), (QStringList{"prima", "seconda"}));
    clickOn(agenda.GrdCom[2]);
    EXPECT_EQ(agenda.GrdCom[2]->text(), "Appuntamenti di Oggi");
    EXPECT_EQ(agenda.GrdCom[1]->text(), "Ora");
    EXPECT_EQ(agenda.menuItem("OpenApp")->text(), "&Scadenze in Agenda");
    EXPECT_EQ(texts(agenda, 3), (QStringList{"Banca", "Posta"})) << "the sort holds for both lists";
    clickOn(agenda.GrdCom[1]);
    EXPECT_EQ(texts(agenda, 1), (QStringList{"17:30", "09:00"}));
}

TEST_F(Elenco, TheGridHoldsAThousandDeadlinesAndFiveHundredAppointmentsOfTheDay) {
    {
        const auto table = dbase::DbfTable::open(dbase.file(QLatin1String(data::kAgesca3File)));
        for (int i = 0; i < 1005; ++i)
            table->append({kOggi.addDays(i), QStringLiteral("s%1").arg(i), {}, "0"});
        table->flush();
        const auto meetings = dbase::DbfTable::open(dbase.file(QLatin1String(data::kAgeappFile)));
        for (int i = 0; i < 505; ++i)
            meetings->append(
                {kOggi, QTime(0, 0).addSecs(i * 60).toString("hh:mm:ss"), "Banca", {}, {}, {}, {}, {}, "0"});
        meetings->flush();
    }
    Agenda& agenda = openList();
    EXPECT_EQ(agenda.griglia()->elencate(), 1000);
    EXPECT_EQ(agenda.griglia()->cella(0, 2), "s1004");
    // The last row the grid holds opens its own deadline.
    clickCell(agenda, 999, 1);
    ASSERT_TRUE(agenda.registra()->isVisible());
    EXPECT_EQ(agenda.registra()->ScadTxt->text(), "s5");
    clickOn(agenda.registra()->Ok[Registra::kEsci]);

    clickOn(agenda.GrdCom[2]);
    EXPECT_EQ(agenda.griglia()->elencate(), 500);
    EXPECT_EQ(agenda.griglia()->rowCount(), 500);
}

TEST_F(Elenco, ClicksAndArrowKeysOnADeadlineList) {
    deadline(kDomani, "luce", false, "bolletta della luce");
    deadline(kOggi, "gas", false, "bolletta del gas");
    Agenda& agenda = openList();
    // The first row's note after the load, read-only.
    EXPECT_EQ(agenda.Note->toPlainText(), "bolletta della luce");
    EXPECT_TRUE(agenda.Note->isReadOnly());

    // The text shows the note and opens nothing.
    clickCell(agenda, 1, 2);
    EXPECT_EQ(agenda.Note->toPlainText(), "bolletta del gas");
    EXPECT_FALSE(agenda.registra()->isVisible());
    // The keys go where the focus is: the grid after the click.
    press(Qt::Key_Up);
    EXPECT_EQ(agenda.Note->toPlainText(), "bolletta della luce");
    EXPECT_EQ(agenda.riga_cur, 0);
    press(Qt::Key_Up);
    EXPECT_EQ(agenda.Note->toPlainText(), "bolletta della luce") << "nothing above the first row";
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(agenda.Note->toPlainText(), "") << "no deadline below the last one";
    EXPECT_EQ(agenda.riga_cur, 0);

    // An empty cell: a new entry from the date column, nothing from another.
    clickCell(agenda, 5, 2);
    EXPECT_FALSE(agenda.registra()->isVisible());
    clickCell(agenda, 5, 1);
    ASSERT_TRUE(agenda.registra()->isVisible());
    EXPECT_EQ(agenda.registra()->modo(), 1);

    // The date opens the deadline with its note, for modification.
    clickCell(agenda, 1, 1);
    EXPECT_EQ(agenda.registra()->modo(), 1) << "a filled cell leaves an open panel as it is";
    clickOn(agenda.registra()->Ok[Registra::kEsci]);
    clickCell(agenda, 1, 1);
    ASSERT_TRUE(agenda.registra()->isVisible());
    EXPECT_EQ(agenda.registra()->modo(), 2);
    EXPECT_EQ(agenda.registra()->ScadTxt->text(), "gas");
    EXPECT_EQ(agenda.Note->toPlainText(), "bolletta del gas");
    EXPECT_FALSE(agenda.Note->isReadOnly());
    EXPECT_FALSE(agenda.GrdCom[0]->isEnabled());
    // With the panel open the keys leave the notes box to the typing.
    clickOn(agenda.Note);
    typeText(" da pagare");
    clickCell(agenda, 0, 2);
    press(Qt::Key_Down);
    EXPECT_EQ(agenda.Note->toPlainText(), "bolletta del gas da pagare");
    EXPECT_EQ(agenda.registra()->ScadTxt->text(), "gas");
}

TEST_F(Elenco, ANoteThatCannotBeReadIsToldRatherThanShownEmpty) {
    // Regression: the failed read left the box empty, as for a deadline without a note.
    deadline(kDomani, "luce", false, "bolletta della luce");
    deadline(kOggi, "gas", false, "bolletta del gas");
    Agenda& agenda = openList();
    ASSERT_EQ(agenda.Note->toPlainText(), "bolletta della luce");
    tabelle().db_agesca3->close();
    ASSERT_TRUE(QFile::remove(dbase.file(data::kAgesca3File)));
    ASSERT_TRUE(QDir().mkdir(dbase.file(data::kAgesca3File)));
    apri_connessione(tabelle().db_agesca3);
    const size_t before = messages.shown().size();
    clickCell(agenda, 1, 2);
    EXPECT_EQ(agenda.Note->toPlainText(), "");
    ASSERT_EQ(messages.shown().size(), before + 1);
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_TRUE(messages.last().text.contains("agesca3", Qt::CaseInsensitive))
        << messages.last().text.toStdString();
}

TEST_F(Elenco, TheAppointmentColumnsShowTheirMemos) {
    appointment(kOggi, "10:00:00", "Banca", "Rossi", "mutuo", false, "i documenti", "via Roma 1",
                "direttore");
    Agenda& agenda = openList();
    clickOn(agenda.GrdCom[2]);
    EXPECT_EQ(agenda.Note->toPlainText(), "via Roma 1") << "the address after the load";
    EXPECT_EQ(agenda.GrdCom[3]->text(), "-  Indirizzo  -");
    const struct {
        int column;
        const char* caption;
        const char* memo;
    } cases[] = {{2, "- Argomento dell'incontro -", "i documenti"},
                 {4, "- Informazioni -", "direttore"},
                 {3, "-  Indirizzo  -", "via Roma 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        clickCell(agenda, 0, c.column);
        EXPECT_EQ(agenda.GrdCom[3]->text(), c.caption);
        EXPECT_EQ(agenda.Note->toPlainText(), c.memo);
        EXPECT_FALSE(agenda.incontro()->isVisible());
    }
    // The arrows walk the text columns' memos.
    press(Qt::Key_Right);
    EXPECT_EQ(agenda.Note->toPlainText(), "direttore");
    press(Qt::Key_Left);
    EXPECT_EQ(agenda.Note->toPlainText(), "via Roma 1");
    // The time opens the appointment with its address.
    clickCell(agenda, 0, 1);
    ASSERT_TRUE(agenda.incontro()->isVisible());
    EXPECT_EQ(agenda.incontro()->modo(), 2);
    EXPECT_EQ(agenda.incontro()->Testo_cmb[0]->currentText(), "Banca");
    EXPECT_EQ(agenda.Note->toPlainText(), "via Roma 1");
}

// The ledger writes a deadline that sorts before the listed ones while the agenda shows them: a click
// on a row opens the deadline that row showed, and its Conferma writes that one.
TEST_F(Elenco, ADeadlineTheLedgerWritesMeanwhileLeavesTheClickedRowItsOwn) {
    deadline(kOggi, "affitto");
    const data::AgendaRecord bollo = deadline(kIeri, "bollo auto");
    Agenda& agenda = openList();
    ASSERT_EQ(agenda.griglia()->cella(1, 2), "bollo auto");
    deadline(kDomani, "Spesa Lit. 100.000");

    clickCell(agenda, 1, 1);
    ASSERT_EQ(agenda.registra()->record(), bollo);
    EXPECT_EQ(agenda.registra()->ScadTxt->text(), "bollo auto");
    // Rows read again: the new deadline shows on top, the panel keeps its deadline.
    EXPECT_EQ(agenda.griglia()->cella(0, 2), "Spesa Lit. 100.000");
    clickOn(agenda.registra()->ChkEvent);
    clickOn(agenda.registra()->Ok[Registra::kConferma]);
    EXPECT_EQ(deadlineOf(bollo)->happened, true);
    EXPECT_EQ(deadlines().filter("|1").size(), 1) << "only the clicked deadline changed";

    // "Modifica" on a row after another writer's deadline: the row's own record too (the happened
    // deadline has left the list of the expected ones).
    clickOn(agenda.registra()->Ok[Registra::kEsci]);
    clickCell(agenda, 1, 2);
    ASSERT_EQ(agenda.griglia()->cella(1, 2), "affitto");
    const data::AgendaRecord shown = *agenda.record_riga(1);
    deadline(kDomani.addDays(3), "altra");
    clickOn(agenda.Open_cmd[1]);
    EXPECT_EQ(agenda.registra()->record(), shown);
}

TEST_F(Elenco, TheEventsDialogEndsWithItsWindowAndNothingRunsAfter) {
    deadline(kIeri, "avvenuta", true);
    Agenda& agenda = openList();
    clickOn(agenda.GrdCom[0]);
    const QPointer<Eventi> dialog = agenda.eventi();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->Opt[kEventiAttesi]->isChecked());
    // The window stays usable while the dialog is open.
    clickOn(agenda.GrdCom[1]);
    EXPECT_TRUE(agenda.ordine_asc);
    toolbar(agenda, "esci");
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finestra_area(kAgenda), nullptr);
    EXPECT_FALSE(dialog);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(stato().segnale, 1);
}

// The events dialog's close box stores its option as its confirm bar does.
TEST_F(Elenco, TheEventsDialogsCloseBoxStoresItsOption) {
    deadline(kIeri, "avvenuta", true);
    deadline(kIeri, "attesa");
    Agenda& agenda = openList();
    clickOn(agenda.GrdCom[0]);
    clickOn(agenda.eventi()->Opt[kEventiAvvenuti]);
    agenda.eventi()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(agenda.filtro_sca, kEventiAvvenuti);
    EXPECT_TRUE(rows(agenda).isEmpty()) << "nothing happened on or after today";
    EXPECT_EQ(agenda.griglia()->rowCount(), 1000) << "an empty list keeps the grid's rows";
}

}  // namespace
}  // namespace vestaro::test
