/*
 * Adds, edits and deletes budget rows and fills a month with the chapters it lacks. Rows entered
 * here pass through one writer, which turns year, month and side into the texts that queries
 * compare, so the look-up for missing chapters and the writer must use the same conversions. Rows
 * of earlier editions bypass that writer and go to an appender with their values as given.
 */
#include "data/budget_records.h"

#include <optional>

#include "data/budget_tables.h"
#include "data/record_at.h"
#include "platform/dbase/transaction.h"

namespace vestaro::data {

using dbase::Dynaset;

namespace {

// Keeps an amount not entered apart from zero: no value is stored as Null, 0 as 0.
QVariant amount(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }

// Sets all six fields, so on an edit an empty amount clears the one stored before.
void writeRow(Dynaset& rs, const BudgetRow& row) {
    rs.setValue(QStringLiteral("anno"), budgetYear(row.anno));
    rs.setValue(QStringLiteral("mese"), budgetMonth(row.mese));
    rs.setValue(QStringLiteral("capitolo"), row.capitolo);
    rs.setValue(QStringLiteral("segno"), budgetSideCode(row.side));
    rs.setValue(QStringLiteral("prevent"), amount(row.prevent));
    rs.setValue(QStringLiteral("consunt"), amount(row.consunt));
}

}  // namespace

QString budgetSideCode(BudgetSide side) {
    return side == BudgetSide::Income ? QStringLiteral("A") : QStringLiteral("D");
}

bool isBudgetIncome(const QVariant& segno) {
    // A segno without a value reads as empty text and so counts as an expense.
    return segno.toString().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
}

// QString::number adds no grouping sign, so 1997 gives "1997" and fits the four characters of
// anno.
QString budgetYear(int year) { return QString::number(year); }
QString budgetMonth(int month) { return QString::number(month); }

Dynaset::Bookmark addBudgetRow(const Db& budget, const BudgetRow& row) {
    auto rs = Dynaset::open(budget, QLatin1String(kBudgetTable));
    rs->addNew();
    writeRow(*rs, row);
    rs->update();
    // Read after update, because the new row has no record number to report until it is written.
    return rs->lastModified();
}

bool editBudgetRow(const Db& budget, Dynaset::Bookmark record, const BudgetRow& row) {
    const auto rs = recordAt(budget, kBudgetTable, record);
    if (!rs) return false;
    rs->edit();
    writeRow(*rs, row);
    rs->update();
    return true;
}

bool deleteBudgetRow(const Db& budget, Dynaset::Bookmark record) {
    const auto rs = recordAt(budget, kBudgetTable, record);
    if (!rs) return false;
    rs->deleteRecord();
    return true;
}

int addMissingBudgetChapters(const Db& budget, int anno, int mese, BudgetSide side,
                             const QStringList& chapters) {
    std::optional<dbase::Transaction> own;
    // A transaction is opened only when none is under way. Otherwise the rows belong to the
    // caller's, and they stand or fall with its commit.
    if (!dbase::Transaction::current()) own.emplace();
    auto rs = Dynaset::open(budget, QLatin1String(kBudgetTable));
    int added = 0;
    for (const QString& chapter : chapters) {
        if (chapter.isEmpty()) continue;
        // Asked again for each chapter, so that a chart listing a name twice gets one row for it.
        const auto present = Dynaset::open(
            budget,
            QStringLiteral("select * from budget where segno = ? and anno = ? and mese = ? and capitolo = ?"),
            {budgetSideCode(side), budgetYear(anno), budgetMonth(mese), chapter});
        // The query must see rows added earlier in this loop. With "Luce" already stored, the list
        // "Affitto", "Affitto", "Luce" adds the first, then finds it for the second, finds "Luce"
        // too, and returns 1.
        if (!present->eof()) continue;
        BudgetRow row;
        row.anno = anno;
        row.mese = mese;
        row.side = side;
        row.capitolo = chapter;
        rs->addNew();
        writeRow(*rs, row);
        rs->update();
        ++added;
    }
    // Reached only when every chapter went through; an exception leaves the loop before it.
    if (own) own->commit();
    return added;
}

std::optional<Dynaset::Bookmark> addEarlierBudgetRow(WholeAppender& budget, const EarlierBudgetRow& row) {
    // The values skip budgetYear, budgetMonth and budgetSideCode, so the caller must bring them in
    // stored form: a mese of "03" would not match queries that look for "3".
    return budget.append({{"anno", row.anno},
                          {"mese", row.mese},
                          {"capitolo", row.capitolo},
                          {"segno", row.segno},
                          {"prevent", row.prevent},
                          {"consunt", row.consunt}});
}

}  // namespace vestaro::data
