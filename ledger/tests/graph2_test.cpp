/*
 * Tests the ledger's chart first as plain functions, which turn groups into points and a request
 * into a query and titles, then as a window. The window tests write holders, settings and entries
 * before calling apri(), because the chart is drawn from the tables as it opens. They reach it
 * through the journal and the trial balance, press its buttons and read back titles, legends,
 * points or the printed page. The closing test follows the manual pages of three report windows,
 * with a recorder in place of the real page opener.
 */
#include "ledger/graph2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QToolButton>

#include "app/date_picker.h"
#include "app/families/aiuto_contestuale.h"
#include "app/shared_state.h"
#include "ledger/prtbook1.h"
#include "ledger/prthome.h"
#include "ledger/tests/ledger_fixture.h"
#include "platform/runtime/basic.h"
#include "tests/support/captured_print.h"
#include "tests/support/layout_checks.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// Amounts fall by 1000 from the first group to the last, the order the query's descending sum
// gives. gruppi(25) runs from "Capitolo 01" with 25000 to "Capitolo 25" with 1000.
std::vector<GruppoGrafico> gruppi(int quanti) {
    std::vector<GruppoGrafico> g;
    for (int i = 0; i < quanti; ++i)
        g.push_back({QString("Capitolo %1").arg(i + 1, 2, 10, QChar('0')), 1000.0 * (quanti - i)});
    return g;
}

// The shares as numbers, from the "Percent" labels.
double somma_quote(const PuntiGrafico& p) {
    double somma = 0;
    // remove() changes the string it is called on, so it works on a copy of the label.
    for (const PuntoGrafico& punto : p.punti) somma += basic::CDbl(QString(punto.etichetta).remove('%'));
    return somma;
}

TEST(GraficoPunti, TwentyFiveGroupsGiveTheNineteenLargestAndAltroWithTheRest) {
    const PuntiGrafico p = punti_grafico(gruppi(25));
    ASSERT_EQ(p.punti.size(), 20u);
    // 25 * 26 / 2 is 325, so the total is 325000 and the first share is 25000 / 325000, about 7.69
    // per cent.
    EXPECT_EQ(p.totale, 1000.0 * 25 * 26 / 2);
    EXPECT_EQ(p.punti[0].valore, 25000);
    EXPECT_EQ(p.punti[0].legenda, "Capitolo 01 Lit. 25000");
    EXPECT_EQ(p.punti[0].etichetta, basic::Format(25000 / p.totale, "Percent"));
    EXPECT_EQ(p.punti[18].legenda, "Capitolo 19 Lit. 7000");
    // Groups 20 to 25: 6000 + 5000 + ... + 1000.
    EXPECT_EQ(p.punti[19].valore, 21000);
    EXPECT_EQ(p.punti[19].legenda, "Altro Lit. 21000");
    // Twenty labels rounded to two decimals can each be off by 0.005, which adds up to the 0.1
    // allowed.
    EXPECT_NEAR(somma_quote(p), 100, 0.1);
}

// The boundary case: twenty groups would fit into twenty points, yet the last point is still
// "Altro" and the name "Capitolo 20" does not appear.
TEST(GraficoPunti, TwentyGroupsPutTheTwentiethAloneUnderAltro) {
    const PuntiGrafico p = punti_grafico(gruppi(20));
    ASSERT_EQ(p.punti.size(), 20u);
    EXPECT_EQ(p.punti[19].valore, 1000);
    EXPECT_EQ(p.punti[19].legenda, "Altro Lit. 1000");
}

TEST(GraficoPunti, OneGroupGivesTwoPointsTheSecondEmptyAndGroupsWithoutANameCountNot) {
    // The nameless 500 must stay out of the total, which is 250000 and not 250500; otherwise
    // "Casa" would fall below 100 per cent.
    const PuntiGrafico p = punti_grafico({{"", 500}, {"Casa", 250000}});
    ASSERT_EQ(p.punti.size(), 2u);
    EXPECT_EQ(p.totale, 250000);
    EXPECT_EQ(p.punti[0].etichetta, "100,00%");
    EXPECT_EQ(p.punti[0].legenda, "Casa Lit. 250000");
    EXPECT_EQ(p.punti[1].valore, 0);
    EXPECT_EQ(p.punti[1].etichetta, "");
    EXPECT_EQ(p.punti[1].legenda, "");
    // With no named group left there is no padding point either: the list is empty.
    EXPECT_TRUE(punti_grafico({{"", 5}}).punti.empty());
}

