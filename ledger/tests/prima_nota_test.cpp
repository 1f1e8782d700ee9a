#include "ledger/prima_nota.h"

#include <gtest/gtest.h>

#include "tests/support/qt_printers.h"

namespace vestaro {
namespace {

const QString kSelect = QStringLiteral("select * from homebil where tit = 3");
const QString kPeriod = QStringLiteral(
    " and datevalue([datareg]) >= datevalue(\"01-nov-2026\") and datevalue([datareg]) <= "
    "datevalue(\"01-mar-2027\")");

// The filters as the window shows them.
FiltriPrimaNota filtri(bool impegni, bool saldato, bool capitoli = false, const QString& capitolo = {},
                       bool voci = false, const QString& voce = {}) {
    FiltriPrimaNota f;
    f.impegni = impegni;
    f.saldato = saldato;
    f.capitoli = capitoli;
    f.capitolo = capitolo;
    f.voci = voci;
    f.voce = voce;
    return f;
}

TEST(PrimaNota, QueryTakesAtMostOneFilterCriterionAndBindsNames) {
    struct Case {
        const char* what;
        FiltriPrimaNota filtri;
        QString criterion;
        QVariantList params;
    };
    const Case cases[] = {
        {"no box ticked", filtri(false, false), "", {}},
        {"both states", filtri(true, true), "", {}},
        {"pending only", filtri(true, false), " and fatto = '0'", {}},
        {"settled only", filtri(false, true), " and fatto = '1'", {}},
        {"a chapter, whatever the states", filtri(true, false, true, "Casa"), " and capitolo = ?", {"Casa"}},
        {"the chapter list's \"tutti\"", filtri(true, false, true, "tutti"), "", {}},
        {"an item", filtri(false, true, false, "", true, "Luce"), " and voce = ?", {"Luce"}},
        {"the item list's \"tutte\"", filtri(false, true, false, "", true, "tutte"), "", {}},
        {"a chapter box ticked with no choice yet",
         filtri(true, false, true, "", false, ""),
         " and fatto = '0'",
         {}},
        {"a chapter before an item",
         filtri(false, false, true, "Casa", true, "Luce"),
         " and capitolo = ?",
         {"Casa"}},
        {"a name holding quotes",
         filtri(false, false, true, "L'auto \"nuova\""),
         " and capitolo = ?",
         {"L'auto \"nuova\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QueryPrimaNota query = query_prima_nota(3, c.filtri, QDate(2026, 11, 1), QDate(2027, 3, 1));
        EXPECT_EQ(query.testo(), kSelect + c.criterion + kPeriod + " order by datareg desc, capitolo");
        EXPECT_EQ(query.parametri, c.params);
    }
}

TEST(PrimaNota, ReSortingKeepsTheSelectionAndChangesTheOrder) {
    const QueryPrimaNota query =
        query_prima_nota(3, filtri(true, false, true, "Casa"), QDate(2026, 11, 1), QDate(2027, 3, 1));
    const QString selection = kSelect + " and capitolo = ?" + kPeriod;
    EXPECT_EQ(query.ordinata(OrdinePrimaNota::Capitoli).testo(),
              selection + " order by capitolo, datareg desc");
    EXPECT_EQ(query.ordinata(OrdinePrimaNota::Voci).testo(), selection + " order by voce, datareg desc");
    EXPECT_EQ(query.ordinata(OrdinePrimaNota::Voci).parametri, query.parametri);
    EXPECT_EQ(query.ordinata(OrdinePrimaNota::Voci).ordinata(OrdinePrimaNota::Data).testo(), query.testo());
}

TEST(PrimaNota, BalanceIsIncomeLessExpensesOfBothStates) {
    TotaliPrimaNota t;
    t.incassi_saldati = 1000;
    t.spese_saldate = 300;
    t.incassi_da_saldare = 50;
    t.spese_da_saldare = 7;
    EXPECT_EQ(t.incassi(), 1050);
    EXPECT_EQ(t.spese(), 307);
    EXPECT_EQ(t.saldo_prima_nota(), 743);
}

TEST(PrimaNota, ModelHas499RowsAndEmptyCellsBeyondTheListedEntries) {
    ModelloPrimaNota model;
    EXPECT_EQ(model.rowCount(), kRighePrimaNota);
    EXPECT_EQ(model.columnCount(), kColonnePrimaNota);
    RigaPrimaNota row;
    row.registrazione = 7;
    row.celle[0] = "05-mar-1997";
    QVector<RigaPrimaNota> rows(kRighePrimaNota + 10, row);
    model.mostra(rows);
    EXPECT_EQ(model.registrazioni(), kRighePrimaNota);
    EXPECT_EQ(model.rowCount(), kRighePrimaNota);
    EXPECT_EQ(model.data(model.index(498, 0)).toString(), "05-mar-1997");
    EXPECT_EQ(model.registrazione(498), 7u);
    model.mostra({row});
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "");
    EXPECT_EQ(model.registrazione(1), 0u);
    model.svuota();
    EXPECT_EQ(model.registrazioni(), 0);
    EXPECT_EQ(model.rowCount(), kRighePrimaNota);
}

}  // namespace
}  // namespace vestaro
