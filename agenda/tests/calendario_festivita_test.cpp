/*
 * Checks the grid of the holiday calendar against its table: which row a date falls on, what
 * saving a day changes, and what happens on failure or without rows. loadcal() fills the model
 * from the table and salva() writes one row and updates the grid, while the status line reads the
 * same table through a separate result that is already open. Changes made directly in the table
 * reach the grid only after another loadcal().
 */
#include "agenda/calendario_festivita.h"

#include <gtest/gtest.h>

#include "agenda/tests/agenda_fixture.h"
#include "app/dates.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dynaset.h"
#include "tests/support/failing_writes.h"

namespace vestaro {
namespace {

// The delivered calendar, with the main window's own result on it that the status line reads; its
// file fails its writes while writes.failing.
class Calendario : public test::AgendaTables {
protected:
    // The base opens the tables, so it must run before the status line's result and the grid are
    // loaded from them.
    void SetUp() override {
        AgendaTables::SetUp();
        tabelle().rs_callday = dbase::Dynaset::open(tabelle().db_callday, QStringLiteral("callday"));
        modello.loadcal(tabelle().db_callday);
    }
    QString cella(int riga, int colonna) const {
        return modello.data(modello.index(riga, colonna)).toString();
    }

    // Built before SetUp opens the calendar, and without effect until a test sets failing.
    test::WriteFault writes{QLatin1String(data::kCalldayFile)};
    ModelloCalendario modello;
};

TEST_F(Calendario, TheGridHoldsTheYearsDaysInOrderAndTodaysRowIsFound) {
    ASSERT_EQ(modello.rowCount(), 366);
    EXPECT_EQ(modello.columnCount(), 3);
    EXPECT_EQ(cella(0, 0), QStringLiteral("F"));
    EXPECT_EQ(cella(0, 1), QStringLiteral(" 1 Gennaio"));
    EXPECT_EQ(cella(1, 0), QString());
    EXPECT_EQ(cella(365, 1), QStringLiteral(" 31 Dicembre"));
    // Rows follow a leap year whatever the year asked for. 29 February is 31 + 28 = 59 counting
    // from 0, and 1 March is row 60 even in 2025, which has no 29 February.
    const struct {
        QDate oggi;
        int riga;
    } cases[] = {{QDate(2024, 1, 1), 0},
                 {QDate(2024, 2, 29), 59},
                 {QDate(2025, 3, 1), 60},
                 {QDate(2026, 12, 31), 365}};
    for (const auto& c : cases)
        EXPECT_EQ(modello.rigastart(c.oggi), c.riga) << c.oggi.toString().toStdString();
    EXPECT_EQ(modello.rigasel(400), 0) << "past the rows: the first";
    EXPECT_EQ(modello.giorno(59)->key, QStringLiteral(" 29 Febbraio"));
    // The role may combine several alignment flags, so only the horizontal one is masked out and
    // compared.
    EXPECT_EQ(
        Qt::Alignment(modello.data(modello.index(0, 0), Qt::TextAlignmentRole).toInt()) & Qt::AlignHCenter,
        Qt::AlignHCenter);
}

// The status line is read after each save without reopening its result. Mark and name are
// independent: removing the mark keeps the name, and clearing the name leaves the separator at the
// end of the line.
TEST_F(Calendario, MarkUnmarkAndNameADayTheStatusLineFollowsAtOnce) {
    const QDate bisestile(2024, 2, 29);
    ASSERT_TRUE(modello.salva(tabelle().db_callday, 59, true, QStringLiteral("Giorno bisestile")));
    EXPECT_EQ(cella(59, 0), QStringLiteral("F"));
    EXPECT_EQ(cella(59, 2), QStringLiteral("Giorno bisestile"));
    EXPECT_EQ(riga_data_stato(bisestile),
              QStringLiteral("Giovedi  29  Febbraio 2024  -  Giorno bisestile [festivo]"));

    ASSERT_TRUE(modello.salva(tabelle().db_callday, 59, false, QStringLiteral("Giorno bisestile")));
    EXPECT_EQ(cella(59, 0), QString());
    EXPECT_EQ(riga_data_stato(bisestile), QStringLiteral("Giovedi  29  Febbraio 2024  -  Giorno bisestile"))
        << "a feast without a mark";

    ASSERT_TRUE(modello.salva(tabelle().db_callday, 59, false, QString()));
    EXPECT_EQ(cella(59, 2), QString());
    EXPECT_EQ(riga_data_stato(bisestile), QStringLiteral("Giovedi  29  Febbraio 2024  -  "));
    EXPECT_EQ(modello.giorno(59)->key, QStringLiteral(" 29 Febbraio")) << "the key is never written";
    EXPECT_EQ(modello.rowCount(), 366);
}

TEST_F(Calendario, AFailedSaveThrowsAndLeavesTheDayAsItWas) {
    // Writes still work at this point, so it is the 26-character name that is refused; the short
    // name below fails through the write fault.
    EXPECT_THROW(modello.salva(tabelle().db_callday, 1, true, QString(26, QLatin1Char('f'))), dbase::DbError);
    writes.failing = true;
    EXPECT_THROW(modello.salva(tabelle().db_callday, 1, true, QStringLiteral("San Basilio")), dbase::DbError);
    writes.failing = false;
    // The grid is checked before the reload and again after it: first the model must not have
    // taken the change, then the table must not hold it.
    EXPECT_EQ(cella(1, 0), QString());
    modello.loadcal(tabelle().db_callday);
    EXPECT_EQ(cella(1, 0), QString());
    EXPECT_EQ(cella(1, 2), QString());
}

// Without rows the lookups find nothing, even for 1 January, which is row 0 in a full calendar.
// Saving a row that does not exist returns false and does not throw.
TEST_F(Calendario, AnEmptyTableGivesAnEmptyGrid) {
    ASSERT_EQ(tabelle().db_callday->execute(QStringLiteral("delete from callday")), 366);
    modello.loadcal(tabelle().db_callday);
    EXPECT_EQ(modello.rowCount(), 0);
    EXPECT_FALSE(modello.rigastart(QDate(2026, 1, 1)));
    EXPECT_FALSE(modello.giorno(0));
    EXPECT_FALSE(modello.salva(tabelle().db_callday, 0, true, QString()));
}

}  // namespace
}  // namespace vestaro
