// The agenda's selected day and its status line, and the holiday calendar the line reads.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>

#include "agenda/calendar.h"
#include "agenda/tests/agenda_window_fixture.h"

namespace vestaro::test {
namespace {

using Giorno = AgendaWindow;

// The cases run on one open agenda, so each starts from the day the last one left. The "[festivo]"
// mark has two sources, the calendar's holiday flag and Sunday, and the feast name is shown
// whether or not the day is a holiday.
TEST_F(Giorno, TheStatusLineOfTheSelectedDay) {
    // The name is written with the holiday flag off, before the agenda opens, so the last case can
    // show a feast name without "[festivo]". That day is a Saturday, which earns no mark by
    // itself.
    data::writeCalendarDay(altro, data::calendarDayOf(altro, QDate(2026, 2, 14))->record, false,
                           "San Valentino");
    Agenda& agenda = openList();
    // The line the load writes is the selected day's, today's at the load.
    EXPECT_EQ(statusLine(), "Martedi  10  Marzo 2026  -  ");
    // The 28th of February plus one day gives the 29th in 2028, a leap year, and the 1st of March
    // in 2027. The 15th of March 2026 is a Sunday without a name, hence the two spaces before its
    // "[festivo]".
    const struct {
        QDate day;     // picked on the day panel
        bool spin_up;  // then the spin button's upper arrow
        const char* line;
    } cases[] = {
        {{2026, 1, 1}, false, "Giovedi  1  Gennaio 2026  -  Capodanno [festivo]"},
        {{2028, 2, 28}, true, "Martedi  29  Febbraio 2028  -  "},
        {{2027, 2, 28}, true, "Lunedi  1  Marzo 2027  -  "},
        {{2026, 12, 31}, true, "Venerdi  1  Gennaio 2027  -  Capodanno [festivo]"},
        {{2026, 3, 15}, false, "Domenica  15  Marzo 2026  -   [festivo]"},
        {{2026, 4, 25}, false, "Sabato  25  Aprile 2026  -  Festa della Liberazione [festivo]"},
        {{2026, 2, 14}, false, "Sabato  14  Febbraio 2026  -  San Valentino"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        pickDate(agenda.pnl_data, c.day);
        if (c.spin_up) clickOn(agenda.spn_su);
        EXPECT_EQ(statusLine(), c.line);
        // The panel and the agenda must agree on the day after a pick as well as after a spin
        // step, since the list is loaded for one and the user reads the other.
        EXPECT_EQ(agenda.pnl_data->date(), c.spin_up ? c.day.addDays(1) : c.day);
        EXPECT_EQ(agenda.giorno(), agenda.pnl_data->date());
    }
    // "Oggi", and the day the appointments list.
    appointment(kOggi, "10:00:00", "Banca");
    toolbar(agenda, "oggi");
    EXPECT_EQ(statusLine(), "Martedi  10  Marzo 2026  -  ");
    clickOn(agenda.GrdCom[2]);
    EXPECT_EQ(rows(agenda).size(), 1);
    // One step back from the 10th reaches the 9th, which has no appointment, so the list must
    // empty.
    clickOn(agenda.spn_giu);
    EXPECT_TRUE(rows(agenda).isEmpty());
    // Other areas' working dates are no concern of the agenda's day.
    stato().giorno_cor = 1;
    // If the step up started from this shared day and month, it could not land on the 10th of
    // March; from the agenda's own 9th it does.
    stato().mese_cor = 1;
    clickOn(agenda.spn_su);
    EXPECT_EQ(agenda.giorno(), kOggi);
    // The unload writes today's line again.
    pickDate(agenda.pnl_data, QDate(2026, 4, 25));
    toolbar(agenda, "esci");
    EXPECT_EQ(statusLine(), "Martedi  10  Marzo 2026  -  ");
}

class Festivita : public AgendaWindow {
protected:
    // Opens the calendar from the agenda's toolbar and runs what the user does in it.
    void inCalendar(Agenda& agenda, std::function<void(calendar&)> action) {
        // A failed ASSERT inside whenOpen leaves only its own lambda, so this flag is what shows
        // that the action really ran. The action must be queued before the toolbar click, because
        // that click does not return until the modal calendar closes.
        bool ran = false;
        whenOpen<calendar>([&](calendar& c) {
            // The modal window is the active one, with the keyboard.
            EXPECT_TRUE(showActive(&c));
            action(c);
            ran = true;
            if (c.isVisible()) c.close();
        });
        toolbar(agenda, "festivita");
        EXPECT_TRUE(ran);
    }
    // The row is scrolled into view first, since a click at the centre of a cell outside the
    // viewport would miss it.
    static void clickRow(calendar& c, int row) {
        const QModelIndex cell = c.griglia()->index(row, 1);
        c.Grid1->scrollTo(cell);
        clickOn(c.Grid1->viewport(), Qt::LeftButton, c.Grid1->visualRect(cell).center());
    }
};

TEST_F(Festivita, OpeningOnTheTwentyNinthOfFebruaryScrollsToIt) {
    // The clock is set before the agenda opens, so that its day is already the 29th. The calendar
    // has a row for each day of a leap year: 31 January rows and 28 February rows come before it,
    // which gives row 59.
    Clock::set(QDateTime(QDate(2028, 2, 29), QTime(9, 0)));
    Agenda& agenda = open();
    inCalendar(agenda, [](calendar& c) {
        EXPECT_EQ(c.windowTitle(), " Festività in Calendario");
        EXPECT_EQ(c.griglia()->rowCount(), 366);
        EXPECT_EQ(c.riga_cal, 59);
        EXPECT_EQ(c.Grid1->rowAt(0), 59) << "its row at the top";
        EXPECT_EQ(c.griglia()->data(c.griglia()->index(59, 1)).toString(), " 29 Febbraio");
    });
}

TEST_F(Festivita, MarkNameAndUnmarkADayTheStatusLineFollowsAtOnce) {
    Agenda& agenda = open();
    sounds.played.clear();
    inCalendar(agenda, [this](calendar& c) {
        EXPECT_EQ(soundNames(), QStringList{"Sound8b"});
        // Row 69 is the 10th of March: 31 + 29 + 9 rows come before it. The 29th of February keeps
        // its row in 2026 too.
        clickRow(c, 69);
        EXPECT_EQ(c.gime->text(), " 10 Marzo");
        EXPECT_TRUE(c.calreg->isVisible());
        EXPECT_FALSE(c.Cmd->isVisible()) << "the exit waits for the save";
        EXPECT_FALSE(c.Grid1->isEnabled());
        clickOn(c.ChkFestivo);
        clickOn(c.Ricorr);
        typeText("Festa del paese e della fiera");
        // The typed text has 29 characters, so the last four, "iera", are dropped.
        EXPECT_EQ(c.Ricorr->text(), "Festa del paese e della f") << "25 characters at most";
        clickOn(c.salva);
        EXPECT_FALSE(c.calreg->isVisible());
        EXPECT_TRUE(c.Cmd->isVisible());
        EXPECT_EQ(c.griglia()->data(c.griglia()->index(69, 0)).toString(), "F");
        EXPECT_EQ(c.Grid1->rowAt(0), 69);
    });
    EXPECT_EQ(soundNames().last(), "Soundcf");
    EXPECT_EQ(statusLine(), "Martedi  10  Marzo 2026  -  Festa del paese e della f [festivo]");

    inCalendar(agenda, [](calendar& c) {
        clickRow(c, 69);
        EXPECT_TRUE(c.ChkFestivo->isChecked());
        clickOn(c.ChkFestivo);
        clickOn(c.Ricorr);
        // The box opens with the stored name, which has to be selected and deleted before an empty
        // one can be saved.
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        clickOn(c.salva);
        EXPECT_EQ(c.griglia()->data(c.griglia()->index(69, 0)).toString(), "");
    });
    EXPECT_EQ(statusLine(), "Martedi  10  Marzo 2026  -  ");
    // Read through the other connection, so this checks the table and not what the window holds.
    EXPECT_EQ(data::calendarDayOf(altro, kOggi)->holiday, false);
    EXPECT_EQ(data::calendarDayOf(altro, kOggi)->feast, "");
}

TEST_F(Festivita, AFailedSaveIsSaidAndTheStripKeepsTheTyping) {
    Agenda& agenda = open();
    inCalendar(agenda, [this](calendar& c) {
        clickRow(c, 69);
        clickOn(c.Ricorr);
        typeText("Fiera");
        // The fault covers the save click alone; it is lifted before the calendar closes.
        faults.failing = true;
        clickOn(c.salva);
        faults.failing = false;
        EXPECT_TRUE(messages.last().text.startsWith("Il giorno non è stato registrato."));
        EXPECT_EQ(messages.last().style, msg::Critical);
        EXPECT_TRUE(c.calreg->isVisible());
        EXPECT_EQ(c.Ricorr->text(), "Fiera");
        // Its close box writes nothing.
    });
    EXPECT_EQ(data::calendarDayOf(altro, kOggi)->feast, "");
}

}  // namespace
}  // namespace vestaro::test
