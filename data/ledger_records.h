#pragma once

// Record access for the household ledger's tables: the rules every writer keeps, whichever area
// writes (the ledger window, the cash holders and the posting dialog of the money flows, the budget's
// chart, the capture of earlier editions). Connections are on the folder that holds the tables; a
// writer may pass the same connection for several tables.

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

// --- Journal (homebil) -----------------------------------------------------------------------------

// An entry whose saldacc is "X" (entries imported from earlier editions) shows in no list and no
// total. The mark compares ignoring case, as the engine's text comparisons do, so that a reader that
// tests it in SQL (kVisibleEntries) and one that tests a record's value agree.
bool isHiddenEntry(const QString& saldacc);
inline bool isHiddenEntry(const QVariant& saldacc) { return isHiddenEntry(saldacc.toString()); }
// The same rule as a condition of the dialect, for queries that total or list entries.
inline const QString kVisibleEntries = QStringLiteral("(saldacc is null or saldacc <> 'X')");

// The side of an entry: "A" income, anything else an expense; the state: "1" settled, anything else
// pending. Readers of the journal take these so.
inline bool isIncome(const QString& daravere) { return daravere.size() == 1 && daravere.front() == u'A'; }
inline bool isIncome(const QVariant& daravere) { return isIncome(daravere.toString()); }
inline bool isSettled(const QVariant& fatto) { return fatto.toString() == QLatin1String("1"); }

// The eight fields the ledger window writes; residuo and saldacc are never written by it.
struct JournalEntry {
    QDate datareg;
    double importo = 0;  // whole lire, positive
    bool income = true;  // daravere "A", else "D"
    QString capitolo;
    QString voce;
    bool settled = false;  // fatto "1", else "0"
    double tit = 0;        // the holder
    QString note;          // an empty note is stored as empty text
};

// Adds an entry; residuo and saldacc stay Null. Returns its record number. Throws dbase::DbError
// (an amount too large for its field is refused so, and nothing is written).
dbase::Dynaset::Bookmark addJournalEntry(const Db& homebil, const JournalEntry& entry);
// Rewrites the eight fields of the entry with that record number, leaving residuo and saldacc as
// they are. False, writing nothing, when the entry no longer exists. Throws dbase::DbError.
bool editJournalEntry(const Db& homebil, dbase::Dynaset::Bookmark entry, const JournalEntry& values);
// Whether the entry with that record number is still in the journal (not deleted). Throws
// dbase::DbError when the table cannot be read.
bool journalEntryExists(const Db& homebil, dbase::Dynaset::Bookmark entry);
// Deletes the entry with that record number. False, deleting nothing, when it no longer exists.
// Throws dbase::DbError.
bool deleteJournalEntry(const Db& homebil, dbase::Dynaset::Bookmark entry);

// --- Chart of chapters and items (piano) ---------------------------------------------------------

enum class ChartKind { Chapter, Item };  // tipo "c" and "v"
QString chartKindCode(ChartKind kind);

// Adds a name of a kind, as typed. The caller has checked that no listed name equals it.
void addChartName(const Db& piano, const QString& vox, ChartKind kind);
// Removes the first record of the kind, in name order, whose vox equals the name ignoring case (the
// name is a bound parameter). False when none does. Journal entries and budget rows that use the
// name keep it.
bool removeChartName(const Db& piano, const QString& vox, ChartKind kind);

// --- Cost holders (titcosto) and the settings row (tr9fig) ----------------------------------------

// The code 9999 is reserved for the family-wide reports: no holder gets it.
inline constexpr double kReservedHolder = 9999;

// The settings row's current holder (0: none) and last code issued; 0 for a table without its row.
double currentHolder(const Db& tr9fig);
double lastHolderCode(const Db& tr9fig);
// Writes the current holder into the settings row (0: none); nothing when the row is missing.
void setCurrentHolder(const Db& tr9fig, double code);

// The code a new holder gets: one more than the larger of the settings row's riten and the largest
// code in titcosto, so that holders an import added cannot make two holders share a code; never
// 9999. Throws dbase::DbError.
double nextHolderCode(const Db& titcosto, const Db& tr9fig);
// Creates a holder with the name as typed and the next code, and makes it current: the settings row
// gets riten = tit = the code. One transaction. Returns the code. Throws dbase::DbError; nothing is
// then written.
double addHolder(const Db& titcosto, const Db& tr9fig, const QString& name);
// Deletes the holder record with that code and leaves no holder current (settings row tit = 0); its
// journal entries and cash movements stay. One transaction. False when no holder has the code.
// Throws dbase::DbError.
bool deleteHolder(const Db& titcosto, const Db& tr9fig, double code);

// --- Records of earlier editions (the capture) ---------------------------------------------------

// An earlier edition's values go in as they come: a text longer than its field is cut as the engine
// writes it, and a record with a value a field cannot hold (a number too large, a value of another
// kind, text Windows-1252 cannot hold) is left out whole. The adds write through the table's appender
// (WholeAppender), return none, writing nothing, when a value cannot be held, and throw
// dbase::DbError when the write fails.

// A journal entry of an earlier edition, given to a holder; residuo stays empty.
struct EarlierEntry {
    QVariant datareg;
    QVariant importo;
    QVariant daravere;
    QVariant capitolo;
    QVariant voce;
    QVariant note;
    QVariant fatto;
    QVariant saldacc;  // "X" keeps it out of every list and total, as for the system's own
    double tit = 0;
};
std::optional<dbase::Dynaset::Bookmark> addEarlierEntry(WholeAppender& homebil, const EarlierEntry& entry);
// A chapter or item of an earlier chart, its kind as it comes.
std::optional<dbase::Dynaset::Bookmark> addEarlierChartName(WholeAppender& piano, const QVariant& vox,
                                                            const QVariant& tipo);

// The last choices of an earlier edition's settings row.
struct EarlierSettings {
    QVariant numerocc;
    QVariant numbanco;
    QVariant agenda;
    QVariant ccban;
};
// Writes the settings row: its current holder when one is given, and the earlier last choices when
// given and every field can hold them. False when they could not be held (the holder is written all
// the same); true, writing nothing, when the table holds no row. Throws dbase::DbError.
bool setEarlierSettings(const Db& tr9fig, std::optional<double> holder,
                        const std::optional<EarlierSettings>& settings);

}  // namespace vestaro::data
