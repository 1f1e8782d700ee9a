/*
 * Keeps the household journal, its chart names, the cost holders and the settings row, each
 * through a dynaset opened for the call. Changes follow one path: open a table or reach a record
 * by its bookmark, start with addNew or edit, set the fields, then update. The holder functions
 * share state in the settings row, where tit is the current holder and riten the highest code
 * given out, so adding or deleting a holder touches two tables and runs as one operation. Rows of
 * earlier editions go through a WholeAppender instead, with their values passed on as they come.
 */
#include "data/ledger_records.h"

#include <algorithm>
#include <optional>

#include "data/ledger_tables.h"
#include "data/record_at.h"
#include "platform/dbase/transaction.h"

namespace vestaro::data {

using dbase::Dynaset;

namespace {

const QString kTit = QStringLiteral("tit");
// In the settings row this field holds the last holder code given out; open1 has a field of the
// same name with another meaning.
const QString kRiten = QStringLiteral("riten");

// The caller's transaction when one is under way, else one of our own.
class Operation {
public:
    // With a transaction already current, own_ stays empty and commit() does nothing, so the outer
    // caller decides when the writes are committed.
    Operation() {
        if (!dbase::Transaction::current()) own_.emplace();
    }
    void commit() {
        if (own_) own_->commit();
    }

private:
    std::optional<dbase::Transaction> own_;
};

// Call between addNew or edit and update. It leaves saldacc alone, so editing an entry keeps the
// mark it had.
void writeEntry(Dynaset& rs, const JournalEntry& entry) {
    rs.setValue(QStringLiteral("datareg"), entry.datareg);
    rs.setValue(QStringLiteral("importo"), entry.importo);
    rs.setValue(QStringLiteral("daravere"), entry.income ? QStringLiteral("A") : QStringLiteral("D"));
    rs.setValue(QStringLiteral("capitolo"), entry.capitolo);
    rs.setValue(QStringLiteral("voce"), entry.voce);
    rs.setValue(QStringLiteral("fatto"), entry.settled ? QStringLiteral("1") : QStringLiteral("0"));
    rs.setValue(kTit, entry.tit);
    rs.setValue(QStringLiteral("note"), entry.note);
}

// Null counts as 0, which lets an unset code or the maximum of an empty table enter the
// arithmetic.
double number(const QVariant& value) { return value.isValid() ? value.toDouble() : 0; }

// The settings row, current; null when the table holds none.
std::unique_ptr<Dynaset> settingsRow(const Db& tr9fig) {
    auto rs = Dynaset::open(tr9fig, QLatin1String(kTr9figTable));
    if (rs->eof()) return nullptr;
    rs->moveFirst();
    return rs;
}

}  // namespace

// The size test comes first because front() needs a non-empty string; empty text and longer text
// such as "XX" are not hidden.
bool isHiddenEntry(const QString& saldacc) {
    // "X" or "x": no other character folds to them.
    return saldacc.size() == 1 && (saldacc.front() == u'X' || saldacc.front() == u'x');
}

Dynaset::Bookmark addJournalEntry(const Db& homebil, const JournalEntry& entry) {
    auto rs = Dynaset::open(homebil, QLatin1String(kHomebilTable));
    rs->addNew();
    writeEntry(*rs, entry);
    rs->update();
    // The bookmark is read after update(), once the new record has been written.
    return rs->lastModified();
}

bool editJournalEntry(const Db& homebil, Dynaset::Bookmark entry, const JournalEntry& values) {
    const auto rs = recordAt(homebil, kHomebilTable, entry);
    if (!rs) return false;
    rs->edit();
    writeEntry(*rs, values);
    rs->update();
    return true;
}

bool journalEntryExists(const Db& homebil, Dynaset::Bookmark entry) {
    return recordAt(homebil, kHomebilTable, entry) != nullptr;
}

bool deleteJournalEntry(const Db& homebil, Dynaset::Bookmark entry) {
    const auto rs = recordAt(homebil, kHomebilTable, entry);
    if (!rs) return false;
    rs->deleteRecord();
    return true;
}

QString chartKindCode(ChartKind kind) {
    return kind == ChartKind::Chapter ? QStringLiteral("c") : QStringLiteral("v");
}

void addChartName(const Db& piano, const QString& vox, ChartKind kind) {
    auto rs = Dynaset::open(piano, QLatin1String(kPianoTable));
    rs->addNew();
    rs->setValue(QStringLiteral("vox"), vox);
    rs->setValue(QStringLiteral("tipo"), chartKindCode(kind));
    rs->update();
}

// The kind code can go into the query text because it is only "c" or "v"; the name is bound. Case
// is ignored, and of several matches only the first in vox order is deleted.
bool removeChartName(const Db& piano, const QString& vox, ChartKind kind) {
    auto rs = Dynaset::open(
        piano, QStringLiteral("select * from piano where tipo = '%1' order by vox").arg(chartKindCode(kind)));
    if (!rs->findFirst(QStringLiteral("lcase(vox) = lcase(?)"), {vox})) return false;
    rs->deleteRecord();
    return true;
}

double currentHolder(const Db& tr9fig) {
    const auto row = settingsRow(tr9fig);
    return row ? number(row->value(kTit)) : 0;
}

double lastHolderCode(const Db& tr9fig) {
    const auto row = settingsRow(tr9fig);
    return row ? number(row->value(kRiten)) : 0;
}

void setCurrentHolder(const Db& tr9fig, double code) {
    const auto row = settingsRow(tr9fig);
    if (!row) return;
    row->edit();
    row->setValue(kTit, code);
    row->update();
}

// Taking the larger of riten and the table's maximum keeps a deleted holder's code from being
// reused: with riten 7 and 5 as the highest code left, the result is 8. The reserved code is
// stepped over.
double nextHolderCode(const Db& titcosto, const Db& tr9fig) {
    double largest = lastHolderCode(tr9fig);
    const auto codes = Dynaset::open(titcosto, QStringLiteral("select max(tit) as massimo from titcosto"));
    if (!codes->eof()) largest = std::max(largest, number(codes->value(0)));
    double code = largest + 1;
    if (code == kReservedHolder) ++code;
    return code;
}

double addHolder(const Db& titcosto, const Db& tr9fig, const QString& name) {
    Operation operation;
    // Worked out inside the operation, so the code is read and recorded in the same transaction.
    // Without a settings row the holder is still added, and later codes rest on the table's
    // maximum alone.
    const double code = nextHolderCode(titcosto, tr9fig);
    auto holders = Dynaset::open(titcosto, QLatin1String(kTitcostoTable));
    holders->addNew();
    holders->setValue(kTit, code);
    holders->setValue(QStringLiteral("nometit"), name);
    holders->update();
    if (const auto row = settingsRow(tr9fig)) {
        row->edit();
        row->setValue(kRiten, code);
        row->setValue(kTit, code);
        row->update();
    }
    operation.commit();
    return code;
}

bool deleteHolder(const Db& titcosto, const Db& tr9fig, double code) {
    Operation operation;
    auto holders = Dynaset::open(titcosto, QStringLiteral("select * from titcosto where tit = ?"), {code});
    if (holders->eof()) return false;
    holders->moveFirst();
    holders->deleteRecord();
    // The current holder becomes 0 whichever one was selected; riten is left as it is, so the
    // deleted code still counts in nextHolderCode.
    setCurrentHolder(tr9fig, 0);
    operation.commit();
    return true;
}

std::optional<Dynaset::Bookmark> addEarlierEntry(WholeAppender& homebil, const EarlierEntry& entry) {
    return homebil.append({{"datareg", entry.datareg},
                           {"importo", entry.importo},
                           {"daravere", entry.daravere},
                           {"capitolo", entry.capitolo},
                           {"voce", entry.voce},
                           {"note", entry.note},
                           {"fatto", entry.fatto},
                           {"saldacc", entry.saldacc},
                           {"tit", entry.tit}});
}

std::optional<Dynaset::Bookmark> addEarlierChartName(WholeAppender& piano, const QVariant& vox,
                                                     const QVariant& tipo) {
    return piano.append({{"vox", vox}, {"tipo", tipo}});
}

// The result tells only whether the earlier settings fit their fields; it is also true when there
// is no row to write to. Settings that do not fit are left out together, yet a given holder is
// still written and the result is false.
bool setEarlierSettings(const Db& tr9fig, std::optional<double> holder,
                        const std::optional<EarlierSettings>& settings) {
    const auto row = settingsRow(tr9fig);
    if (!row) return true;
    FieldValues earlier;
    if (settings)
        earlier = {{"numerocc", settings->numerocc},
                   {"numbanco", settings->numbanco},
                   {"agenda", settings->agenda},
                   {"ccban", settings->ccban}};
    const bool held = holdsAll(*row, earlier);
    // Leaves before edit() when neither a holder nor usable settings remain to be written.
    if (!holder && (earlier.isEmpty() || !held)) return held;
    row->edit();
    if (holder) row->setValue(kTit, *holder);
    if (held)
        for (const auto& [name, value] : earlier) row->setValue(QLatin1String(name), value);
    row->update();
    return held;
}

}  // namespace vestaro::data
