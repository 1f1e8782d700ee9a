#include "statements/grafici.h"

#include <gtest/gtest.h>

#include <QBarSet>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "statements/comuni.h"
#include "statements/graph1.h"
#include "statements/graph3.h"
#include "statements/tests/estratti_fixture.h"

namespace vestaro {
namespace {

QDate d(int y, int m, int g) { return QDate(y, m, g); }

TEST(Grafici, MonthLabelsRunFromTheStartMonthRoundTheYear) {
    EXPECT_EQ(etichette_mesi(1), QStringList({"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set",
                                              "Ott", "Nov", "Dic"}));
    EXPECT_EQ(etichette_mesi(3), QStringList({"Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov",
                                              "Dic", "Gen", "Feb"}));
    EXPECT_EQ(mese_punto(12)[0], 12);
    EXPECT_EQ(mese_punto(12)[1], 1);
    EXPECT_EQ(mese_punto(12)[11], 11);
}

TEST(Grafici, StartBoxesAreCorrected) {
    struct Caso {
        const char* testo;
        int mese;
        int anno;
    };
    const Caso casi[] = {{"0", 1, 2026},     {"-3", 1, 2026},    {"13", 12, 2026},    {" 7", 7, 2026},
                         {"2.6", 3, 2026},   {"1979", 12, 2026}, {"1980", 12, 1980},  {"2050", 12, 2050},
                         {"2051", 12, 2026}, {"", 1, 2026},      {"40000", 12, 2026}, {"-40000", 1, 2026}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(correggi_mese(c.testo), c.mese);
        EXPECT_EQ(correggi_anno(c.testo, 2026), c.anno);
    }
    EXPECT_EQ(fine_periodo(d(2026, 3, 1)), d(2027, 2, 28));
}

TEST(Grafici, CashPointsAreRunningBalancesOnAnAxisThatHoldsThem) {
    SommeMesi s;
    s.entrate[3] = 1000;  // March
    s.entrate[4] = 1000;
    s.uscite[2] = 1500;  // February of the next year, the last point
    const PuntiCassa p = punti_cassa(s, 3);
    const std::array<double, 12> attesi{1000, 2000, 2000, 2000, 2000, 2000,
                                        2000, 2000, 2000, 2000, 2000, 500};
    EXPECT_EQ(p.punti, attesi);
    EXPECT_EQ(p.esistenza, 500);
    EXPECT_EQ(p.punti.back(), p.esistenza);
    // The highest point is above the largest monthly income and the net: the axis reaches it.
    EXPECT_EQ(p.massimo, 2000);
    EXPECT_EQ(p.minimo, 0);
    const PuntiCassa vuoto = punti_cassa(SommeMesi{}, 1);
    EXPECT_EQ(vuoto.massimo, 100);
    EXPECT_EQ(vuoto.esistenza, 0);
}

class Grafico : public test::Estratti {};

TEST_F(Grafico, CashChartFromMarchLeavesOutTheFirstOfMarchOfTheNextYear) {
    append(data::kCassaFile, {4.0, d(2026, 3, 1), "Stipendio", "A", 800000.0, {}});
    append(data::kCassaFile, {4.0, d(2026, 4, 15), "Spesa", "D", 200000.0, {}});
    append(data::kCassaFile, {4.0, d(2027, 2, 28), "Affitto", "D", 100000.0, {}});
    append(data::kCassaFile, {4.0, d(2027, 3, 1), "Fuori periodo", "A", 999999.0, {}});
    append(data::kCassaFile, {4.0, d(2026, 2, 28), "Fuori periodo", "A", 999999.0, {}});
    append(data::kCassaFile, {5.0, d(2026, 5, 1), "Altro titolare", "A", 777.0, {}});
    apri_connessione(tabelle().db_cassa);
    QPointer<graph1> chart = apri_graph1(nullptr, "Anna", 4, 2026);
    // Opening: January to December of the year.
    EXPECT_EQ(chart->etichette().first(), "Gen");
    chart->dag_month->setText("3");
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(chart->dag_month, &invio);
    EXPECT_EQ(chart->dag_month->text(), " 3");
    EXPECT_EQ(chart->etichette().first(), "Mar");
    EXPECT_EQ(chart->etichette().last(), "Feb");
    const std::array<double, 12> attesi{800000, 600000, 600000, 600000, 600000, 600000,
                                        600000, 600000, 600000, 600000, 600000, 500000};
    EXPECT_EQ(chart->punti().punti, attesi);
    EXPECT_EQ(chart->legenda(), "Esistenza L. 500.000");
    EXPECT_EQ(chart->linea()->count(), 12);
    EXPECT_EQ(chart->linea()->at(11).y(), 500000);
    chart->close();
}

TEST_F(Grafico, AccountChartHasDepositsAndWithdrawalsByValueDateAndItsButtonsMoveTheStart) {
    movement("IT001", d(2026, 1, 30), d(2026, 2, 2), "Versamento", 500000, "A");
    movement("IT001", d(2026, 2, 10), d(2026, 2, 10), "Assegno", 120000, "D");
    movement("IT001", d(2026, 2, 20), d(2026, 2, 20), "Assegno", 30000, "D");
    movement("IT001", d(2026, 12, 31), d(2027, 1, 2), "Versamento", 70000, "A");
    movement("IT002", d(2026, 2, 10), d(2026, 2, 10), "Altro conto", 999, "A");
    QPointer<graph3> chart = apri_graph3(nullptr, "IT001", 2026);
    EXPECT_EQ(chart->windowTitle(), "Situazione del CONTO CORRENTE N°IT001 per valuta");
    ASSERT_EQ(chart->versamenti()->count(), 12);
    EXPECT_EQ(chart->versamenti()->at(1), 500000);  // February, by value date
    EXPECT_EQ(chart->prelievi()->at(1), 150000);
    EXPECT_EQ(chart->versamenti()->at(0), 0);
    EXPECT_EQ(chart->versamenti()->label(), "Versamenti");
    EXPECT_EQ(chart->prelievi()->label(), "Prelievi");

    // Month down from January: December of the year before, the deposit valued on 2 January 2027
    // is out of reach, the February ones on points 3.
    chart->month_down->click();
    EXPECT_EQ(chart->dag_month->text(), " 12");
    EXPECT_EQ(chart->dag_year->text(), " 2025");
    EXPECT_EQ(chart->etichette().first(), "Dic");
    EXPECT_EQ(chart->versamenti()->at(2), 500000);
    // Month up from December: January of the next year.
    chart->month_up->click();
    EXPECT_EQ(chart->dag_month->text(), " 1");
    EXPECT_EQ(chart->dag_year->text(), " 2026");
    // The year button moves the shared working year with it.
    chart->year_up->click();
    EXPECT_EQ(chart->dag_year->text(), " 2027");
    EXPECT_EQ(stato().anno_cor, 2027);
    EXPECT_EQ(chart->versamenti()->at(0), 70000);
    EXPECT_EQ(chart->prelievi()->at(1), 0);
    // A year out of range in the box becomes the current one when the box is left.
    chart->dag_year->setText("1900");
    chart->dag_year_LostFocus();
    EXPECT_EQ(chart->dag_year->text(), " 2026");
    chart->close();
}

TEST_F(Grafico, ChartPrintsOnAPageOfItsOwn) {
    test::CapturedPrint printer;
    QPointer<graph3> chart = apri_graph3(nullptr, "IT001", 2026);
    chart->quay0->click();
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages[0].pictures.size(), 1u);
    EXPECT_FALSE(printer.jobs[0].pages[0].pictures[0].image.isNull());
    chart->close();
}

}  // namespace
}  // namespace vestaro