TEST(GraficoPunti, QueryLeavesOutEntriesMarkedXAndTitlesNameSideAndKind) {
    RichiestaGrafico r;
    r.voci = true;
    r.spese = true;
    r.consolidato = true;
    r.dadata = QDate(2026, 11, 1);
    r.adata = QDate(2027, 3, 1);
    r.consuntivo = true;
    // The whole text is compared because small parts matter: months are written in Italian, and
    // the test for null is needed since in SQL a null saldacc compared with 'X' is not true, which
    // would drop unmarked entries.
    EXPECT_EQ(
        query_grafico(r),
        "select voce, sum([importo]) as somma from homebil where tit <> 9999 and datevalue([datareg]) >= "
        "datevalue(\"01-nov-2026\") and datevalue([datareg]) <= datevalue(\"01-mar-2027\") and fatto = '1' "
        "and daravere = 'D' and (saldacc is null or saldacc <> 'X') group by voce order by sum([importo]) "
        "desc");
    // Starts from a blank request, so what follows depends on tit and preventivo alone. A request
    // without spese asks for income, daravere 'A'.
    r = {};
    r.tit = 4;
    r.preventivo = true;
    EXPECT_TRUE(
        query_grafico(r).startsWith("select capitolo, sum([importo]) as somma from homebil where tit =  4"));
    EXPECT_TRUE(query_grafico(r).contains(" and fatto = '0' and daravere = 'A' "));
    EXPECT_EQ(titolo_grafico("Bilancio Familiare", false, false), "Bilancio Familiare Incassi da CAPITOLI");
    EXPECT_EQ(titolo_grafico("Anna", true, true), "Anna Spese da VOCI");
}

// --- The window ---------------------------------------------------------------------------------------

class Grafico : public Ledger {
protected:
    // Takes the user's way in: journal, trial balance, then the chart from its menu. The trial
    // balance stays in bilancino, so a test can check that it is hidden and comes back.
    graph2& apri() {
        Home& home = openJournal();
        home.Toolbar1_ButtonClick("bilancino");
        bilancino = window->findChild<prtbook1*>("prtbook1");
        EXPECT_NE(bilancino, nullptr);
        bilancino->MGraph->trigger();
        auto* g = window->findChild<graph2*>("graph2");
        EXPECT_NE(g, nullptr);
        return *g;
    }
    // Reads the computed points and not the painted legend, so a padding point shows up as an
    // empty string.
    static QStringList legende(const graph2& g) {
        QStringList out;
        for (const PuntoGrafico& p : g.punti().punti) out << p.legenda;
        return out;
    }
    prtbook1* bilancino = nullptr;
};

