#include "app/dates.h"

#include <gtest/gtest.h>

#include <QDir>

#include "app/shared_state.h"
#include "app/table_handles.h"
#include "data/agenda_tables.h"
#include "data/flows_tables.h"
#include "platform/dbase/dbf_table.h"
#include "platform/runtime/clock.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

TEST(HolidayKey, DayAsStrWritesItAndTheMonthName) {
    EXPECT_EQ(chiave_festivo(QDate(2026, 1, 5)), " 5 Gennaio");
    EXPECT_EQ(chiave_festivo(QDate(2026, 12, 25)), " 25 Dicembre");
    EXPECT_EQ(chiave_festivo(QDate(2024, 2, 29)), " 29 Febbraio");
}

// A holiday table with marked holidays (a Saturday's among them) and unmarked anniversaries (the
// 29th of February's too), and a movements table.
class Holidays : public ::testing::Test {
protected:
    void SetUp() override {
        azzera_stato();
        const QString folder = temp.path();
        dbase::DbfTable::create(temp.file(data::kCalldayFile), data::calldayFields());
        auto days = dbase::DbfTable::open(temp.file(data::kCalldayFile));
        days->append({" 1 Gennaio", "Y", "Capodanno"});
        days->append({" 5 Gennaio", {}, "San Telesforo"});
        days->append({" 6 Gennaio", "Y", "Epifania"});
        days->append({" 28 Febbraio", {}, {}});
        days->append({" 29 Febbraio", {}, "Giorno bisestile"});
        days->append({" 1 Marzo", {}, {}});
        days->append({" 25 Aprile", "Y", "Liberazione"});
        days->flush();
        dbase::DbfTable::create(temp.file(data::kT96movFile), data::t96movFields());
        days.reset();
        tabelle().db_callday = dbase::Connection::open(folder);
        tabelle().rs_callday = dbase::Dynaset::open(tabelle().db_callday, "callday");
    }
    void TearDown() override {
        chiudi_db();
        Clock::reset();
        setStatusPanelWriter({});
        azzera_stato();
    }

    // The holiday count of one movement.
    int countFor(const QDate &registered, const QDate &value, const QString &side) {
        auto movements = dbase::DbfTable::open(temp.file(data::kT96movFile));
        QList<QVariant> row(movements->fields().size());
        row[movements->fieldIndex("datareg")] = registered;
        row[movements->fieldIndex("dataval")] = value;
        row[movements->fieldIndex("daravere")] = side;
        movements->append(row);
        movements->flush();
        auto &rs = tabelle().rs_t96mov;
        if (!tabelle().db_t96mov) tabelle().db_t96mov = dbase::Connection::open(temp.path());
        rs = dbase::Dynaset::open(tabelle().db_t96mov, "t96mov");
        rs->moveLast();
        conta_giorni_festivi();
        return stato().festivo_oggi;
    }

    test::TempFolder temp;
};

TEST_F(Holidays, StatusLineOfWeekdaysSundaysAndHolidays) {
    struct Case {
        QDate today;
        QString line;
    };
    const Case cases[] = {
        {QDate(2026, 1, 5), "Lunedi  5  Gennaio 2026  -  San Telesforo"},
        {QDate(2026, 1, 4), "Domenica  4  Gennaio 2026  -   [festivo]"},
        {QDate(2026, 1, 6), "Martedi  6  Gennaio 2026  -  Epifania [festivo]"},
        {QDate(2026, 1, 7), "Mercoledi  7  Gennaio 2026  -  "},
        {QDate(2026, 1, 1), "Giovedi  1  Gennaio 2026  -  Capodanno [festivo]"},
    };
    for (const Case &c : cases) {
        Clock::set(QDateTime(c.today, QTime(9, 0)));
        EXPECT_EQ(riga_data_stato(), c.line) << c.today.toString().toStdString();
    }
}

