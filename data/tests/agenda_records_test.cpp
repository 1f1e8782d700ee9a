/*
 * Runs the agenda's record functions against real table files in a fresh folder. SetUp creates the
 * three tables, fills the calendar and opens the connection that the tests pass to each call. A
 * test adds records, keeps the numbers it gets back and names a record by that number from then
 * on. Results are checked twice over: through the typed readers, and through raw and count, which
 * look at the table itself. That second look shows what a typed comparison hides, such as a field
 * without value, and that a refused or failed call wrote nothing.
 */
#include "data/agenda_records.h"

#include <gtest/gtest.h>

#include "data/agenda_tables.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "tests/support/failing_writes.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"

namespace vestaro::data {

// GoogleTest finds this by argument-dependent lookup, which searches the namespace of Deadline but
// not an unnamed namespace inside it. Moved below with the tests, it would no longer be picked up
// and failures would lose the readable form, such as "1997-03-05|Gas|bolletta|1".
void PrintTo(const Deadline& d, std::ostream* os) {
    *os << QStringList{d.day.toString(Qt::ISODate), d.text, d.note, spuntaOf(d.happened)}
               .join(QLatin1Char('|'))
               .toStdString();
}

namespace {

using dbase::Connection;
using dbase::DbError;
using dbase::DbfTable;
using dbase::Dynaset;

const QDate kDay(1997, 3, 5);

// Empty agenda tables and a calendar of three days in a fresh folder; every table file fails its
// writes while writes.failing.
class AgendaRecords : public ::testing::Test {
protected:
    // The files must exist before the connection opens on their folder, so the order here is
    // create, fill, open.
    void SetUp() override {
        DbfTable::create(folder.file(QLatin1String(kAgesca3File)), agesca3Fields());
        DbfTable::create(folder.file(QLatin1String(kAgeappFile)), ageappFields());
        DbfTable::create(folder.file(QLatin1String(kCalldayFile)), calldayFields());
        // The calendar rows are written through a table handle of their own and flushed before the
        // connection opens. Each row has only its key: the mark and the feast start without value,
        // so a test can tell what it wrote itself.
        const auto days = DbfTable::open(folder.file(QLatin1String(kCalldayFile)));
        for (const QDate& day : {QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1)})
            days->append({calldayKey(day), QVariant(), QVariant()});
        days->flush();
        db = Connection::open(folder.path());
    }
    // TearDown runs before the fixture's members are destroyed, so the connection is closed while
    // the folder object still exists.
    void TearDown() override { db->close(); }

    // A field of a record as the table holds it ("-" for no value).
    QString raw(const char* table, AgendaRecord record, const char* field) const {
        // A new dynaset is opened for each read, so the value comes from the table as it stands
        // after the call under test. The record must still exist: the tests use this on records
        // they have just written, not on deleted ones.
        const auto rs = Dynaset::open(db, QLatin1String(table));
        rs->setBookmark(record);
        const QVariant v = rs->value(QLatin1String(field));
        // QString compares null and empty text as equal, so a check on the typed record could not
        // tell "no value" from "empty". The dash makes the difference visible.
        return v.isValid() ? v.toString() : QStringLiteral("-");
    }
    // Deleted records are not counted: two adds and one delete give 1.
    int count(const char* table) const { return Dynaset::open(db, QLatin1String(table))->recordCount(); }

    // Every text field is filled, so an edit that fails to clear one shows up. The time is a
    // parameter because the time test needs otherwise valid appointments with a bad time; held
    // keeps its default, which is stored as "0".
    static Appointment meeting(const QString& time = QStringLiteral("09:30:00")) {
        Appointment a;
        a.day = kDay;
        a.time = time;
        a.place = QStringLiteral("Banca dell'Agricoltura");
        a.person = QStringLiteral("Rossi");
        a.subject = QStringLiteral("Mutuo");
        a.address = QStringLiteral("Via Roma 1");
        a.note = QStringLiteral("portare i documenti");
        return a;
    }