TEST_F(Grafico, TheTrialBalanceHandsItsPeriodAndTheChartShowsIncomeByChapterWithoutXEntries) {
    holder(1, "Anna");
    settings(1, 1);
    // The two valid incomes add up to 400000, so "Regali" holds 300000 / 400000, the 75,00%
    // expected below. The entry marked X would be the largest of the incomes if it were not left
    // out. The smaller income is written first, which shows that the order comes from the sums.
    entry(QDate(2026, 11, 5), 100000, "A", "Lavoro", "Stipendio", "1", 1);
    entry(QDate(2026, 11, 6), 300000, "A", "Regali", "Nonna", "0", 1);
    entry(QDate(2026, 11, 7), 999999, "A", "Vecchi", "Importati", "1", 1, "", {}, "X");
    entry(QDate(2026, 11, 8), 50000, "D", "Casa", "Affitto", "1", 1);
    graph2& g = apri();
    EXPECT_EQ(g.windowTitle(), "BILANCIO in GRAFICO");
    EXPECT_TRUE(bilancino->isHidden());
    EXPECT_EQ(stato().testata1, "Anna");
    EXPECT_EQ(stato().testata2, "01-nov-2026");
    EXPECT_EQ(g.pnl_dadata->text(), "01-nov-2026");
    EXPECT_EQ(g.pnl_adata->text(), "01-mar-2027");
    EXPECT_FALSE(g.Graph1->isHidden());
    EXPECT_EQ(g.titolo(), "Anna Incassi da CAPITOLI");
    EXPECT_EQ(legende(g), (QStringList{"Regali Lit. 300000", "Lavoro Lit. 100000"}));
    EXPECT_EQ(g.punti().punti[0].etichetta, "75,00%");
    auto* torta = qobject_cast<QPieSeries*>(g.Graph1->chart()->series().value(0));
    ASSERT_NE(torta, nullptr);
    EXPECT_EQ(torta->count(), 2);

    // Expenses: the chapters with income only are not there.
    g.quay[1]->click();
    EXPECT_EQ(g.segno_grafico(), "D");
    // The hint names the side the next press would bring, so while expenses are shown it offers
    // "Incassi".
    EXPECT_EQ(g.testi_ipertesto()[1], " seleziona Incassi ");
    EXPECT_EQ(g.titolo(), "Anna Spese da CAPITOLI");
    // A single group is followed by an empty second point, hence the empty legend.
    EXPECT_EQ(legende(g), (QStringList{"Casa Lit. 50000", ""}));
    // Items, then chapters again.
    g.quay[0]->click();
    EXPECT_EQ(g.grafico_voci(), 1);
    EXPECT_EQ(g.titolo(), "Anna Spese da VOCI");
    EXPECT_EQ(legende(g), (QStringList{"Affitto Lit. 50000", ""}));
    // "Grafico delle &Voci" switches back: the design's check marks never change.
    g.MVox_graph->trigger();
    EXPECT_EQ(g.grafico_voci(), 0);
    EXPECT_EQ(g.titolo(), "Anna Spese da CAPITOLI");

    // Closing the chart has to bring back the trial balance that was hidden when it opened.
    g.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bilancino->isHidden());
}

TEST_F(Grafico, TwentyFiveExpenseChaptersGiveTwentyPointsAndEveryHolderHasTheFamilyTitle) {
    holder(1, "Anna");
    holder(2, "Bruno");
    settings(1, 2);
    // Chapters alternate between the two holders, even numbers to holder 1 and odd ones to holder
    // 2. A chart that covered only one of them would find 12 or 13 chapters and no "Altro".
    for (int i = 1; i <= 25; ++i)
        entry(QDate(2026, 11, 5), 1000.0 * i, "D", QString("Capitolo %1").arg(i, 2, 10, QChar('0')), "Voce",
              "1", i % 2 + 1);
    // This entry under 9999 must be left out of the family chart: counted in, it would turn the
    // 3000 of "Lavoro" into 3007.
    entry(QDate(2026, 11, 5), 7, "A", "Lavoro", "Stipendio", "1", 9999);
    entry(QDate(2026, 11, 5), 3000, "A", "Lavoro", "Stipendio", "1", 2);
    graph2& g = apri();
    g.Titolare->setEditText("");
    QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter goes to the line edit inside the combo, as that is the widget that receives typed
    // keys.
    QApplication::sendEvent(g.Titolare->lineEdit(), &invio);
    EXPECT_EQ(g.titolo(), "Bilancio Familiare Incassi da CAPITOLI");
    EXPECT_EQ(legende(g), QStringList{"Lavoro Lit. 3000"} << "");
    g.MSpe->trigger();
    ASSERT_EQ(g.punti().punti.size(), 20u);
    // The nineteen single points are chapters 25 down to 7.
    EXPECT_EQ(g.punti().punti[0].legenda, "Capitolo 25 Lit. 25000");
    // Chapters 6 to 1 pooled.
    EXPECT_EQ(g.punti().punti[19].legenda, "Altro Lit. 21000");
    EXPECT_EQ(g.titolo(), "Bilancio Familiare Spese da CAPITOLI");
}

