#pragma once

// The budget window's month view without the window: its queries, the texts of its grid and the six
// totals beside it.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "data/budget_records.h"
#include "platform/dbase/dynaset.h"

namespace vestaro {

// The grid's data rows, under its heading row: further rows of the month are not listed.
constexpr int kRigheBudget = 499;
// Columns: chapter, planned, actual, deviation in per cent.
constexpr int kColonneBudget = 4;

// A query of the budget table with its bound parameters.
struct QueryBudget {
    QString testo;
    QVariantList parametri;
};

// The month view of one side, in chapter order.
QueryBudget query_vista(data::BudgetSide side, int anno, int mese);
// Both sides of the month, for its totals.
QueryBudget query_mese(int anno, int mese);

// The caption of the view's title: "Spese del mese di Marzo 1997", "Incassi del mese di ...".
QString titolo_vista(data::BudgetSide side, int anno, int mese);

// An amount field: empty (Null) or a number.
std::optional<double> importo_di(const QVariant& value);

// One row of the month view: a record of the table.
struct VoceBudget {
    dbase::Dynaset::Bookmark record = 0;
    QString capitolo;
    std::optional<double> prevent;
    std::optional<double> consunt;
};

// The rows of a result, from its first record, at most `massimo` of them. Throws dbase::DbError.
std::vector<VoceBudget> leggi_voci(dbase::Dynaset& rs, int massimo = kRigheBudget);

// (consunt - prevent) / prevent x 100 when both amounts are present, 0 when prevent is 0; none
// otherwise.
std::optional<double> scostamento(const std::optional<double>& prevent, const std::optional<double>& consunt);

// The grid's heading row.
std::array<QString, kColonneBudget> intestazioni_budget();
// The text a column is measured by, and how many characters of a figure it holds: the widest figure
// the column shows whole, the chapter's 25 characters measured in digits. The deviation's column
// holds six: amounts are positive, so no deviation is below -100 and "-33,33" fits whole.
QString campione_colonna_budget(int colonna);
int capienza_colonna_budget(int colonna);

// The texts of a grid row: the chapter as stored, the amounts in "###,###,###", the deviation in
// "##.##"; an empty amount leaves its cell and the deviation's empty. A figure longer than its column
// holds shows "*" across the column: cut, it would read as another figure.
std::array<QString, kColonneBudget> celle_budget(const VoceBudget& voce);

// The month's six totals.
struct TotaliBudget {
    double incassi = 0;       // actual income
    double spese = 0;         // actual expenses
    double incassi_prev = 0;  // planned income
    double spese_prev = 0;    // planned expenses
    double saldo() const { return incassi - spese; }
    double saldo_prev() const { return incassi_prev - spese_prev; }
    // Adds a row: segno "A" to the income, any other to the expenses; an empty amount adds nothing.
    void aggiungi(const QVariant& segno, const QVariant& prevent, const QVariant& consunt);
};
// The totals of every row of a result, from its first record. Throws dbase::DbError.
TotaliBudget totali_budget(dbase::Dynaset& rs);

// The chart's names of a kind ("c" chapters, "v" items) in name order, empty names included. Throws
// dbase::DbError.
QStringList nomi_piano(const data::Db& piano, bool capitoli);

}  // namespace vestaro
