#include "statements/prtmov1.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "statements/graph3.h"
#include "statements/tests/estratti_fixture.h"

namespace vestaro {
namespace {

QDate d(int y, int m, int g) { return QDate(y, m, g); }

TEST(ControlloValuta, CheckColumnAgainstTheValueDayConditions) {
    const CondizioniGiorni condizioni{
        // Deposits: "Versamento" 2 days from 2026, 4 days from July; "Bonifico" only from December.
        {{d(2026, 7, 1), "Versamento", 4}, {d(2026, 1, 1), "Versamento", 2}, {d(2026, 12, 1), "Bonifico", 1}},
        // Withdrawals: "Assegno" 2 days.
        {{d(2026, 1, 1), "Assegno", 2}}};
    struct Caso {
        const char* quale;
        MovimentoEstratto m;
        const char* colonna;
    };
    const Caso casi[] = {
        {"deposit within the agreed days", {d(2026, 3, 10), d(2026, 3, 12), "Versamento", 100, "A"}, "  "},
        {"deposit one day later than agreed", {d(2026, 3, 10), d(2026, 3, 13), "Versamento", 100, "A"}, " 1"},
        {"withdrawal one day earlier than agreed",
         {d(2026, 3, 10), d(2026, 3, 7), "Assegno", 100, "D"},
         "-1"},
        {"deposit valued before its registration",
         {d(2026, 3, 10), d(2026, 3, 9), "Versamento", 100, "A"},
         " ?"},
        {"withdrawal valued after its registration",
         {d(2026, 3, 10), d(2026, 3, 11), "Assegno", 100, "D"},
         " ?"},
        {"reason without a condition dated before it",
         {d(2026, 3, 10), d(2026, 3, 12), "Bonifico", 100, "A"},
         " ?"},
        {"reason without any condition", {d(2026, 3, 10), d(2026, 3, 12), "Stipendio", 100, "A"}, " ?"},
        {"the latest condition not after the registration",
         {d(2026, 8, 10), d(2026, 8, 14), "Versamento", 100, "A"},
         "  "},
        {"a condition dated on the registration day applies",
         {d(2026, 7, 1), d(2026, 7, 3), "Versamento", 100, "A"},
         "-2"},
        // Regression: a value of 10 or more kept its first two characters and read as 1.
        {"a value the column cannot hold", {d(2026, 3, 1), d(2026, 3, 15), "Versamento", 100, "A"}, "**"},
        {"a negative value the column cannot hold",
         {d(2026, 3, 20), d(2026, 3, 6), "Assegno", 100, "D"},
         "**"},
        {"Null value date", {d(2026, 3, 10), QVariant(), "Versamento", 100, "A"}, " ?"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.quale);
        EXPECT_EQ(colonna_controllo(c.m, condizioni), QString::fromUtf8(c.colonna));
    }
    EXPECT_EQ(colonna_controllo(casi[0].m, CondizioniGiorni{}), " ?");
}

TEST(EstrattoRighe, LinesTotalsAndBalanceStandUnderTheirColumns) {
    Estratto e;
    const CondizioniGiorni nessuna;
    aggiungi_movimento(e, {d(2026, 3, 10), d(2026, 3, 12), "Stipendio", 2500000, "A"}, nessuna);
    aggiungi_movimento(e, {d(2026, 3, 15), d(2026, 3, 14), "Assegno con una causale lunga", 400000, "D"},
                       nessuna);
    aggiungi_movimento(e, {d(2026, 3, 20), d(2026, 3, 20), QVariant(), 0, QVariant()}, nessuna);
    ASSERT_EQ(e.movimenti.size(), 3);
    // The credit amount ends in column 47, the reason starts in 49.
    EXPECT_EQ(e.movimenti[0].trimmed(), "10/03/26 12/03/26  ?" + QString(18, ' ') + "2.500.000 Stipendio");
    EXPECT_EQ(e.movimenti[1].trimmed(),
              "15/03/26 14/03/26  ?      400.000               Assegno con una caus");
    EXPECT_EQ(e.movimenti[2].trimmed(), "20/03/26 20/03/26  ?");
    EXPECT_EQ(e.totali().trimmed(), "TOTALI         400.000     2.500.000");
    EXPECT_EQ(e.totali().indexOf("400.000") + 7, e.movimenti[1].indexOf("400.000") + 7);
    const QString saldo = e.saldo(d(2026, 12, 21));
    EXPECT_EQ(saldo.trimmed(), "21/12/26" + QString(30, ' ') + "2.100.000 SALDO A CREDITO");
    EXPECT_EQ(saldo.indexOf("2.100.000") + 9, e.movimenti[0].indexOf("2.500.000") + 9);
    Estratto pari;
    // A zero balance: "SALDO A DEBITO" with an empty amount under the debit total.
    EXPECT_EQ(pari.saldo(d(2026, 12, 21)).trimmed(), "21/12/26" + QString(40, ' ') + "SALDO A DEBITO");
}

class Prtmov1 : public test::Estratti {
protected:
    void esempio() {
        account("IT001", "Mario Rossi", "Banca Uno", "Agenzia 3");
        lastChoice(data::kTr9figNumerocc, "IT001");
        reason("Versamento");
        reason("Assegno", "p");
        valueDays("IT001", "v", d(2026, 1, 1), "Versamento", 2);
        valueDays("IT001", "p", d(2026, 1, 1), "Assegno", 2);
        movement("IT001", d(2026, 3, 10), d(2026, 3, 13), "Versamento", 1000000, "A");
        movement("IT001", d(2026, 4, 10), d(2026, 4, 7), "Assegno", 300000, "D");
        movement("IT001", d(2026, 5, 2), d(2026, 5, 2), "Giroconto", 50000, "D");
        // After today: never listed under a period that ends today.
        movement("IT001", d(2027, 1, 10), d(2027, 1, 10), "Versamento", 9000000, "A");
    }
    static void invio(QComboBox* combo, const QString& testo) {
        combo->setEditText(testo);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(combo->lineEdit(), &press);
    }
};

TEST_F(Prtmov1, OpensOnTheLastAccountFromItsFirstMovementToToday) {
    esempio();
    prtmov1* w = apri<prtmov1>("prtmov1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pnl_dadata->text(), "10-mar-2026");
    EXPECT_EQ(w->visore().Prt_test1()->text(), " Movimenti dal 10-mar-2026 al 21-dic-2026 ");
    EXPECT_EQ(w->visore().Prt_Titolo()->text(), "ESTRATTO del CONTO CORRENTE N° IT001");
    const QStringList righe = pageLines(w->visore());
    const QStringList attese = {
        "10/03/26 13/03/26  1" + QString(18, ' ') + "1.000.000 Versamento",
        "10/04/26 07/04/26 -1      300.000               Assegno",
        "02/05/26 02/05/26  ?       50.000               Giroconto",
        "",
        "           TOTALI         350.000     1.000.000",
        "",
        "21/12/26" + QString(32, ' ') + "650.000 SALDO A CREDITO",
    };
    EXPECT_EQ(righe, attese);
    EXPECT_EQ(w->visore().Prt_page()->text(), "Pagina  1/ 1");
}

TEST_F(Prtmov1, ReasonFilterListsOneReasonAndEnterOnAnUnknownOneKeepsTheStatement) {
    esempio();
    prtmov1* w = apri<prtmov1>("prtmov1");
    ASSERT_NE(w, nullptr);
    w->causale->setCurrentIndex(w->causale->findText("Assegno"));
    emit w->causale->activated(w->causale->currentIndex());
    EXPECT_EQ(w->estratto().movimenti.size(), 1);
    EXPECT_EQ(pageLines(w->visore()).value(2).trimmed(), "TOTALI         300.000");
    const QString prima = w->visore().testo(0);
    // A part of a reason finds nothing.
    invio(w->causale, "Assegn");
    EXPECT_EQ(messages.last().text, "Non esistono operazioni in conto corrente!");
    EXPECT_EQ(messages.last().title, " Attenzione : cambiare i parametri o chiudere la procedura");
    EXPECT_EQ(w->visore().testo(0), prima);
}

TEST_F(Prtmov1, PeriodWithoutMovementsEmptiesThePageAndPrintsTheNoMovementForm) {
    esempio();
    test::CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    prtmov1* w = apri<prtmov1>("prtmov1");
    ASSERT_NE(w, nullptr);
    w->pnl_dadata->setDate(d(2026, 6, 1));
    w->periodo_cambiato();
    EXPECT_EQ(messages.last().text, "Nessun movimento di danaro è stato effettuato nel periodo indicato");
    EXPECT_EQ(messages.last().style, msg::Critical);
    EXPECT_EQ(messages.last().title, " Attenzione : C/C n° IT001");
    EXPECT_EQ(w->visore().testo(0), "");
    w->visore().Comand(1)->click();
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QStringList testi = printer.jobs[0].pages[0].texts();
    EXPECT_TRUE(testi.contains(QString(14, ' ') +
                               "Nessun movimento di danaro è stato effettuato nel periodo indicato"));
    EXPECT_FALSE(testi.join('\n').contains("DATA    VALUTA"));
    EXPECT_EQ(testi.filter(QRegularExpression("\\S")).last().trimmed(),
              "21/12/26" + QString(40, ' ') + "SALDO A DEBITO");
}

TEST_F(Prtmov1, PrintRepeatsTheColumnHeadingOnEachPageOfEachCopy) {
    account("IT001");
    lastChoice(data::kTr9figNumerocc, "IT001");
    for (int i = 0; i < 30; ++i)
        movement("IT001", d(2026, 1, 1).addDays(i), d(2026, 1, 1).addDays(i), "Versamento", 1000 * (i + 1),
                 "A");
    test::CapturedPrint printer;
    test::ScriptedDialogs dialogs;
    printer.area = QSizeF(11520, 25 * test::CapturedPrint::lineOf(12));
    dialogs.print(2);
    prtmov1* w = apri<prtmov1>("prtmov1");
    ASSERT_NE(w, nullptr);
    w->schedaprt();
    ASSERT_EQ(printer.jobs.size(), 2u);
    const QString colonne = kRientro + kColonneEstrattoStampa;
    for (const PrintJob& job : printer.jobs) {
        ASSERT_GE(job.pages.size(), 2u);
        EXPECT_TRUE(job.pages[0].texts().contains(QString(40, ' ') + "ESTRATTO del CONTO CORRENTE N° IT001"));
        for (size_t p = 1; p < job.pages.size(); ++p) EXPECT_EQ(job.pages[p].texts().value(1), colonne);
        QStringList tutte;
        for (const PrintedPage& page : job.pages) tutte << page.texts();
        EXPECT_EQ(tutte.filter("Versamento").size(), 30);
        EXPECT_TRUE(tutte.contains(kRientro + w->estratto().totali()));
        EXPECT_TRUE(w->estratto().totali().contains("465.000"));
    }
}

TEST_F(Prtmov1, ChartButtonOpensTheAccountChartInItsPlace) {
    esempio();
    prtmov1* w = apri<prtmov1>("prtmov1");
    ASSERT_NE(w, nullptr);
    w->visore().Comand(0)->click();
    QPointer<graph3> chart;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* g = qobject_cast<graph3*>(widget)) chart = g;
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->windowTitle(), "Situazione del CONTO CORRENTE N°IT001 per valuta");
    EXPECT_EQ(chart->dag_year->text(), " 2026");
    EXPECT_TRUE(w->isHidden());
    chart->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->isHidden());
}

