/*
 * Drives the account statement window end to end: rows go into dBASE tables, the window opens over
 * the money flows window, and the checks read its page text, labels, messages, captured print jobs
 * and scratch tables. Most tests fill the tables first, because opening already reads the accounts
 * and movements and builds a statement. A later change of period, account or table takes effect
 * when the matching handler is called. Two tests swap a table for a folder to make a build fail,
 * and the last two follow the window's lifetime through guarded pointers.
 */
#include "statements/prtmov2.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include "app/date_picker.h"
#include "platform/dbase/connection.h"
#include "platform/dbase/dynaset.h"
#include "statements/tests/estratti_fixture.h"

namespace vestaro {
namespace {

// Printed lines keep their trailing padding, so it is cut before comparing whole strings. Leading
// spaces stay, since the indents are part of what is checked.
QString senza_coda(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

class Prtmov2 : public test::Estratti {
protected:
    // The worked example's account: two credit conditions, one debit condition, three movements.
    void esempio() {
        account("IT001", "Mario Rossi", "Banca Uno", "Agenzia 3");
        account("IT002", "Anna Bianchi", "Banca Due");
        lastChoice(data::kTr9figNumerocc, "IT001");
        // The arguments after the date are the balance threshold, the rate and the withholding,
        // both in percent. The highest balance reached is 10.451.158, so this 9 percent condition
        // stays unused and the 7.8125 one applies.
        rate("IT001", "c", QDate(2026, 1, 1), 50000000, 9, 27);
        rate("IT001", "c", QDate(2026, 1, 1), 0, 7.8125, 27);
        rate("IT001", "d", QDate(2026, 1, 1), 0, 12.5, 0);
        movement("IT001", QDate(2026, 3, 1), QDate(2026, 3, 1), "Versamento", 1235122, "A");
        // The movement date and the value date differ here on purpose: the statement must list the
        // 29th, and days counted from the 27th would change its figures.
        movement("IT001", QDate(2026, 3, 27), QDate(2026, 3, 29), "Versamento", 9216036, "A");
        // 1.235.122 + 9.216.036 - 12.000.000 = -1.548.842, which moves the last line to the debit
        // rate.
        movement("IT001", QDate(2026, 4, 10), QDate(2026, 4, 10), "Assegno", 12000000, "D");
        // Another account's movement opens the period earlier and is never listed.
        movement("IT002", QDate(2026, 2, 1), QDate(2026, 2, 1), "Versamento", 7000000, "A");
    }
    // The period 1 March to 30 April 2026, interest at 30 April.
    void periodo(prtmov2& w, const QDate& dadata) {
        // All three dates are in place before the handler runs, so the statement is computed once
        // over the whole period. An interest date equal to the to-date is accepted.
        w.pnl_dadata->setDate(dadata);
        w.pnl_adata->setDate(QDate(2026, 4, 30));
        w.pnl_dataint->setDate(QDate(2026, 4, 30));
        w.periodo_cambiato();
    }
};

TEST_F(Prtmov2, NoAccountRefusesToOpenAndLeavesTheMoneyFlowsWindowInView) {
    flussi().show();
    EXPECT_EQ(apri<prtmov2>("prtmov2"), nullptr);
    EXPECT_EQ(messages.last().text, "Non esistono conti correnti aperti!");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, " Attenzione : Procedura annullata");
    EXPECT_TRUE(soundNames().contains("Soundba"));
    EXPECT_FALSE(flussi().isHidden());
}

// The account exists, but its one movement is dated after the fixture's today, 21 December 2026,
// so it does not count.
TEST_F(Prtmov2, NoMovementUpToTodayRefusesToOpen) {
    account("IT001");
    movement("IT001", QDate(2027, 1, 5), QDate(2027, 1, 5), "Versamento", 1000, "A");
    EXPECT_EQ(apri<prtmov2>("prtmov2"), nullptr);
    EXPECT_EQ(messages.last().text, "Non esistono movimenti di Conto Corrente");
    EXPECT_EQ(messages.last().style, msg::Exclamation);
}

TEST_F(Prtmov2, WorkedExampleFromTheTablesGivesItsLinesAndFillsTheScratchTables) {
    esempio();
    prtmov2* w = apri<prtmov2>("prtmov2");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(flussi().isHidden());
    // At load: from the earliest value date of any account to today, the last account used.
    EXPECT_EQ(w->conto->currentText(), "IT001");
    // This date comes from the movement of IT002, although the statement shown is that of IT001.
    EXPECT_EQ(w->pnl_dadata->text(), "01-feb-2026");
    EXPECT_EQ(w->visore().Prt_test1()->text(), " Movimenti dal 01-feb-2026 al 21-dic-2026 ");
    EXPECT_EQ(w->visore().Prt_Titolo()->text(), "CALCOLO SCALARE del CONTO CORRENTE N°IT001");
    EXPECT_EQ(w->visore().Prt_test2()->text(), "TITOLARE : Mario Rossi  BANCA : Banca Uno");

    periodo(*w, QDate(2026, 3, 1));
    const QStringList righe = pageLines(w->visore());
    // First line: 1.235.122 x 28 days = 34.583.416, shown in thousands as 34.583; at 7.8125
    // percent over 365 days it gives 7.402,27, cut to 7.402. The numbers column is rounded
    // instead: 125.413,896 shows as 125.414. The gross by rate starts from the summed numbers,
    // 159.997.312, and gives 34.246, one lira above 7.402 + 26.843. Less 27 percent it is
    // 24.999,58, shown as 25.000.
    const QStringList attese = {
        "01/03/26     1.235.122  28                        34.583       7.402",
        "29/03/26    10.451.158  12                       125.414      26.843",
        "10/04/26    -1.548.842  20         30.977                     10.608-",
        "",
        "10/04/26    -1.548.842  SALDO A DEBITO",
        "",
        "Conteggio Interessi CREDITORI alla data 30-apr-2026",
        "Tasso    7,813      Numeri       159.997 Interessi lordi      34.246",
        "                                         Interessi netti      25.000",
        "                                  Totale Interessi lordi      34.246",
        "Ritenuta fiscale 27,                     Interessi netti      25.000",
        "",
        "Conteggio Interessi DEBITORI alla data 30-apr-2026",
        "Tasso     12,5      Numeri        30.977 Interessi            10.608-",
        "                                  Totale Interessi debito     10.608-",
    };
    EXPECT_EQ(righe, attese);
    EXPECT_EQ(w->visore().Prt_test1()->text(), " Movimenti dal 01-mar-2026 al 30-apr-2026 ");

    // A separate connection reads the tables, so the rows must really have been written and not
    // just held by the window.
    auto db = dbase::Connection::open(dbase.path());
    auto cre = dbase::Dynaset::open(db, "select * from cre order by tax");
    // One row for each rate used: both credit lines fall under 7.8125 and are summed together.
    ASSERT_EQ(cre->recordCount(), 1);
    EXPECT_DOUBLE_EQ(cre->value("tax").toDouble(), 7.8125);
    // The numbers are stored in thousands with three decimals, so nothing of 159.997.312 is lost
    // to the rounding seen on the page.
    EXPECT_DOUBLE_EQ(cre->value("num").toDouble(), 159997.312);
    auto deb = dbase::Dynaset::open(db, "select * from deb");
    EXPECT_EQ(deb->recordCount(), 1);
    db->close();
}

TEST_F(Prtmov2, AccountChoiceKeepsTheFromDateWithTheOpeningBalance) {
    esempio();
    prtmov2* w = apri<prtmov2>("prtmov2");
    ASSERT_NE(w, nullptr);
    periodo(*w, QDate(2026, 3, 20));
    // The deposit of 1 March comes before the from-date: it opens the statement on the 20th.
    const QStringList righe = pageLines(w->visore());
    // From the 20th to the 29th is 9 days: 1.235.122 x 9 = 11.116.098, hence 11.116 and an
    // interest of 2.379.
    EXPECT_EQ(righe.value(0),
              "20/03/26     1.235.122  9                         11.116       2.379   RIPORTO");
    EXPECT_EQ(righe.value(1), "29/03/26    10.451.158  12                       125.414      26.843");
    // Choosing the account again computes over the period the heading shows.
    w->conto->setCurrentIndex(w->conto->findText("IT001"));
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the test has to emit
    // it to reach the handler.
    emit w->conto->activated(w->conto->currentIndex());
    EXPECT_EQ(pageLines(w->visore()).value(0), righe.value(0));
    EXPECT_EQ(w->visore().Prt_test1()->text(), " Movimenti dal 20-mar-2026 al 30-apr-2026 ");
}

TEST_F(Prtmov2, AccountWithoutMovementsEmptiesThePageAndSaysSo) {
    esempio();
    account("IT003");
    prtmov2* w = apri<prtmov2>("prtmov2");
    // The window opens even though IT003 has no movements, because the other accounts have some.
    ASSERT_NE(w, nullptr);
    w->conto->setCurrentIndex(w->conto->findText("IT003"));
    emit w->conto->activated(w->conto->currentIndex());
    EXPECT_EQ(messages.last().text, "Nessun movimento di danaro è stato individuato nel periodo indicato");
    EXPECT_EQ(messages.last().title, " Attenzione : C/C n° IT003");
    EXPECT_EQ(w->visore().testo(0), "");
    EXPECT_EQ(w->visore().num_pagine, 1);
}

TEST_F(Prtmov2, ScratchTableThatCannotBeFilledLeavesTheStatementEmptyWithAMessage) {
    esempio();
    prtmov2* w = apri<prtmov2>("prtmov2");
    ASSERT_NE(w, nullptr);
    // The page must hold text beforehand, otherwise finding it empty at the end would prove
    // nothing.
    ASSERT_FALSE(w->visore().testo(0).isEmpty());
    // Deb.dbf made unwritable: no half statement with the creditor block alone.
    tabelle().db_deb->close();
    ASSERT_TRUE(QFile::remove(table(data::kDebFile)));
    // A folder with the table's name cannot be opened or written as a file. The connection is
    // closed before the swap and reopened after it, so the failure comes from the table and not
    // from a closed connection.
    ASSERT_TRUE(QDir().mkdir(table(data::kDebFile)));
    apri_connessione(tabelle().db_deb);
    periodo(*w, QDate(2026, 3, 1));
    EXPECT_TRUE(messages.last().text.startsWith("Il conteggio degli interessi non è stato completato:"));
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(w->visore().testo(0), "");
    EXPECT_EQ(w->visore().num_pagine, 1);
}

TEST_F(Prtmov2, ConditionsThatCannotBeReadGiveNoCountRatherThanNoMovement) {
    // Regression: the failed read passed for an account without movements, and said so.
    esempio();
    prtmov2* w = apri<prtmov2>("prtmov2");
    ASSERT_NE(w, nullptr);
    tabelle().db_open1->close();
    ASSERT_TRUE(QFile::remove(table(data::kOpen1File)));
    ASSERT_TRUE(QDir().mkdir(table(data::kOpen1File)));
    apri_connessione(tabelle().db_open1);
    periodo(*w, QDate(2026, 3, 1));
    EXPECT_TRUE(messages.last().text.startsWith("Il conteggio degli interessi non è stato completato:\n"));
    // The whole list of messages is searched, since a wrong one shown earlier would be hidden
    // behind the last.
    EXPECT_FALSE(
        messages.texts().contains("Nessun movimento di danaro è stato individuato nel periodo indicato"));
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(w->visore().testo(0), "");
}

TEST_F(Prtmov2, InterestDateBeforeTheToDateIsRefused) {
    esempio();
    prtmov2* w = apri<prtmov2>("prtmov2");
    ASSERT_NE(w, nullptr);
    const QString prima = w->visore().testo(0);
    // The to-date is still the 21 December set at load, so this is one day too early.
    w->pnl_dataint->setDate(QDate(2026, 12, 20));
    w->dataint_scelta();
    EXPECT_EQ(messages.last().text, "La [Data Interessi] deve essere successiva [Alla data]");
    EXPECT_EQ(messages.last().title, " Data errata");
    EXPECT_EQ(w->pnl_dataint->backColour(), DatePanel::kRefusedColour);
    // A refused date leaves the statement already on the page untouched.
    EXPECT_EQ(w->visore().testo(0), prima);
}

TEST_F(Prtmov2, PrintButtonPrintsTheStatementAndItsBlocks) {
    esempio();
    test::CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    prtmov2* w = apri<prtmov2>("prtmov2");
    ASSERT_NE(w, nullptr);
    periodo(*w, QDate(2026, 3, 1));
    w->visore().Comand(0)->click();
    ASSERT_EQ(printer.jobs.size(), 1u);
    QStringList stampate;
    for (const PrintedPage& page : printer.jobs[0].pages)
        for (const QString& t : page.texts()) stampate << senza_coda(t);
    // The printed heading has a space before the account number, while the label on screen has
    // none.
    EXPECT_TRUE(stampate.contains(QString(40, ' ') + "CALCOLO SCALARE del CONTO CORRENTE N° IT001"));
    EXPECT_TRUE(stampate.contains(QString(30, ' ') + "TITOLARE : Mario Rossi"));
    EXPECT_TRUE(
        stampate.contains(kRientro + "01/03/26     1.235.122  28                        34.583       7.402"));
    EXPECT_TRUE(stampate.contains(QString(15, ' ') + "Conteggio Interessi CREDITORI alla data 30-apr-2026"));
    // Blank lines are filtered out first, so this checks the last line that carries text.
    EXPECT_EQ(stampate.filter(QRegularExpression("\\S")).last(),
              kRientro + "                                  Totale Interessi debito     10.608-");
    // A cancelled dialog prints nothing.
    dialogs.cancelPrint();
    // The count stays at the one job of the earlier click.
    w->schedaprt();
    EXPECT_EQ(printer.jobs.size(), 1u);
}

TEST_F(Prtmov2, PrintAndCloseAskedWhileAStatementBuildsWaitForItsEnd) {
    account("IT001");
    lastChoice(data::kTr9figNumerocc, "IT001");
    {
        // The inner scope releases this handle on the table before the window opens and reads it.
        const auto t = dbase::DbfTable::open(table(data::kT96movFile));
        for (int i = 0; i < 30000; ++i) {
            // Thirty movements a day over 1000 days, enough rows for the build to be still running
            // when the timer fires.
            const QDate day = QDate(2020, 1, 1).addDays(i / 30);
            t->append({"IT001", day, day, "Versamento", 1000.0 + i, i % 3 ? "A" : "D", {}, {}, {}, {}});
        }
        t->flush();
    }
    test::CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    // The guarded pointer turns null when the window is destroyed, which the end of the test
    // relies on.
    QPointer<prtmov2> w = apri<prtmov2>("prtmov2");
    ASSERT_TRUE(w);
    bool durante = false;
    // The build lets events run: a print and a close arriving then must not start inside it.
    QTimer::singleShot(0, w, [&] {
        durante = w->al_lavoro();
        w->schedaprt();
        w->close();
    });
    // The timer can fire only if this call processes events. A build that kept them waiting would
    // leave durante false.
    w->periodo_cambiato();
    EXPECT_TRUE(durante);
    // The print asked for during the build produces no job, and the close still takes effect once
    // the build is over.
    EXPECT_TRUE(printer.jobs.empty());
    // Deferred deletions wait for a return to the event loop, which a test does not have, so they
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(flussi().isHidden());
}

TEST_F(Prtmov2, MoneyFlowsWindowClosingTakesTheStatementWithIt) {
    esempio();
    QPointer<prtmov2> w = apri<prtmov2>("prtmov2");
    ASSERT_TRUE(w);
    flussi().close();
    // Events already queued by the close run first, so a deletion they request is pending when the
    // next line delivers it.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

}  // namespace
}  // namespace vestaro
