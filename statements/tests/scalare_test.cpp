#include "statements/scalare.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/families/visore_pagine.h"
#include "app/shared_state.h"
#include "app/stampa.h"
#include "data/statements_tables.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/db_error.h"
#include "platform/dbase/dbf_table.h"
#include "platform/runtime/clock.h"
#include "statements/comuni.h"
#include "tests/support/application.h"
#include "tests/support/captured_print.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_folder.h"

namespace vestaro {
namespace {

QString trimmed_right(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

QStringList testi(const QVector<LineaScalare>& righe) {
    QStringList out;
    for (const LineaScalare& r : righe) out << trimmed_right(r.testo);
    return out;
}

QDate d(int y, int m, int g) { return QDate(y, m, g); }

// The worked example: a deposit, a second one that raises the balance, a withdrawal that takes it
// into debit; a credit rate of four decimals, a higher credit threshold never reached, a debit rate.
struct Esempio {
    QVector<CondizioneTasso> credito{{d(2026, 1, 1), 50000000, 90000, 270000},
                                     {d(2026, 1, 1), 0, 78125, 270000}};
    QVector<CondizioneTasso> debito{{d(2026, 1, 1), 0, 125000, 0}};
    QVector<MovimentoScalare> movimenti{
        {d(2026, 3, 1), false, 1235122}, {d(2026, 3, 29), false, 9216036}, {d(2026, 4, 10), true, 12000000}};
    QDate dataint = d(2026, 4, 30);
};

QVector<LineaScalare> calcola(const Esempio& e, const QDate& dadata, CalcoloScalare** fuori = nullptr) {
    static std::unique_ptr<CalcoloScalare> tenuto;
    tenuto = std::make_unique<CalcoloScalare>(dadata, e.dataint, e.credito, e.debito);
    for (const MovimentoScalare& m : e.movimenti) tenuto->aggiungi(m);
    tenuto->chiudi();
    if (fuori) *fuori = tenuto.get();
    return tenuto->righe().linee() + blocchi_interessi(tenuto->numeri_credito(), tenuto->numeri_debito(),
                                                       tenuto->ritenuta(), e.dataint);
}

TEST(Scalare, WorkedExampleGivesItsLinesToTheLira) {
    const QStringList attese = {
        "01/03/26     1.235.122  28                        34.583       7.402",
        "29/03/26    10.451.158  12                       125.414      26.843",
        "10/04/26    -1.548.842  20         30.977                     10.608-",
        "",
        "10/04/26    -1.548.842  SALDO A DEBITO",
        "Conteggio Interessi CREDITORI alla data 30-apr-2026",
        // The per-rate gross is worked out from the summed numbers: 34.246, one lira more than the
        // two lines' interests, and not one less from a rounding of the computer's.
        "Tasso    7,813      Numeri       159.997 Interessi lordi      34.246",
        "                                         Interessi netti      25.000",
        "                                  Totale Interessi lordi      34.246",
        "Ritenuta fiscale 27,                     Interessi netti      25.000",
        "Conteggio Interessi DEBITORI alla data 30-apr-2026",
        "Tasso     12,5      Numeri        30.977 Interessi            10.608-",
        "                                  Totale Interessi debito     10.608-",
    };
    const QVector<LineaScalare> righe = calcola(Esempio{}, QDate());
    EXPECT_EQ(testi(righe), attese);
    for (const LineaScalare& r : righe) EXPECT_EQ(r.testo.size(), 80);
}

TEST(Scalare, RateIsChosenByThresholdAndDateAsStored) {
    // Walked as read: threshold descending, then date descending.
    const QVector<CondizioneTasso> condizioni{{d(2026, 6, 1), 10000000, 30000, 0},
                                              {d(2026, 1, 1), 10000000, 27500, 0},
                                              {d(2026, 6, 1), 0, 15000, 0},
                                              {d(2026, 1, 1), 0, 10000, 0}};
    struct Caso {
        double saldo;
        QDate dataval;
        Tasso4 tasso;  // 0: no condition
    };
    const Caso casi[] = {
        {10000000, d(2026, 3, 15), 27500},  // a balance equal to the threshold takes it
        {9999999, d(2026, 3, 15), 10000},   // one lira under it does not
        {10000000, d(2026, 6, 1), 30000},   // a value date equal to the condition's date takes it
        {10000000, d(2026, 5, 31), 27500},  // a rate starting the day after does not apply yet
        {-12000000, d(2026, 6, 2), 30000},  // a debit balance counts by its absolute value
        {0, d(2026, 1, 1), 10000},          // a zero balance takes the lowest threshold
        {500, d(2025, 12, 31), 0},          // before every condition: none
        {20000000, d(2027, 1, 1), 30000},   // the latest date among equal thresholds wins
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString("%1 %2").arg(c.saldo).arg(c.dataval.toString(Qt::ISODate)).toStdString());
        const CondizioneTasso* scelta = condizione_tasso(condizioni, c.saldo, c.dataval);
        EXPECT_EQ(scelta ? scelta->tasso : 0, c.tasso);
    }
}

TEST(Scalare, StoredRatesAreReadExactlyInTenThousandths) {
    // A rate read through its text would come back as "1E-04" for the smallest of them.
    EXPECT_EQ(tasso_esatto(0.0001), 1);
    EXPECT_EQ(tasso_esatto(7.8125), 78125);
    EXPECT_EQ(tasso_esatto(0.1), 1000);
    EXPECT_EQ(tasso_esatto(2.675), 26750);
    EXPECT_EQ(tasso_esatto(QVariant()), 0);
}

TEST(Scalare, FromDateWithEarlierMovementsOpensOnTheRealBalance) {
    Esempio e;
    e.movimenti.prepend({d(2026, 1, 15), false, 5000000});
    CalcoloScalare* calcolo = nullptr;
    const QStringList righe = testi(calcola(e, d(2026, 2, 1), &calcolo));
    // The movement before the from-date makes the opening line on it, with its days to the first
    // movement and its numbers; the balances after it are the account's.
    ASSERT_GE(righe.size(), 4);
    EXPECT_EQ(righe[0], "01/02/26     5.000.000  28                       140.000      29.965   RIPORTO");
    EXPECT_EQ(righe[1], "01/03/26     6.235.122  28                       174.583      37.368");
    EXPECT_EQ(righe[2], "29/03/26    15.451.158  12                       185.414      39.686");
    EXPECT_EQ(righe[3], "10/04/26     3.451.158  20                        69.023      14.773");
    EXPECT_EQ(calcolo->movimenti(), 4);
    EXPECT_EQ(calcolo->saldo(), 3451158);
    // Numbers: 5.000.000 x 28 + 6.235.122 x 28 + 15.451.158 x 12 + 3.451.158 x 20 = 569.020.472.
    const QVector<NumeriTasso> cre = calcolo->numeri_credito();
    ASSERT_EQ(cre.size(), 1);
    EXPECT_EQ(*cre[0].tasso, 78125);
    EXPECT_EQ(*cre[0].millesimi, 569020472);
    EXPECT_TRUE(calcolo->numeri_debito().isEmpty());
}

TEST(Scalare, FromDateOnTheFirstMovementAddsNoOpeningLine) {
    const QStringList righe = testi(calcola(Esempio{}, d(2026, 3, 1)));
    EXPECT_EQ(righe.first(), "01/03/26     1.235.122  28                        34.583       7.402");
    EXPECT_FALSE(righe.join('\n').contains(kRiporto));
}

TEST(Scalare, AccountWithoutConditionsHasRateZeroBlankInterestAndNoWithholding) {
    Esempio e;
    e.credito.clear();
    e.debito.clear();
    const QStringList righe = testi(calcola(e, QDate()));
    EXPECT_EQ(righe[0], "01/03/26     1.235.122  28                        34.583");
    // The rate 0 and the withholding 0 show as the pattern shows them: the decimal comma alone.
    EXPECT_TRUE(righe.contains("Tasso   " + QString(5, ' ') + ",      Numeri       159.997 Interessi lordi"));
    EXPECT_TRUE(righe.contains("Ritenuta fiscale ," + QString(21, ' ') + "Interessi netti"));
    EXPECT_TRUE(righe.contains("Tasso   " + QString(5, ' ') + ",      Numeri        30.977 Interessi" +
                               QString(7 + 11, ' ') + "-"));
}

TEST(Scalare, SameValueDateShowsNoDaysAndLastLineRunsToTheInterestDate) {
    Esempio e;
    e.movimenti = {{d(2026, 3, 1), false, 1000000}, {d(2026, 3, 1), false, 1000000}};
    e.dataint = d(2026, 3, 1);
    const QStringList righe = testi(calcola(e, QDate()));
    EXPECT_EQ(righe[0], "01/03/26     1.000.000");
    EXPECT_EQ(righe[1], "01/03/26     2.000.000");
    EXPECT_EQ(righe[3], "01/03/26     2.000.000  SALDO A CREDITO");
}

TEST(Scalare, DaysThatTheColumnCannotHoldAreStarsNotCut) {
    // Regression: a count of 1000 days kept its first three figures and read as 100.
    Esempio e;
    e.movimenti = {{d(2023, 1, 1), false, 1000000}};
    e.dataint = d(2026, 1, 1);
    EXPECT_EQ(testi(calcola(e, QDate()))[0].mid(23, 4), "****");
}

TEST(Scalare, ZeroFinalBalanceReadsSaldoADebito) {
    Esempio e;
    e.movimenti = {{d(2026, 3, 1), false, 1000000}, {d(2026, 3, 10), true, 1000000}};
    const QStringList righe = testi(calcola(e, QDate()));
    EXPECT_EQ(righe[3], "10/03/26 " + QString(13, ' ') + "  SALDO A DEBITO");
}

// --- The scratch tables ------------------------------------------------------------------------

class Numeri : public ::testing::Test {
protected:
    void SetUp() override {
        dbase::DbfTable::create(folder.file(data::kCreFile), data::creFields());
        dbase::DbfTable::create(folder.file(data::kDebFile), data::debFields());
        db = dbase::Connection::open(folder.path());
    }
    void TearDown() override { db->close(); }

