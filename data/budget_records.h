#pragma once

// Record access for the budget table: the form every writer keeps for the month and the side, so that
// the month view, its totals, the prints and the analysis, which select a month by comparing texts,
// find every row.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "data/record_at.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"

namespace vestaro::data {

using Db = std::shared_ptr<dbase::Connection>;

// The largest amount a budget row holds: the fields take 15 digits and a sign.
inline constexpr double kMaxBudgetAmount = 999999999999999;

// The side of a row: segno "A" income, "D" expenses.
enum class BudgetSide { Income, Expenses };
QString budgetSideCode(BudgetSide side);
// Readers take "A" as income and any other segno as an expense. The mark compares ignoring case, as
// the engine's text comparisons do, so that a query by side and a total by side agree.
bool isBudgetIncome(const QVariant& segno);

// The month's key as stored: the digits with no blank, the month without a leading zero ("1997",
// "3").
QString budgetYear(int year);
QString budgetMonth(int month);

// What a row is written with; an amount left empty is stored empty (Null).
struct BudgetRow {
    int anno = 0;
    int mese = 0;  // 1 to 12
    BudgetSide side = BudgetSide::Expenses;
    QString capitolo;
    std::optional<double> prevent;
    std::optional<double> consunt;
};

// Adds a row. Returns its record number. Throws dbase::DbError (an amount too large for its field is
// refused so, and nothing is written).
dbase::Dynaset::Bookmark addBudgetRow(const Db& budget, const BudgetRow& row);
// Rewrites every field of the row with that record number. False, writing nothing, when the row no
// longer exists. Throws dbase::DbError.
bool editBudgetRow(const Db& budget, dbase::Dynaset::Bookmark record, const BudgetRow& row);
// Deletes the row with that record number. False when it no longer exists. Throws dbase::DbError.
bool deleteBudgetRow(const Db& budget, dbase::Dynaset::Bookmark record);

// Adds a row without amounts for every chapter of the list that the month's side does not hold yet
// (names compared as the engine compares texts, ignoring case and accents; an empty name is passed
// over), in the list's order, in one transaction. Returns how many were added. Throws
// dbase::DbError; nothing is then written.
int addMissingBudgetChapters(const Db& budget, int anno, int mese, BudgetSide side,
                             const QStringList& chapters);

// A budget row of an earlier edition, its values as they come: text cut to its field, a row with a
// value a field cannot hold left out whole (none, nothing written). budget is the table's appender. Throws
// dbase::DbError when the write fails.
struct EarlierBudgetRow {
    QVariant anno;
    QVariant mese;
    QVariant capitolo;
    QVariant segno;
    QVariant prevent;
    QVariant consunt;
};
std::optional<dbase::Dynaset::Bookmark> addEarlierBudgetRow(WholeAppender& budget,
                                                            const EarlierBudgetRow& row);

}  // namespace vestaro::data