TEST_F(Prtmov1, MoneyFlowsWindowClosingTakesTheStatementAndItsChart) {
    esempio();
    QPointer<prtmov1> w = apri<prtmov1>("prtmov1");
    ASSERT_TRUE(w);
    w->grafico();
    QPointer<graph3> chart;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* g = qobject_cast<graph3*>(widget)) chart = g;
    ASSERT_TRUE(chart);
    flussi().close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(chart);
}

// The Info items opened a placeholder and the bottom panel took no right press in help mode.
TEST_F(Prtmov1, HelpTargetAndManualItemOpenTheWindowsPage) {
    esempio();
    prtmov1* w = apri<prtmov1>("prtmov1");
    ASSERT_NE(w, nullptr);
    std::vector<int> asked;
    setApriPaginaAiuto([&asked](const QString&, int context) { asked.push_back(context); });
    stato().modo_aiuto = -1;
    QWidget* desk = w->visore().pan_desk();
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), desk->mapToGlobal(QPointF(2, 2)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(desk, &right);
    QAction* manual = w->findChild<QAction*>("MHlpMan");
    ASSERT_NE(manual, nullptr);
    manual->trigger();
    setApriPaginaAiuto({});
    stato().modo_aiuto = 0;
    EXPECT_EQ(asked, (std::vector<int>{85, 85}));
}

TEST_F(Prtmov1, EmptyAccountIsRefusedForPrintAndChart) {
    esempio();
    prtmov1* w = apri<prtmov1>("prtmov1");
    ASSERT_NE(w, nullptr);
    w->conto->setEditText(QString());
    w->grafico();
    EXPECT_EQ(messages.last().text, "Selezionare il numero di Conto Corrente voluto");
    EXPECT_EQ(messages.last().title, " Attenzione : Conto Corrente non assegnato");
}

}  // namespace
}  // namespace vestaro