TEST_F(Holidays, StatusLineOfAnyDay) {
    Clock::set(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    struct Case {
        const char *what;
        QDate day;
        QString line;
    };
    const Case cases[] = {
        {"1 January", QDate(2026, 1, 1), "Giovedi  1  Gennaio 2026  -  Capodanno [festivo]"},
        {"spin up from 28 February in a leap year", QDate(2024, 2, 28).addDays(1),
         "Giovedi  29  Febbraio 2024  -  Giorno bisestile"},
        {"spin up from 28 February in a common year", QDate(2025, 2, 28).addDays(1),
         "Sabato  1  Marzo 2025  -  "},
        {"a Sunday the table does not mark", QDate(2026, 1, 4), "Domenica  4  Gennaio 2026  -   [festivo]"},
        {"a Saturday holiday", QDate(2026, 4, 25), "Sabato  25  Aprile 2026  -  Liberazione [festivo]"},
        {"a feast without a mark", QDate(2026, 1, 5), "Lunedi  5  Gennaio 2026  -  San Telesforo"},
        {"a day the table lacks", QDate(2026, 8, 15), "Sabato  15  Agosto 2026  -  "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(riga_data_stato(c.day), c.line) << c.what;
        EXPECT_EQ(stato().chiave_ggmm, chiave_festivo(c.day)) << c.what;
    }
}

// Regression: with the holiday table closed (a maintenance run) another day's line kept the feast
// of the day looked up last.
TEST_F(Holidays, StatusLineOfAClosedTableHasNoFeast) {
    EXPECT_EQ(riga_data_stato(QDate(2026, 1, 6)), "Martedi  6  Gennaio 2026  -  Epifania [festivo]");
    chiudi_db();
    EXPECT_EQ(riga_data_stato(QDate(2026, 1, 7)), "Mercoledi  7  Gennaio 2026  -  ");
}

TEST_F(Holidays, StatusLineGoesToTheGeneralPanel) {
    QString key, text;
    setStatusPanelWriter([&](const QString &k, const QString &t) {
        key = k;
        text = t;
    });
    Clock::set(QDateTime(QDate(2026, 1, 6), QTime(9, 0)));
    aggiorna_data_stato();
    EXPECT_EQ(key, "general");
    EXPECT_EQ(text, "Martedi  6  Gennaio 2026  -  Epifania [festivo]");
    aggiorna_data_stato(QDate(2024, 2, 29));
    EXPECT_EQ(text, "Giovedi  29  Febbraio 2024  -  Giorno bisestile") << "the agenda's selected day";
}

TEST_F(Holidays, ClosedTableLeavesTheLastLookUp) {
    stato().chiave_ggmm = " 6 Gennaio";
    cerca_festivo();
    EXPECT_EQ(stato().festivo_oggi, 1);
    chiudi_db();
    stato().chiave_ggmm = " 7 Gennaio";
    cerca_festivo();
    EXPECT_EQ(stato().festivo_oggi, 1);
    EXPECT_EQ(stato().ricorrenza_oggi, "Epifania");
}

// Regression: a holiday table whose mark cannot be read (a table without the field) made every day
// it lists a holiday. The day keeps its feast's name and is no holiday.
TEST(UnreadableHolidayMark, MarksNoHoliday) {
    azzera_stato();
    test::TempFolder temp;
    dbase::FieldList fields;
    for (const auto &field : data::calldayFields())
        if (field.name != QLatin1String("festivo")) fields.push_back(field);
    dbase::DbfTable::create(temp.file(data::kCalldayFile), fields);
    {
        auto days = dbase::DbfTable::open(temp.file(data::kCalldayFile));
        days->append({" 5 Gennaio", "San Telesforo"});
        days->flush();
    }
    tabelle().db_callday = dbase::Connection::open(temp.path());
    tabelle().rs_callday = dbase::Dynaset::open(tabelle().db_callday, "callday");
    EXPECT_EQ(riga_data_stato(QDate(2026, 1, 5)), "Lunedi  5  Gennaio 2026  -  San Telesforo");
    EXPECT_EQ(stato().festivo_oggi, 0);
    chiudi_db();
    azzera_stato();
}

TEST_F(Holidays, CountsWeekendsAndHolidaysBetweenTheTwoDates) {
    stato().giorno_cor = 17;
    stato().mese_cor = 11;
    stato().anno_cor = 2025;
    stato().sql = "select * from homebil";
    struct Case {
        QDate registered, value;
        QString side;
        int count;
    };
    const Case cases[] = {
        // Fri 2 to Tue 6: Saturday, Sunday, and the holiday on the value date.
        {QDate(2026, 1, 2), QDate(2026, 1, 6), "A", 3},
        // Back from Tue 6 to Thu 1: two holidays, Saturday and Sunday.
        {QDate(2026, 1, 6), QDate(2026, 1, 1), "D", 4},
        // Ending on a Sunday: the value date is not counted as a week-end day.
        {QDate(2026, 1, 2), QDate(2026, 1, 4), "A", 1},
        {QDate(2026, 1, 6), QDate(2026, 1, 6), "A", 1},
        {QDate(2026, 1, 7), QDate(2026, 1, 7), "D", 0},
        // Regression: these never ended.
        {QDate(2026, 1, 2), QDate(2026, 1, 6), "X", 3},
        {QDate(2026, 1, 6), QDate(2026, 1, 2), "A", 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(countFor(c.registered, c.value, c.side), c.count)
            << c.registered.toString().toStdString() << " " << c.side.toStdString();
    }
    EXPECT_EQ(stato().giorno_cor, 17);
    EXPECT_EQ(stato().mese_cor, 11);
    EXPECT_EQ(stato().anno_cor, 2025);
    EXPECT_EQ(stato().sql, "select * from homebil");
}

}  // namespace
}  // namespace vestaro
