#include "flows/giornale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleOptionViewItem>
#include <QTableView>

#include "app/cifre_griglia.h"
#include "data/flows_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dbf_table.h"
#include "tests/support/application.h"
#include "tests/support/qt_printers.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

using dbase::Connection;
using dbase::DbfTable;
using dbase::Dynaset;

// The default period of a window opened on 21 December 2026.
const Periodo kPeriodo{QDate(2026, 9, 1), QDate(2026, 12, 21)};

// The movement tables and the value-day conditions in a fresh folder.
class Giornale : public ::testing::Test {
protected:
    void SetUp() override {
        DbfTable::create(folder.file(data::kT96movFile), data::t96movFields());
        DbfTable::create(folder.file(data::kCardsFile), data::cardsFields());
        DbfTable::create(folder.file(data::kCassaFile), data::cassaFields());
        DbfTable::create(folder.file(data::kOpen2File), data::open2Fields());
        db = Connection::open(folder.path());
    }
    void TearDown() override { db->close(); }

    void append(const char* file, const QList<QVariant>& values) {
        const auto table = DbfTable::open(folder.file(QLatin1String(file)));
        table->append(values);
        table->flush();
    }
    // One t96mov row written straight into the table; an invalid value stays Null.
    void movement(const QString& conto, const QVariant& datareg, const QVariant& dataval,
                  const QString& causale, const QVariant& importo, const QVariant& daravere,
                  const QString& note = {}) {
        append(data::kT96movFile, {conto, datareg, dataval, causale, importo, daravere, QStringLiteral("rif"),
                                   QVariant(), note.isEmpty() ? QVariant() : QVariant(note), QVariant()});
    }
    void condition(const QString& tipo, const QDate& data, const QString& causale, double giorni) {
        append(data::kOpen2File, {QStringLiteral("IT001"), tipo, data, causale, giorni});
    }

    LetturaGiornale account(const QString& conto, bool valueDate = false, bool bancomat = false) {
        const QueryFlussi query = query_movimenti_conto(conto, valueDate, kPeriodo.adata);
        auto rs = Dynaset::open(db, query.testo, query.parametri);
        const CondizioniValuta conditions = leggi_condizioni(db, conto, kPeriodo.adata);
        return leggi_movimenti_conto(*rs, kPeriodo, valueDate, bancomat, conditions);
    }

    static QStringList column(const LetturaGiornale& reading, int column) {
        QStringList out;
        for (const RigaGiornale& row : reading.righe) out << row.celle.value(column);
        return out;
    }
    static QStringList sums(const Saldi& s) {
        return {QString::number(s.versati, 'f', 0), QString::number(s.prelevati, 'f', 0),
                QString::number(s.saldo(), 'f', 0)};
    }

    test::TempFolder folder;
    std::shared_ptr<Connection> db;
};