    test::TempFolder folder;
    // Built before SetUp runs and off at first, so the preparation writes succeed; a test switches
    // it on only around the calls that must fail.
    test::WriteFault writes{QStringLiteral(".dbf")};
    std::shared_ptr<Connection> db;
};

TEST_F(AgendaRecords, DeadlinesKeepTheirFieldsAndSpuntaIsZeroOrOne) {
    // The two records differ in both note and mark, so each stored form is seen once: note present
    // and "1", note absent and "0".
    const AgendaRecord gas = addDeadline(db, {kDay, QStringLiteral("Gas"), QStringLiteral("bolletta"), true});
    const AgendaRecord luce = addDeadline(db, {kDay, QStringLiteral("Luce"), QString(), false});

    EXPECT_EQ(deadlineAt(db, gas), (Deadline{kDay, QStringLiteral("Gas"), QStringLiteral("bolletta"), true}));
    EXPECT_EQ(raw(kAgesca3Table, gas, "spunta"), QStringLiteral("1"));
    EXPECT_EQ(raw(kAgesca3Table, luce, "spunta"), QStringLiteral("0"));
    EXPECT_EQ(raw(kAgesca3Table, luce, "note"), QStringLiteral("-")) << "an empty note is no note";

    // An edit replaces all four fields; here the day moves to 6 March and the mark goes from "0"
    // to "1".
    ASSERT_TRUE(
        editDeadline(db, luce, {kDay.addDays(1), QStringLiteral("Luce e gas"), QStringLiteral("n"), true}));
    EXPECT_EQ(deadlineAt(db, luce),
              (Deadline{kDay.addDays(1), QStringLiteral("Luce e gas"), QStringLiteral("n"), true}));
}

TEST_F(AgendaRecords, TheLedgerRewriteKeepsTheNoteAndMakesTheDeadlineExpected) {
    const AgendaRecord record =
        addDeadline(db, {kDay, QStringLiteral("Gas"), QStringLiteral("bolletta"), true});
    // Only the day and the text are passed. The note must therefore come from the stored record,
    // while the mark is reset: the deadline was added as happened and reads back as not happened,
    // on 7 March.
    ASSERT_TRUE(rewriteDeadline(db, record, kDay.addDays(2), QStringLiteral("Affitto: Spesa Lit. 950")));
    EXPECT_EQ(deadlineAt(db, record), (Deadline{kDay.addDays(2), QStringLiteral("Affitto: Spesa Lit. 950"),
                                                QStringLiteral("bolletta"), false}));
}

TEST_F(AgendaRecords, TwoEqualDeadlinesAreTwoRecordsAndOnlyTheNamedOneChanges) {
    // With identical contents only the record number tells the two apart. A delete that searched
    // by day and text could take the first one instead of the second.
    const Deadline same{kDay, QStringLiteral("Gas"), QString(), false};
    const AgendaRecord first = addDeadline(db, same);
    const AgendaRecord second = addDeadline(db, same);
    ASSERT_TRUE(deleteDeadline(db, second));
    EXPECT_EQ(deadlineAt(db, first), same);
    EXPECT_FALSE(deadlineAt(db, second));
    EXPECT_EQ(count(kAgesca3Table), 1);
}

TEST_F(AgendaRecords, ARecordGoneMeanwhileIsReportedAndNothingIsWritten) {
    // Both records are added before the delete, so the number of the deleted one cannot have been
    // given to the other.
    const AgendaRecord gone = addDeadline(db, {kDay, QStringLiteral("Gas"), QString(), false});
    const AgendaRecord kept = addDeadline(db, {kDay, QStringLiteral("Luce"), QString(), false});
    ASSERT_TRUE(deleteDeadline(db, gone));
    EXPECT_FALSE(editDeadline(db, gone, {kDay, QStringLiteral("X"), QString(), true}));
    EXPECT_FALSE(rewriteDeadline(db, gone, kDay, QStringLiteral("X")));
    EXPECT_FALSE(deleteDeadline(db, gone));
    // 99 was never written, which is a different case from a deleted record; both give false and
    // do not throw.
    EXPECT_FALSE(deleteDeadline(db, 99));
    EXPECT_EQ(count(kAgesca3Table), 1);
    // Checks that the refused edits did not land on the neighbouring record.
    EXPECT_EQ(deadlineAt(db, kept)->text, QStringLiteral("Luce"));

    const AgendaRecord meeting1 = addAppointment(db, meeting());
    ASSERT_TRUE(deleteAppointment(db, meeting1));
    EXPECT_FALSE(editAppointment(db, meeting1, meeting()));
    EXPECT_FALSE(deleteAppointment(db, meeting1));
    EXPECT_EQ(count(kAgeappTable), 0);
}

TEST_F(AgendaRecords, AppointmentsKeepTheirNineFields) {
    Appointment a = meeting();
    a.held = true;
    const AgendaRecord record = addAppointment(db, a);
    EXPECT_EQ(appointmentAt(db, record), a);
    EXPECT_EQ(raw(kAgeappTable, record, "spunta"), QStringLiteral("1"));
    // None of the members set here feeds rifpers, so the column stays without value.
    EXPECT_EQ(raw(kAgeappTable, record, "rifpers"), QStringLiteral("-"));

    // Starts from an empty appointment, not from a copy of the first, to show that an edit
    // overwrites the whole record. Person, subject, address and note must disappear instead of
    // surviving from the earlier values.
    Appointment b;
    b.day = kDay;
    b.time = QStringLiteral("23:59:59");
    b.place = QStringLiteral("Casa");
    ASSERT_TRUE(editAppointment(db, record, b));
    EXPECT_EQ(appointmentAt(db, record), b) << "a place alone: no person, subject or memo";
    EXPECT_EQ(raw(kAgeappTable, record, "spunta"), QStringLiteral("0"));
    EXPECT_EQ(raw(kAgeappTable, record, "note"), QStringLiteral("-"));
}

// A valid time has exactly eight characters with colons, hours 00 to 23, minutes and seconds 00 to
// 59. So "9:30:00" fails for its missing zero, "24:00:00" for its hour and "12:3_:__" because the
// mask is only half filled.
TEST_F(AgendaRecords, TimesAreTimesOfTheDayInTheMaskForm) {
    const struct {
        const char* time;
        bool valid;
    } cases[] = {
        {"00:00:00", true},  {"09:30:00", true},   {"23:59:59", true},  {"24:00:00", false},
        {"12:60:00", false}, {"12:30:60", false},  {"12:3_:__", false}, {"__:__:__", false},
        {"", false},         {"9:30:00", false},   {"09:30", false},    {"09.30.00", false},
        {" 9:30:00", false}, {"09:30:00 ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAppointmentTime(QLatin1String(c.time)), c.valid) << c.time;
        // Valid times are not added, so the table must still be empty at the end.
        if (c.valid) continue;
        // addAppointment checks the time itself; a caller that skipped isAppointmentTime gets an
        // exception and no record.
        EXPECT_THROW(addAppointment(db, meeting(QLatin1String(c.time))), DbError) << c.time;
    }
    EXPECT_EQ(count(kAgeappTable), 0);
}

TEST_F(AgendaRecords, ATextLongerThanItsFieldIsRefusedNeverCut) {
    // 72 characters fill the argom field exactly, so this one must be accepted and the same text
    // with one more refused.
    const QString text72(72, QLatin1Char('a'));
    const AgendaRecord record = addDeadline(db, {kDay, text72, QString(), false});
    EXPECT_EQ(deadlineAt(db, record)->text, text72);
    // A plain EXPECT_THROW could not look at the message, which has to name the field that is too
    // small. FAIL leaves the test at once if nothing is thrown.
    try {
        addDeadline(db, {kDay, text72 + QLatin1Char('b'), QString(), false});
        FAIL() << "a 73rd character was accepted";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("argom"))) << error.message().toStdString();
    }
    EXPECT_THROW(rewriteDeadline(db, record, kDay, text72 + QLatin1Char('b')), DbError);
    EXPECT_EQ(deadlineAt(db, record)->text, text72);