TEST_F(Grafico, TwentySlicesShowTheWholePieAndLabelsThatDoNotOverlapInBothLayouts) {
    holder(1, "Anna");
    settings(1, 1);
    // Squares make the slices very uneven: chapter 25 has 625000 of 5525000, about 11 per cent,
    // while the six pooled chapters together have 91000, under 2 per cent. The thin slices lie
    // side by side, where labels crowd most.
    for (int i = 1; i <= 25; ++i)
        entry(QDate(2026, 11, 5), 1000.0 * i * i, "D", QString("Capitolo %1").arg(i, 2, 10, QChar('0')),
              "Voce", "1", 1);
    stato().segnale = 1;
    ASSERT_TRUE(showActive(window.get()));
    for (const QSize size : {QSize(641, 481), QSize(1280, 1000)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        graph2& g = apri();
        g.MSpe->trigger();
        settle();
        auto* torta = qobject_cast<QPieSeries*>(g.Graph1->chart()->series().value(0));
        ASSERT_NE(torta, nullptr);
        ASSERT_EQ(torta->count(), 20);
        // The chart was made taller than the window to hold its legend: the pie was cut, reached
        // only by scrolling.
        const QWidget* room = g.Graph1->parentWidget();
        EXPECT_LE(g.Graph1->height(), room->height());
        const QRectF area = g.Graph1->chart()->plotArea();
        // pieSize is a fraction of the plot area's shorter side: an area of 400 by 300 with a size
        // of 0.7 gives a radius of 105. The rectangle below takes the pie to be centred in that
        // area.
        const qreal radius = std::min(area.width(), area.height()) / 2 * torta->pieSize();
        EXPECT_GT(radius, 60);
        const QRectF pie(area.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
        EXPECT_TRUE(QRectF(g.Graph1->viewport()->rect()).contains(pie));
        // Twenty labels lay over one another; only those with room show.
        std::vector<QRectF> labels;
        for (QPieSlice* slice : torta->slices()) {
            if (!slice->isLabelVisible()) continue;
            const QFontMetricsF fm(slice->labelFont());
            // The label's box is worked out again from the middle of its slice: a start of 90
            // degrees and a span of 20 put it at 100. The arm's length is given as a fraction of
            // the radius.
            labels.push_back(posto_etichetta(area.center(), radius, radius * slice->labelArmLengthFactor(),
                                             slice->startAngle() + slice->angleSpan() / 2,
                                             QSizeF(fm.horizontalAdvance(slice->label()), fm.height())));
        }
        EXPECT_TRUE(torta->slices().first()->isLabelVisible()) << "the largest slice keeps its share";
        // Without a lower bound, a chart that hid its labels would pass the overlap check.
        EXPECT_GE(labels.size(), 5u);
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(QRectF(g.Graph1->viewport()->rect()).contains(labels[i])) << i;
            // Starting at i + 1 compares each pair once and never a label with itself.
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].intersects(labels[j])) << i << " and " << j;
        }
        // The windows are closed from the innermost outwards, so that the next size opens them
        // anew and findChild does not meet the old ones.
        g.close();
        QCoreApplication::processEvents();
        bilancino->close();
        window->findChild<Home*>()->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(Grafico, AChartWithoutEntriesStaysHiddenAndSaysSo) {
    holder(1, "Anna");
    settings(1, 1);
    // The only entry is an expense and the chart opens on income, so there is nothing to draw
    // until the side is changed.
    entry(QDate(2026, 11, 8), 50000, "D", "Casa", "Affitto", "1", 1);
    graph2& g = apri();
    EXPECT_TRUE(g.Graph1->isHidden());
    EXPECT_EQ(g.titolo(), QString::fromUtf8("Il Grafico del Bilancino non è rappresentabile"));
    EXPECT_EQ(messages.last().text, "Cambiare i parametri della richiesta per continuare ");
    EXPECT_EQ(messages.last().style, msg::Information);
    // Switching to items still asks for income. The chart stays empty, now under a different title
    // from the one shown at opening.
    g.quay[0]->click();
    EXPECT_EQ(g.titolo(), QString::fromUtf8("Attenzione : il Bilancino di Verifica è vuoto!"));
    g.quay[1]->click();
    EXPECT_FALSE(g.Graph1->isHidden());
}

TEST_F(Grafico, PrintingDrawsTheChartOnAPageWithoutADialogOrAFileInTheInstallation) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 5), 100000, "A", "Lavoro", "Stipendio", "1", 1);
    graph2& g = apri();
    // The capture and the dialog script must exist before the print button is pressed, or the job
    // and a possible dialog would escape them.
    CapturedPrint printer;
    ScriptedDialogs dialogs;
    g.quay[2]->click();
    EXPECT_TRUE(dialogs.printerDialogs().empty());
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
    ASSERT_EQ(printer.jobs[0].pages[0].pictures.size(), 1u);
    const QImage& immagine = printer.jobs[0].pages[0].pictures[0].image;
    EXPECT_FALSE(immagine.isNull());
    EXPECT_TRUE(immagine.isGrayscale());
    EXPECT_TRUE(QDir(stato().dir_root).entryList({"temp*"}).isEmpty());
}