TEST(GiornalePeriodo, DefaultPeriodRunsFromTheFirstOfThreeMonthsBackToToday) {
    struct Case {
        QDate today;
        QDate from;
    };
    const Case cases[] = {
        {QDate(2027, 2, 15), QDate(2026, 11, 1)}, {QDate(2027, 4, 15), QDate(2027, 1, 1)},
        {QDate(2027, 3, 31), QDate(2026, 12, 1)}, {QDate(2026, 12, 21), QDate(2026, 9, 1)},
        {QDate(2028, 1, 1), QDate(2027, 10, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        const Periodo p = periodo_predefinito(c.today);
        EXPECT_EQ(p.dadata, c.from);
        EXPECT_EQ(p.adata, c.today);
    }
}

TEST_F(Giornale, BalancesCountAInAnyOtherLetterOutAndSkipNullBeforeAndInsideThePeriod) {
    // Before the period: they count up to the date only.
    movement("IT001", QDate(2026, 1, 10), QDate(2026, 1, 10), "Stipendio", 1000000, "A");
    movement("IT001", QDate(2026, 2, 10), QDate(2026, 2, 10), "Utenze", 200000, "D");
    movement("IT001", QDate(2026, 3, 10), QDate(2026, 3, 10), "Vecchio", 50000, "X");
    movement("IT001", QDate(2026, 4, 10), QDate(2026, 4, 10), "Vecchio", 70000, QVariant());
    // Inside it.
    movement("IT001", QDate(2026, 9, 1), QDate(2026, 9, 1), "Stipendio", 300000, "A");
    movement("IT001", QDate(2026, 10, 5), QDate(2026, 10, 5), "Assegno", 40000, "D");
    movement("IT001", QDate(2026, 10, 5), QDate(2026, 10, 5), "Assegno", 40000, "D");
    movement("IT001", QDate(2026, 11, 3), QDate(2026, 11, 3), "Vecchio", 10000, "X");
    movement("IT001", QDate(2026, 12, 21), QDate(2026, 12, 21), "Vecchio", 99000, QVariant());
    movement("IT001", QDate(2026, 12, 20), QDate(2026, 12, 20), "Senza importo", QVariant(), "A");
    // After the period's end, and another account's.
    movement("IT001", QDate(2026, 12, 22), QDate(2026, 12, 22), "Stipendio", 5000000, "A");
    movement("IT002", QDate(2026, 10, 1), QDate(2026, 10, 1), "Stipendio", 7000000, "A");

    const LetturaGiornale reading = account("IT001");
    EXPECT_EQ(sums(reading.periodo), (QStringList{"300000", "90000", "210000"}));
    EXPECT_EQ(sums(reading.alla_data), (QStringList{"1300000", "340000", "960000"}));
    EXPECT_EQ(reading.movimenti, 6);
    // Newest first; a Null direction is listed; the two identical rows both.
    EXPECT_EQ(column(reading, 0), (QStringList{"21-dic-2026", "20-dic-2026", "03-nov-2026", "05-ott-2026",
                                               "05-ott-2026", "01-set-2026"}));
    EXPECT_EQ(column(reading, 4), (QStringList{"99.000", "", "10.000", "40.000", "40.000", "300.000"}));
    EXPECT_EQ(column(reading, 5), (QStringList{"p", "v", "p", "p", "p", "v"}));
    // The operation-date view knows no deviation.
    EXPECT_EQ(column(reading, 2), QStringList(6, "?"));
}

TEST_F(Giornale, AnAccountWithoutMovementsUpToTheDateHasEverySumZero) {
    movement("IT001", QDate(2026, 12, 22), QDate(2026, 12, 22), "Stipendio", 5000000, "A");
    const LetturaGiornale reading = account("IT001");
    EXPECT_EQ(sums(reading.periodo), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(sums(reading.alla_data), (QStringList{"0", "0", "0"}));
    EXPECT_TRUE(reading.righe.isEmpty());
}

TEST_F(Giornale, MoreMovementsThanRowsListTheNewestAndTotalThemAll) {
    {
        const auto table = DbfTable::open(folder.file(data::kT96movFile));
        for (int i = 0; i < 600; ++i) {
            const QDate day = QDate(2026, 12, 21).addDays(-i / 6);
            table->append(
                {"IT001", day, day, "Assegno", 1000, "D", "rif", QVariant(), QVariant(), QVariant()});
        }
        table->flush();
    }
    const LetturaGiornale reading = account("IT001");
    ASSERT_EQ(reading.righe.size(), kRigheGiornale);
    EXPECT_EQ(reading.movimenti, 600);
    EXPECT_EQ(sums(reading.periodo), (QStringList{"0", "600000", "-600000"}));
    EXPECT_EQ(reading.righe.first().celle.value(0), "21-dic-2026");
    EXPECT_EQ(reading.righe.last().celle.value(0), "29-set-2026");

    ModelloGiornale model;
    model.mostra(LayoutGiornale::Conto, false, reading.righe);
    EXPECT_EQ(model.rowCount(), kRigheGiornale);
    EXPECT_EQ(model.movimenti(), kRigheGiornale);
    EXPECT_EQ(model.cella(498, 4), "1.000");
}

TEST_F(Giornale, ValueDateViewMarksTheDeviationFromTheConditionOfTheReason) {
    condition("p", QDate(2026, 1, 1), "Assegno", 2);
    condition("v", QDate(2026, 1, 1), "Versamento", 2);
    condition("v", QDate(2026, 1, 1), "Bonifico", 3);
    // A condition dated after the movement does not apply to it.
    condition("p", QDate(2026, 11, 1), "Utenze", 1);
    // Another account's.
    append(data::kOpen2File,
           {QStringLiteral("IT002"), QStringLiteral("p"), QDate(2026, 1, 1), "Prelievo", 0.0});

    struct Case {
        const char* what;
        QDate datareg;
        QDate dataval;
        const char* causale;
        const char* daravere;
        const char* mark;
    };
    const Case cases[] = {
        {"a withdrawal three days early, two agreed", QDate(2026, 10, 10), QDate(2026, 10, 7), "Assegno", "D",
         "-1"},
        {"a deposit three days late, two agreed", QDate(2026, 10, 11), QDate(2026, 10, 14), "Versamento", "A",
         "1"},
        {"a deposit as agreed", QDate(2026, 10, 12), QDate(2026, 10, 15), "Bonifico", "A", ""},
        {"a deposit valued before its day", QDate(2026, 10, 13), QDate(2026, 10, 12), "Versamento", "A", "?"},
        {"a withdrawal valued after its day", QDate(2026, 10, 14), QDate(2026, 10, 15), "Assegno", "D", "?"},
        {"a reason without condition", QDate(2026, 10, 15), QDate(2026, 10, 15), "Prelievo", "D", "?"},
        {"a condition dated after the movement", QDate(2026, 10, 16), QDate(2026, 10, 16), "Utenze", "D",
         "?"},
        {"a reason in other letters", QDate(2026, 10, 17), QDate(2026, 10, 15), "assegno", "D", "?"},
        {"a Null direction is a withdrawal", QDate(2026, 10, 18), QDate(2026, 10, 16), "Assegno", nullptr,
         ""},
    };
    for (const Case& c : cases)
        movement("IT001", c.datareg, c.dataval, QString::fromUtf8(c.causale), 1000,
                 c.daravere ? QVariant(QString::fromUtf8(c.daravere)) : QVariant());

    const LetturaGiornale reading = account("IT001", true);
    ASSERT_EQ(reading.righe.size(), std::size(cases));
    // Newest value date first: find each movement by its operation date in column 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString day = c.datareg.toString(QStringLiteral("dd")) + QStringLiteral("-ott-2026");
        const auto row = std::find_if(reading.righe.begin(), reading.righe.end(),
                                      [&day](const RigaGiornale& r) { return r.celle.value(1) == day; });
        ASSERT_NE(row, reading.righe.end());
        EXPECT_EQ(row->celle.value(2), QString::fromUtf8(c.mark));
    }
}

TEST_F(Giornale, ValueDateViewSelectsAndOrdersByValueDateAndStopsAtAMovementWithoutOperationDate) {
    movement("IT001", QDate(2026, 8, 30), QDate(2026, 9, 2), "Versamento", 1000, "A");
    movement("IT001", QDate(2026, 9, 3), QDate(2026, 8, 31), "Assegno", 2000, "D");
    movement("IT001", QVariant(), QDate(2026, 9, 5), "Importato", 3000, "D");
    movement("IT001", QDate(2026, 9, 1), QDate(2026, 9, 1), "Assegno", 4000, "D");

    const LetturaGiornale byValue = account("IT001", true);
    // The movement without an operation date shows its value date and ends the listing.
    EXPECT_EQ(column(byValue, 0), (QStringList{"05-set-2026"}));
    EXPECT_EQ(byValue.righe.first().celle.size(), 1);
    // The balances count every movement all the same.
    EXPECT_EQ(sums(byValue.periodo), (QStringList{"1000", "7000", "-6000"}));
    EXPECT_EQ(byValue.movimenti, 3);

    const LetturaGiornale byOperation = account("IT001");
    EXPECT_EQ(column(byOperation, 0), (QStringList{"03-set-2026", "01-set-2026"}));
    EXPECT_EQ(column(byOperation, 1), (QStringList{"31-ago-2026", "01-set-2026"}));
}

TEST_F(Giornale, DebitCardJournalListsTheBancomatReasonWhileTheDateBalanceTakesTheWholeAccount) {
    movement("IT001", QDate(2026, 10, 1), QDate(2026, 10, 1), "BANCOMAT", 50000, "D");
    movement("IT001", QDate(2026, 10, 2), QDate(2026, 10, 2), "Bancomat", 20000, "A");
    movement("IT001", QDate(2026, 10, 3), QDate(2026, 10, 3), "Assegno", 70000, "D");
    const LetturaGiornale reading = account("IT001", false, true);
    EXPECT_EQ(column(reading, 3), (QStringList{"Bancomat", "BANCOMAT"}));
    EXPECT_EQ(sums(reading.periodo), (QStringList{"20000", "50000", "-30000"}));
    EXPECT_EQ(sums(reading.alla_data), (QStringList{"20000", "120000", "-100000"}));
}

TEST_F(Giornale, CardOperationsAreAlwaysMoneyOutAndTheirFeesCountNowhere) {
    append(data::kCardsFile, {"4000", QDate(2026, 10, 1), "Libri", 50000, 2500, "R. 1", QVariant()});
    append(data::kCardsFile, {"4000", QDate(2026, 11, 1), "Cena", 80000, 0, "R. 2", "B"});
    append(data::kCardsFile, {"4000", QDate(2026, 8, 31), "Prima", 10000, 0, "R. 0", QVariant()});
    append(data::kCardsFile, {"5000", QDate(2026, 11, 1), "Altra carta", 10000, 0, "R. 3", QVariant()});
    const QueryFlussi query = query_operazioni_carta(QStringLiteral("4000"), kPeriodo);
    auto rs = Dynaset::open(db, query.testo, query.parametri);
    const LetturaGiornale reading = leggi_operazioni_carta(*rs);
    EXPECT_EQ(sums(reading.periodo), (QStringList{"0", "130000", "-130000"}));
    ASSERT_EQ(reading.righe.size(), 2);
    EXPECT_EQ(reading.righe[0].celle, (QStringList{"01-nov-2026", "Cena", "80.000", "", "R. 2", "B"}));
    EXPECT_EQ(reading.righe[1].celle, (QStringList{"01-ott-2026", "Libri", "50.000", "2.500", "R. 1", ""}));
}

TEST_F(Giornale, CashJournalShowsTheStoredDirectionAndTheHoldersBalances) {
    append(data::kCassaFile, {3.0, QDate(2026, 1, 5), "Prelievo", "A", 500000, QVariant()});
    append(data::kCassaFile, {3.0, QDate(2026, 10, 5), "Spesa", "D", 30000, "B"});
    append(data::kCassaFile, {3.0, QDate(2026, 11, 5), "Vecchia", "x", 1000, QVariant()});
    append(data::kCassaFile, {4.0, QDate(2026, 11, 5), "Altro titolare", "A", 9000, QVariant()});
    const QueryFlussi query = query_cassa(3, kPeriodo.adata);
    auto rs = Dynaset::open(db, query.testo, query.parametri);
    const LetturaGiornale reading = leggi_cassa(*rs, kPeriodo);
    EXPECT_EQ(sums(reading.periodo), (QStringList{"0", "31000", "-31000"}));
    EXPECT_EQ(sums(reading.alla_data), (QStringList{"500000", "31000", "469000"}));
    ASSERT_EQ(reading.righe.size(), 2);
    EXPECT_EQ(reading.righe[0].celle, (QStringList{"05-nov-2026", "1.000", "x", "", "Vecchia"}));
    EXPECT_EQ(reading.righe[1].celle, (QStringList{"05-ott-2026", "30.000", "D", "B", "Spesa"}));
}

TEST_F(Giornale, RowsKeepTheRecordNumberOfTheirMovement) {
    movement("IT001", QDate(2026, 10, 1), QDate(2026, 10, 1), "Assegno", 1000, "D");
    movement("IT002", QDate(2026, 10, 2), QDate(2026, 10, 2), "Assegno", 2000, "D");
    movement("IT001", QDate(2026, 10, 3), QDate(2026, 10, 3), "Assegno", 3000, "D");
    const LetturaGiornale reading = account("IT001");
    ASSERT_EQ(reading.righe.size(), 2);
    EXPECT_EQ(reading.righe[0].movimento, 3u);
    EXPECT_EQ(reading.righe[1].movimento, 1u);
    ModelloGiornale model;
    model.mostra(LayoutGiornale::Conto, false, reading.righe);
    EXPECT_EQ(model.movimento(0), 3u);
    EXPECT_EQ(model.movimento(2), 0u);
}

TEST(GiornaleColonne, HeadingsFollowTheViewAndDateColumnsHoldEveryDateWhole) {
    EXPECT_EQ(colonne_giornale(LayoutGiornale::Conto, false)[0].intestazione, "Data");
    EXPECT_EQ(colonne_giornale(LayoutGiornale::Conto, true)[0].intestazione, "Valuta");
    EXPECT_EQ(colonne_giornale(LayoutGiornale::Conto, true)[1].intestazione, "Data");
    EXPECT_EQ(colonne_giornale(LayoutGiornale::Carta, false).size(), 6);
    EXPECT_EQ(colonne_giornale(LayoutGiornale::Cassa, false)[3].intestazione, " Bil");

    test::application();
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    for (LayoutGiornale layout : {LayoutGiornale::Conto, LayoutGiornale::Carta, LayoutGiornale::Cassa}) {
        const ColonnaGiornale date = colonne_giornale(layout, false)[0];
        EXPECT_GE(larghezza_colonna_giornale(font, date, 0), metrics.horizontalAdvance("28-set-2000"));
    }
}

TEST(GiornaleColonne, AFigureTooWideForItsCellShowsStarsAcrossIt) {
    test::application();
    const QFontMetrics metrics(QApplication::font());
    const QString figure = QStringLiteral("999.999.999.999.999");
    EXPECT_EQ(cifra_in_larghezza(figure, metrics, metrics.horizontalAdvance(figure)), figure);
    const int narrow = metrics.horizontalAdvance(QStringLiteral("9.999.999"));
    const QString stars = cifra_in_larghezza(figure, metrics, narrow);
    ASSERT_FALSE(stars.isEmpty());
    EXPECT_EQ(stars, QString(stars.size(), '*'));
    EXPECT_LE(metrics.horizontalAdvance(stars), narrow);

    // Through the delegate of a grid: the amount column of a narrow cell, not the reason column.
    ModelloGiornale model;
    model.mostra(LayoutGiornale::Conto, false,
                 {{1,
                   {"01-set-2026", "01-set-2026", "?", "Una causale lunghissima davvero",
                    "999.999.999.999.999", "p", "", "", ""}}});
    QTableView view;
    view.setModel(&model);
    DelegatoCifre delegate([&model](int column) { return model.colonne().value(column).cifra; });
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = QRect(0, 0, narrow, 20);
    const QString amount = delegate.testo(option, model.index(0, 4));
    ASSERT_FALSE(amount.isEmpty());
    EXPECT_EQ(amount, QString(amount.size(), '*'));
    EXPECT_EQ(delegate.testo(option, model.index(0, 3)), "Una causale lunghissima davvero");
}

}  // namespace
}  // namespace vestaro