    Appointment a = meeting();
    // Exactly the widths of the three fields: 40, 40 and 30 characters.
    a.place = QString(40, QLatin1Char('p'));
    a.person = QString(40, QLatin1Char('q'));
    a.subject = QString(30, QLatin1Char('s'));
    const AgendaRecord whole = addAppointment(db, a);
    EXPECT_EQ(appointmentAt(db, whole), a);
    // Each round starts again from the fitting appointment and lengthens one field by one
    // character, so the refusal can come only from that field.
    for (QString Appointment::*field : {&Appointment::place, &Appointment::person, &Appointment::subject}) {
        Appointment longer = a;
        longer.*field += QLatin1Char('x');
        EXPECT_THROW(editAppointment(db, whole, longer), DbError);
    }
    EXPECT_EQ(appointmentAt(db, whole), a);
    EXPECT_EQ(count(kAgeappTable), 1);
}

TEST_F(AgendaRecords, TextTheCodePageCannotHoldIsRefused) {
    // Windows-1252 has the "ó" of this word but not "Ł" or "ź"; one missing character is enough to
    // refuse the whole record.
    EXPECT_THROW(addDeadline(db, {kDay, QStringLiteral("Łódź"), QString(), false}), DbError);
    Appointment a = meeting();
    // The same rule holds for the memo, which has no width to exceed.
    a.note = QStringLiteral("\u4E2D");
    EXPECT_THROW(addAppointment(db, a), DbError);
    EXPECT_EQ(count(kAgesca3Table) + count(kAgeappTable), 0);
}

