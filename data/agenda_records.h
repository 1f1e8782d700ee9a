#pragma once

// Record access for the agenda's tables: the deadlines (agesca3), the appointments (ageapp) and the
// holiday calendar (callday), with the rules every writer keeps, whichever part writes (the agenda's
// entry panels and calendar, the ledger's deadline offers, the reorganisation, the history merge, the
// capture of earlier editions).
//
// Deadlines and appointments have no key: two records may hold the same values, so a writer names
// the record it changes by its record number, kept from the list that showed it, never by its
// contents. A record deleted meanwhile is reported (false) and nothing is written in its place.
// Every writer stores spunta as "0" or "1". A text longer than its field is refused (dbase::DbError
// naming the field), never cut; so is text Windows-1252 cannot hold. A failed write throws
// dbase::DbError and leaves the record as it was.

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "data/record_at.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::data {

using Db = std::shared_ptr<dbase::Connection>;
using AgendaRecord = dbase::Dynaset::Bookmark;  // a deadline's, appointment's or day's record number

// --- The happened mark -----------------------------------------------------------------------------

// spunta of a happened deadline or a held appointment ("1"), and of an expected one ("0").
QString spuntaOf(bool happened);
// Only "1" is happened: an expected record, a foreign value or no value at all is not.
bool isHappened(const QVariant& spunta);
// What lists, pages and printouts show for a happened record: the multiplication sign (byte 215 of
// Windows-1252); an expected one shows nothing.
QString happenedMark();

// --- Deadlines (agesca3) ---------------------------------------------------------------------------

// A deadline as its readers see it; a field without a value reads as empty (a null day).
struct Deadline {
    QDate day;              // scadenza
    QString text;           // argom: at most 72 characters
    QString note;           // note (memo); an empty note is stored without a value
    bool happened = false;  // spunta "1"

    bool operator==(const Deadline&) const = default;
};

// The current record of a dynaset over agesca3 (every field selected). Throws dbase::DbError
// without a current record.
Deadline readDeadline(const dbase::Dynaset& rs);
// The deadline with that record number; none when it is no longer there. Throws dbase::DbError when
// the table cannot be read.
std::optional<Deadline> deadlineAt(const Db& agesca3, AgendaRecord record);

// The deadlines of one day (the date bound as a date), in date order.
std::unique_ptr<dbase::Dynaset> deadlinesOfDay(const Db& agesca3, const QDate& day);

// Adds a deadline with its four fields. Returns its record number.
AgendaRecord addDeadline(const Db& agesca3, const Deadline& deadline);
// Rewrites the four fields of the deadline with that record number. False, writing nothing, when it
// is no longer there.
bool editDeadline(const Db& agesca3, AgendaRecord record, const Deadline& deadline);
// The ledger's overwrite: the day and the text, expected again ("0"), the note kept as it is.
// False, writing nothing, when the deadline is no longer there.
bool rewriteDeadline(const Db& agesca3, AgendaRecord record, const QDate& day, const QString& text);
// Deletes the deadline with that record number. False when it is no longer there.
bool deleteDeadline(const Db& agesca3, AgendaRecord record);

// --- Deadlines of earlier editions (the capture) ------------------------------------------------

// A deadline or a day's note of an earlier edition, its values as they come: a text longer than its
// field is cut as the engine writes it (the earlier edition's widths are its own), and a record with a
// value a field cannot hold is left out whole.
struct EarlierDeadline {
    QVariant scadenza;
    QVariant argom;
    QVariant note;
};
// Adds it as happened (spunta "1") through agesca3's appender. None,
// writing nothing, when a field cannot hold its value. Throws dbase::DbError when the write fails.
std::optional<AgendaRecord> addEarlierDeadline(WholeAppender& agesca3, const EarlierDeadline& deadline);

// The first deadline of a day in record order (the date bound as a date), and whether it has a note.
struct DeadlineOfDay {
    AgendaRecord record = 0;
    bool hasNote = false;
};
// None when no deadline has the day. Throws dbase::DbError.
std::optional<DeadlineOfDay> firstDeadlineOfDay(const Db& agesca3, const QDate& day);
// Gives the deadline with that record number the note; its day, text and mark stay. False, writing
// nothing, when the note cannot be held or the deadline is no longer there. Throws dbase::DbError.
bool setDeadlineNote(const Db& agesca3, AgendaRecord record, const QVariant& note);

// --- Appointments (ageapp) -------------------------------------------------------------------------

// An appointment as its readers see it; a field without a value reads as empty (a null day).
struct Appointment {
    QDate day;           // datapp
    QString time;        // orapp: "hh:mm:ss"
    QString place;       // luogo: at most 40 characters
    QString person;      // persona: at most 40 characters
    QString subject;     // testapp: at most 30 characters
    QString address;     // indir (memo)
    QString personInfo;  // rifpers (memo)
    QString note;        // note (memo)
    bool held = false;   // spunta "1"

    bool operator==(const Appointment&) const = default;
};

// Whether a time text is one the appointments keep: hours, minutes and seconds of two digits each
// joined by ":", a time of the day ("23:59:59"; not "24:00:00", not "12:3_:__" of a mask half filled).
bool isAppointmentTime(const QString& time);

// The current record of a dynaset over ageapp (every field selected). Throws dbase::DbError without
// a current record.
Appointment readAppointment(const dbase::Dynaset& rs);
// The appointment with that record number; none when it is no longer there. Throws dbase::DbError
// when the table cannot be read.
std::optional<Appointment> appointmentAt(const Db& ageapp, AgendaRecord record);

// Adds an appointment with its nine fields. A time that isAppointmentTime refuses is refused here
// too (dbase::DbError), since every reader takes orapp for a time. Returns its record number.
AgendaRecord addAppointment(const Db& ageapp, const Appointment& appointment);
// Rewrites the nine fields of the appointment with that record number. False, writing nothing, when
// it is no longer there.
bool editAppointment(const Db& ageapp, AgendaRecord record, const Appointment& appointment);
// Deletes the appointment with that record number. False when it is no longer there.
bool deleteAppointment(const Db& ageapp, AgendaRecord record);

// --- The holiday calendar (callday) ----------------------------------------------------------------

// A day of the calendar: its key is never written, only the mark and the feast change.
struct CalendarDay {
    AgendaRecord record = 0;
    QString key;           // ggmm, as calldayKey builds it
    bool holiday = false;  // festivo has a value ("Y")
    QString feast;         // ricorrenza: at most 25 characters

    bool operator==(const CalendarDay&) const = default;
};

// The current record of a dynaset over callday. Throws dbase::DbError without a current record.
CalendarDay readCalendarDay(const dbase::Dynaset& rs);
// The row of a day (the key of calldayKey, bound); none when the table lacks it.
std::optional<CalendarDay> calendarDayOf(const Db& callday, const QDate& day);
// Writes the day with that record number: festivo "Y" on a holiday, no value otherwise, and the
// feast as given (an empty text clears it). False, writing nothing, when the row is not there.
bool writeCalendarDay(const Db& callday, AgendaRecord record, bool holiday, const QString& feast);

}  // namespace vestaro::data