TEST_F(Grafico, ClosingTheLedgerWindowClosesTheChartAndTheTrialBalance) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 5), 100000, "A", "Lavoro", "Stipendio", "1", 1);
    // These pointers turn null when their windows are destroyed, which tells deletion from mere
    // hiding.
    QPointer<graph2> g = &apri();
    QPointer<prtbook1> b = bilancino;
    finestra_area(kBilancio)->close();
    // Deferred deletions are run by hand, since the test does not return to an event loop that
    // would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(g);
    EXPECT_FALSE(b);
}

}  // namespace
// The review, the trial balance and the chart carry the common Info items and the help mode: the
// manual item opens the window's page, and in help mode a right press on the window's help target
// opens it too and ends the mode.
TEST_F(Grafico, EachReportWindowOpensItsManualPageFromItsInfoMenuAndInHelpMode) {
    holder(1, "Anna");
    settings(1, 1);
    entry(QDate(2026, 11, 5), 100000, "A", "Lavoro", "Stipendio", "1", 1);
    graph2& g = apri();
    // Created without a parent, so the test deletes it at the end.
    auto* review = new prthome(nullptr, QDate(2026, 11, 1), QDate(2027, 3, 1));
    QList<std::pair<QString, int>> pages;
    setApriPaginaAiuto([&](const QString& file, int context) { pages.append({file, context}); });
    const auto right_press = [](QWidget* target) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    // The review's target is "Pan_desk" and the trial balance's "pan_desk": findChild heeds case,
    // so the two spellings must stay different.
    const struct {
        QWidget* window;
        const char* target;
        int page;
    } cases[] = {{review, "Pan_desk", 10}, {bilancino, "pan_desk", 19}, {&g, "SSPanel1", 11}};
    for (const auto& c : cases) {
        auto* manual = c.window->findChild<QAction*>("MHlpMan");
        ASSERT_NE(manual, nullptr) << c.target;
        manual->trigger();
        auto* help = c.window->findChild<QAction*>("HelpAct");
        ASSERT_NE(help, nullptr) << c.target;
        help->trigger();
        // Help mode is -1 while it waits for a press and 0 once the press has opened the page.
        EXPECT_EQ(stato().modo_aiuto, -1) << c.target;
        auto* target = c.window->findChild<QWidget*>(c.target);
        ASSERT_NE(target, nullptr) << c.target;
        right_press(target);
        EXPECT_EQ(stato().modo_aiuto, 0) << c.target;
    }
    // The recorder refers to the local list pages, so it is taken out before that list goes away.
    setApriPaginaAiuto({});
    const QString m = stato().help_manuale;
    // Each window gives its page twice, first from the menu item and then from the right press, in
    // the order of the cases.
    EXPECT_EQ(pages, (QList<std::pair<QString, int>>{{m, 10}, {m, 10}, {m, 19}, {m, 19}, {m, 11}, {m, 11}}));
    delete review;
}

}  // namespace vestaro::test