TEST_F(AgendaRecords, AFailedWriteThrowsAndLeavesTheRecordAsItWas) {
    const Deadline before{kDay, QStringLiteral("Gas"), QStringLiteral("nota"), false};
    // These two writes must come before the fault is switched on: they are the state that has to
    // survive.
    const AgendaRecord record = addDeadline(db, before);
    const AgendaRecord meeting1 = addAppointment(db, meeting());
    writes.failing = true;
    EXPECT_THROW(editDeadline(db, record, {kDay, QStringLiteral("Luce"), QStringLiteral("x"), true}),
                 DbError);
    EXPECT_THROW(addDeadline(db, before), DbError);
    EXPECT_THROW(deleteDeadline(db, record), DbError);
    EXPECT_THROW(editAppointment(db, meeting1, Appointment{meeting()}), DbError);
    EXPECT_THROW(addAppointment(db, meeting()), DbError);
    writes.failing = false;
    // The edit and the delete must have left the old values, and each failed add must not have
    // left a second record.
    EXPECT_EQ(deadlineAt(db, record), before);
    EXPECT_EQ(count(kAgesca3Table), 1);
    EXPECT_EQ(appointmentAt(db, meeting1), meeting());
    EXPECT_EQ(count(kAgeappTable), 1);
}

TEST_F(AgendaRecords, TheDaysDeadlinesBindTheDate) {
    // The middle record lies a day later and has to be skipped. Acqua has happened and is still
    // listed, so the mark does not filter; Gas comes before Acqua, so the order is that of the
    // records, not of the alphabet.
    addDeadline(db, {kDay, QStringLiteral("Gas"), QString(), false});
    addDeadline(db, {kDay.addDays(1), QStringLiteral("Luce"), QString(), false});
    addDeadline(db, {kDay, QStringLiteral("Acqua"), QString(), true});
    const auto rs = deadlinesOfDay(db, kDay);
    QStringList texts;
    for (; !rs->eof(); rs->moveNext()) texts << readDeadline(*rs).text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Gas"), QStringLiteral("Acqua")}));
}

TEST_F(AgendaRecords, CalendarDaysAreFoundByTheirKeyAndChangeOnlyMarkAndFeast) {
    const std::optional<CalendarDay> leap = calendarDayOf(db, QDate(2024, 2, 29));
    ASSERT_TRUE(leap);
    // The key starts with a space and holds no year.
    EXPECT_EQ(leap->key, QStringLiteral(" 29 Febbraio"));
    EXPECT_FALSE(leap->holiday);
    EXPECT_FALSE(calendarDayOf(db, QDate(2024, 12, 25))) << "a day the table lacks";

    ASSERT_TRUE(writeCalendarDay(db, leap->record, true, QStringLiteral("Giorno bisestile")));
    EXPECT_EQ(raw(kCalldayTable, leap->record, "festivo"), QStringLiteral("Y"));
    EXPECT_EQ(
        calendarDayOf(db, QDate(2028, 2, 29)),
        (CalendarDay{leap->record, QStringLiteral(" 29 Febbraio"), true, QStringLiteral("Giorno bisestile")}))
        << "the row of 29 February holds in every leap year";

    // False and an empty feast are stored as no value, not as another letter or blank text, and
    // the key stays as it was.
    ASSERT_TRUE(writeCalendarDay(db, leap->record, false, QString()));
    EXPECT_EQ(raw(kCalldayTable, leap->record, "festivo"), QStringLiteral("-"));
    EXPECT_EQ(raw(kCalldayTable, leap->record, "ricorrenza"), QStringLiteral("-"));
    EXPECT_EQ(raw(kCalldayTable, leap->record, "ggmm"), QStringLiteral(" 29 Febbraio"));

    // 26 characters are too many for the feast. The mark passed in the same call would fit, but it
    // must not be written alone.
    EXPECT_THROW(writeCalendarDay(db, leap->record, true, QString(26, QLatin1Char('f'))), DbError);
    EXPECT_EQ(raw(kCalldayTable, leap->record, "festivo"), QStringLiteral("-"));
    EXPECT_FALSE(writeCalendarDay(db, 99, true, QString()));
    EXPECT_EQ(count(kCalldayTable), 3);
}

TEST_F(AgendaRecords, OnlyOneIsHappened) {
    EXPECT_TRUE(isHappened(QStringLiteral("1")));
    // No value counts as not happened, like "0" and like a letter that is not expected there.
    for (const QVariant& v : {QVariant(QStringLiteral("0")), QVariant(), QVariant(QStringLiteral("X"))})
        EXPECT_FALSE(isHappened(v)) << v.toString().toStdString();
    // The multiplication sign, not the letter x.
    EXPECT_EQ(happenedMark(), QStringLiteral("\u00D7"));
}

}  // namespace
}  // namespace vestaro::data