    test::TempFolder folder;
    std::shared_ptr<dbase::Connection> db;
};

TEST_F(Numeri, ScratchTablesHoldOneRowPerRateReadBackInRateOrder) {
    scrivi_numeri(db, db, {{0, 5}, {25000, 1234567891}, {78125, 159997312}}, {{125000, 30976840}});
    const QVector<NumeriTasso> cre = leggi_numeri(db, data::kCreTable);
    ASSERT_EQ(cre.size(), 3);
    EXPECT_EQ(*cre[0].tasso, 0);
    EXPECT_EQ(*cre[1].tasso, 25000);
    EXPECT_EQ(*cre[1].millesimi, 1234567891);
    EXPECT_EQ(*cre[2].millesimi, 159997312);
    // A second computation replaces what the first left.
    scrivi_numeri(db, db, {{10000, 1}}, {});
    EXPECT_EQ(leggi_numeri(db, data::kCreTable).size(), 1);
    EXPECT_TRUE(leggi_numeri(db, data::kDebTable).isEmpty());
}

TEST_F(Numeri, FailureWhileFillingLeavesBothTablesAsTheyWere) {
    scrivi_numeri(db, db, {{25000, 1000}}, {{125000, 2000}});
    db->close();
    // Deb.dbf gone: the second table cannot be filled, and cre must not keep a half computation.
    ASSERT_TRUE(QFile::remove(folder.file(data::kDebFile)));
    db = dbase::Connection::open(folder.path());
    EXPECT_THROW(scrivi_numeri(db, db, {{10000, 7}}, {{20000, 8}}), dbase::DbError);
    const QVector<NumeriTasso> cre = leggi_numeri(db, data::kCreTable);
    ASSERT_EQ(cre.size(), 1);
    EXPECT_EQ(*cre[0].tasso, 25000);
}

TEST_F(Numeri, NullTaxGivesABlankCreditorLineAndIsSkippedInTheDebtorBlock) {
    const QVector<LineaScalare> blocchi =
        blocchi_interessi({{std::nullopt, 5}, {25000, 36500000}}, {{std::nullopt, 1}, {100000, 3650000}}, 0,
                          QDate(2026, 12, 31));
    const QStringList righe = testi(blocchi);
    EXPECT_EQ(righe[1], "");
    EXPECT_EQ(righe[2], "Tasso      2,5      Numeri        36.500 Interessi lordi       2.500");
    EXPECT_EQ(righe.filter("Tasso").size(), 2);
    EXPECT_EQ(righe.last(), "                                  Totale Interessi debito      1.000-");
}

// --- Screen and print --------------------------------------------------------------------------

TEST(ScalarePagine, PagesHoldTheirLinesAndTheStatementEndsOnTheDebtorTotal) {
    test::application();
    visore_pagine visore;
    // 2000 twips: 10 lines a page, 9 counted lines each.
    visore.setAltezzaPagina(2000);
    const QVector<LineaScalare> righe = calcola(Esempio{}, QDate());
    pagine_scalare(visore, righe);
    // 3 movements, the blank, the balance and its blank, the creditor heading, the rate's two lines
    // (three counts), the totals ... fill one page and go on to a second.
    EXPECT_EQ(visore.num_pagine, 2);
    const QString ultima = visore.testo(visore.num_pagine - 1);
    EXPECT_TRUE(trimmed_right(ultima).endsWith("Totale Interessi debito     10.608-"));
    EXPECT_FALSE(ultima.endsWith("\r\n"));
    EXPECT_EQ(visore.Prt_page()->text(), "Pagina  1/ 2");
    // Every line is on a page.
    const QString tutto = visore.testo(0) + "\r\n" + ultima;
    for (const LineaScalare& r : righe) EXPECT_TRUE(tutto.contains(r.testo)) << r.testo.toStdString();
    EXPECT_TRUE(visore.testo(0).startsWith(righe[0].testo));
}

TEST(ScalareStampa, CopiesRepeatTheHeadingAndEndOnTheLastLine) {
    test::application();
    azzera_stato();
    Clock::set(QDateTime(QDate(2026, 12, 21), QTime(10, 30)));
    test::CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    test::ScriptedMessages messages;
    // Twenty lines of "Courier" 12 to a page: the statement takes two.
    printer.area = QSizeF(11520, 20 * test::CapturedPrint::lineOf(12));
    dialogs.print(2);
    const QVector<LineaScalare> righe = calcola(Esempio{}, QDate());
    const IntestazioneConto h{"IT001", "Mario Rossi", "Banca Uno", "Agenzia 3",
                              testo_periodo(d(2026, 3, 1), d(2026, 4, 30))};
    ASSERT_TRUE(stampa_report("Rendiconto Interessi", [&] { stampa_scalare(h, righe); }));
    ASSERT_EQ(printer.jobs.size(), 2u);
    const QString colonne = kRientro + kColonneScalareStampa;
    for (size_t copia = 0; copia < printer.jobs.size(); ++copia) {
        const PrintJob& job = printer.jobs[copia];
        ASSERT_GE(job.pages.size(), 2u);
        const QStringList primo = job.pages[0].texts();
        EXPECT_TRUE(primo.contains(QString(40, ' ') + "CALCOLO SCALARE del CONTO CORRENTE N° IT001"));
        EXPECT_TRUE(primo.contains(QString(30, ' ') + "BANCA  : Banca Uno  Agenzia 3"));
        EXPECT_TRUE(primo.contains(QString(30, ' ') + "Movimenti dal 01-mar-2026 al 30-apr-2026"));
        EXPECT_TRUE(primo.contains(colonne));
        EXPECT_TRUE(primo.contains(kRientro + righe[0].testo));
        // The next page opens with a blank line and the column heading again.
        EXPECT_EQ(job.pages[1].texts().value(1), colonne);
        const QStringList ultimo = job.pages.back().texts();
        EXPECT_TRUE(ultimo.join('\n').contains("Totale Interessi debito     10.608-"));
        // The last page of a copy of several pages has its footer.
        EXPECT_TRUE(ultimo.last().startsWith(QString(39, ' ') + "- pag. ")) << ultimo.last().toStdString();
    }
    // The titles of the blocks are in bold Times, the figures in Courier.
    bool titolo = false;
    for (const PrintedPage& pagina : printer.jobs[0].pages)
        for (const PrintedLine& l : pagina.lines)
            if (l.text.contains("Conteggio Interessi DEBITORI"))
                titolo = l.font == PrintFont{kTimes, 12, true};
    EXPECT_TRUE(titolo);
    Clock::reset();
}

}  // namespace
}  // namespace vestaro
