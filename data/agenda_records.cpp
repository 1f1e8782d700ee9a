/*
 * Reads and writes deadlines, appointments and calendar days as plain structs over dynasets.
 * Reading goes from a record number or a query to a positioned dynaset, whose fields are copied
 * into a struct. Writing goes the other way: append or rewrite hands a dynaset to a callback,
 * which checks the values first and then sets the fields by position. The field positions and
 * widths come from the table layouts, so the two must stay in step. A change to a record that is
 * gone ends in false, while a value refused by a check ends in an exception.
 */
#include "data/agenda_records.h"

#include <QRegularExpression>

#include "data/agenda_tables.h"
#include "data/record_at.h"
#include "platform/dbase/db_error.h"
#include "platform/runtime/basic.h"

namespace vestaro::data {

using dbase::DbError;
using dbase::Dynaset;

namespace {

QString text(const Dynaset& rs, int field) { return rs.value(field).toString(); }

// A field without a date gives a null QDate, which the writers turn back into a field without a
// value, so an undated record survives being read and saved again.
QDate date(const Dynaset& rs, int field) { return basic::dateValue(rs.value(field)).value_or(QDate()); }

// An empty memo is stored without a value, as a field never written reads.
QVariant memo(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Refuses a text longer than its character field: the engine would keep only its head.
void checkWidth(const dbase::FieldList& fields, const char* table, int field, const QString& value) {
    const dbase::FieldDef& def = fields[field];
    // Only character fields have a width that limits the text; a memo passes at any length. A text
    // that just fills the field is accepted: for argom, 72 characters pass and 73 throw.
    if (def.type != dbase::FieldType::Character || value.size() <= def.width) return;
    throw DbError(
        QStringLiteral("Il valore \"%1\" non è adatto al campo %2 della tabella \"%3\": supera i %4 "
                       "caratteri.")
            .arg(value, def.name, QLatin1String(table))
            .arg(def.width));
}

// Shared by adding and editing, so both store the same form. The check comes before the first
// setValue, so a refused text leaves no field of the row half changed.
void writeDeadline(Dynaset& rs, const Deadline& d) {
    checkWidth(agesca3Fields(), kAgesca3Table, kAgesca3Argom, d.text);
    rs.setValue(kAgesca3Scadenza, d.day.isValid() ? QVariant(d.day) : QVariant());
    rs.setValue(kAgesca3Argom, d.text);
    rs.setValue(kAgesca3Note, memo(d.note));
    rs.setValue(kAgesca3Spunta, spuntaOf(d.happened));
}

void writeAppointment(Dynaset& rs, const Appointment& a) {
    // The time and the three widths are checked before any field is set. An empty time fails the
    // pattern too, so an appointment cannot be saved without one.
    if (!isAppointmentTime(a.time))
        throw DbError(QStringLiteral("L'ora \"%1\" dell'appuntamento non è un'ora valida.").arg(a.time));
    const dbase::FieldList& fields = ageappFields();
    checkWidth(fields, kAgeappTable, kAgeappLuogo, a.place);
    checkWidth(fields, kAgeappTable, kAgeappPersona, a.person);
    checkWidth(fields, kAgeappTable, kAgeappTestapp, a.subject);
    rs.setValue(kAgeappDatapp, a.day.isValid() ? QVariant(a.day) : QVariant());
    rs.setValue(kAgeappOrapp, a.time);
    rs.setValue(kAgeappLuogo, a.place);
    rs.setValue(kAgeappPersona, a.person);
    rs.setValue(kAgeappTestapp, a.subject);
    // The three memos go through memo() and need no width check; place, person and subject are
    // character fields and are stored as given, even when empty.
    rs.setValue(kAgeappIndir, memo(a.address));
    rs.setValue(kAgeappRifpers, memo(a.personInfo));
    rs.setValue(kAgeappNote, memo(a.note));
    rs.setValue(kAgeappSpunta, spuntaOf(a.held));
}

// Works for any table whose rows are named by record number. The number must come from the same
// table, since it would otherwise name an unrelated row.
bool remove(const Db& db, const char* table, AgendaRecord record) {
    const auto rs = recordAt(db, table, record);
    if (!rs) return false;
    rs->deleteRecord();
    return true;
}

}  // namespace

QString spuntaOf(bool happened) { return happened ? QStringLiteral("1") : QStringLiteral("0"); }

bool isHappened(const QVariant& spunta) { return spunta.toString() == QLatin1String("1"); }

QString happenedMark() { return QString(QChar(0x00D7)); }

Deadline readDeadline(const Dynaset& rs) {
    Deadline d;
    d.day = date(rs, kAgesca3Scadenza);
    d.text = text(rs, kAgesca3Argom);
    d.note = text(rs, kAgesca3Note);
    // Goes through isHappened rather than a test for a non-empty mark, because an expected
    // deadline holds "0", which is not empty.
    d.happened = isHappened(rs.value(kAgesca3Spunta));
    return d;
}

std::optional<Deadline> deadlineAt(const Db& agesca3, AgendaRecord record) {
    const auto rs = recordAt(agesca3, kAgesca3Table, record);
    if (!rs) return std::nullopt;
    return readDeadline(*rs);
}

std::unique_ptr<Dynaset> deadlinesOfDay(const Db& agesca3, const QDate& day) {
    return Dynaset::open(
        agesca3,
        QStringLiteral("select * from agesca3 where datevalue([scadenza]) = datevalue(?) order by scadenza"),
        {day});
}

AgendaRecord addDeadline(const Db& agesca3, const Deadline& deadline) {
    return append(agesca3, kAgesca3Table, [&](Dynaset& rs) { writeDeadline(rs, deadline); });
}

bool editDeadline(const Db& agesca3, AgendaRecord record, const Deadline& deadline) {
    return rewrite(agesca3, kAgesca3Table, record, [&](Dynaset& rs) { writeDeadline(rs, deadline); });
}

bool rewriteDeadline(const Db& agesca3, AgendaRecord record, const QDate& day, const QString& text) {
    // The note is not set here, which is what keeps it. The mark goes back to "0" even if the
    // deadline had already happened, since it now stands for a new day and text.
    return rewrite(agesca3, kAgesca3Table, record, [&](Dynaset& rs) {
        checkWidth(agesca3Fields(), kAgesca3Table, kAgesca3Argom, text);
        rs.setValue(kAgesca3Scadenza, day);
        rs.setValue(kAgesca3Argom, text);
        rs.setValue(kAgesca3Spunta, spuntaOf(false));
    });
}

bool deleteDeadline(const Db& agesca3, AgendaRecord record) { return remove(agesca3, kAgesca3Table, record); }

std::optional<AgendaRecord> addEarlierDeadline(WholeAppender& agesca3, const EarlierDeadline& deadline) {
    // Fields are named here, not numbered, and checkWidth is not called: a long argom must be cut,
    // not refused as in addDeadline.
    return agesca3.append({{"scadenza", deadline.scadenza},
                           {"argom", deadline.argom},
                           {"note", deadline.note},
                           {"spunta", spuntaOf(true)}});
}

std::optional<DeadlineOfDay> firstDeadlineOfDay(const Db& agesca3, const QDate& day) {
    const auto rs = Dynaset::open(
        agesca3, QStringLiteral("select * from agesca3 where datevalue([scadenza]) = datevalue(?)"), {day});
    // Tested before moveFirst, since a day without deadlines leaves no row to move to.
    if (rs->eof()) return std::nullopt;
    rs->moveFirst();
    // The note counts as present when the field has a value. This leans on memo(), which stores an
    // empty note without one; a writer storing empty text instead could make hasNote true for a
    // blank note.
    return DeadlineOfDay{rs->bookmark(), rs->value(kAgesca3Note).isValid()};
}

bool setDeadlineNote(const Db& agesca3, AgendaRecord record, const QVariant& note) {
    return rewriteWhole(agesca3, kAgesca3Table, record, {{"note", note}});
}

bool isAppointmentTime(const QString& time) {
    // Built once and kept for later calls. The hour has two branches: "19:05:00" matches the
    // first, "23:05:00" the second, and "7:30:00" neither, because the leading zero is required.
    static const QRegularExpression form(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    return form.match(time).hasMatch();
}

Appointment readAppointment(const Dynaset& rs) {
    Appointment a;
    a.day = date(rs, kAgeappDatapp);
    a.time = text(rs, kAgeappOrapp);
    a.place = text(rs, kAgeappLuogo);
    a.person = text(rs, kAgeappPersona);
    a.subject = text(rs, kAgeappTestapp);
    a.address = text(rs, kAgeappIndir);
    a.personInfo = text(rs, kAgeappRifpers);
    a.note = text(rs, kAgeappNote);
    a.held = isHappened(rs.value(kAgeappSpunta));
    return a;
}

std::optional<Appointment> appointmentAt(const Db& ageapp, AgendaRecord record) {
    const auto rs = recordAt(ageapp, kAgeappTable, record);
    if (!rs) return std::nullopt;
    return readAppointment(*rs);
}

AgendaRecord addAppointment(const Db& ageapp, const Appointment& appointment) {
    return append(ageapp, kAgeappTable, [&](Dynaset& rs) { writeAppointment(rs, appointment); });
}

bool editAppointment(const Db& ageapp, AgendaRecord record, const Appointment& appointment) {
    return rewrite(ageapp, kAgeappTable, record, [&](Dynaset& rs) { writeAppointment(rs, appointment); });
}

bool deleteAppointment(const Db& ageapp, AgendaRecord record) { return remove(ageapp, kAgeappTable, record); }

CalendarDay readCalendarDay(const Dynaset& rs) {
    CalendarDay day;
    day.record = rs.bookmark();
    day.key = text(rs, kCalldayGgmm);
    // Any text in festivo makes the day a holiday, not just the "Y" that writeCalendarDay stores.
    day.holiday = !text(rs, kCalldayFestivo).isEmpty();
    day.feast = text(rs, kCalldayRicorrenza);
    return day;
}

std::optional<CalendarDay> calendarDayOf(const Db& callday, const QDate& day) {
    // The key holds day and month but no year, so 5 January of any year finds the row " 5
    // Gennaio". The leading blank is part of the key and must not be trimmed.
    const auto rs =
        Dynaset::open(callday, QStringLiteral("select * from callday where ggmm = ?"), {calldayKey(day)});
    if (rs->eof()) return std::nullopt;
    return readCalendarDay(*rs);
}

bool writeCalendarDay(const Db& callday, AgendaRecord record, bool holiday, const QString& feast) {
    return rewrite(callday, kCalldayTable, record, [&](Dynaset& rs) {
        // The feast is checked before either field changes. ggmm is left alone, because
        // calendarDayOf could no longer find the row under another key.
        checkWidth(calldayFields(), kCalldayTable, kCalldayRicorrenza, feast);
        rs.setValue(kCalldayFestivo, holiday ? QVariant(QStringLiteral("Y")) : QVariant());
        rs.setValue(kCalldayRicorrenza, feast);
    });
}

}  // namespace vestaro::data
