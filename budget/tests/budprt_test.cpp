#include "budget/budprt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/families/aiuto_contestuale.h"
#include "app/righe_report.h"
#include "app/stampa.h"
#include "budget/tests/budget_fixture.h"

namespace vestaro::test {
namespace {

// The analysis window opened from the budget window on a small table over several months.
class BudgetAnalysis : public Budget {
protected:
    void fillMonths() {
        row("1996", "3", "Casa", "D", 1400000, 1300000);
        row("1997", "3", "Stipendio", "A", 2000000, 2100000);
        row("1997", "3", "Casa", "D", 1500000, 1200000);
        row("1997", "3", "Auto", "D", 300000);
        row("1997", "4", "Casa", "D", 1500000, 1600000);
        row("1998", "1", "Casa", "D", 1000, 1000);
    }
    budprt& openAnalysis(budget& window) {
        window.Toolbar1_ButtonClick("BudAnalisi");
        EXPECT_NE(window.analisi(), nullptr);
        return *window.analisi();
    }
    static QStringList pages(const budprt& analysis) {
        QStringList out;
        for (int i = 0; i < analysis.visore().num_pagine; ++i) out << analysis.visore().testo(i);
        return out;
    }
    // The pages the report of the window's request gives at its page boxes' height.
    QStringList expectedPages(const budprt& analysis) const {
        const QueryBudget q = query_analisi(analysis.richiesta());
        auto db = dbase::Connection::open(dbase.path());
        auto rs = dbase::Dynaset::open(db, q.testo, q.parametri);
        const auto voci = leggi_analisi(*rs);
        db->close();
        const int lines = qRound(analysis.visore().editor1(0)->height() * 15 / 140.0);
        return pagine_analisi(voci, analysis.richiesta(), lines);
    }
    static QStringList printedTexts(const PrintJob& job) {
        QStringList texts;
        for (const PrintedPage& page : job.pages)
            for (const QString& text : page.texts()) texts << text.trimmed();
        return texts;
    }
};

TEST_F(BudgetAnalysis, OpensOnTheBudgetWindowsMonthAndHidesIt) {
    fillMonths();
    budget& window = openExpenses();
    budprt& analysis = openAnalysis(window);
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(analysis.windowTitle(), "ANALISI COMPARATIVA");
    EXPECT_TRUE(analysis.Opt[0]->isChecked());
    EXPECT_EQ(analysis.Budmese->currentText(), "Marzo");
    EXPECT_EQ(analysis.budanno->currentText(), "1997");
    // "Confronto" is preset with the month of the year before against the same month.
    EXPECT_EQ((QStringList{analysis.meseda->text(), analysis.annoda->text(), analysis.mesea->text(),
                           analysis.annoa->text()}),
              (QStringList{"3", "1996", "3", "1997"}));
    EXPECT_FALSE(analysis.meseda->isEnabled());
    EXPECT_EQ(analysis.visore().Prt_test1()->text(), " BUDGET FAMILIARE da Marzo 1997 a oggi ");
    EXPECT_EQ(analysis.visore().Prt_test3()->text(), kColonneAnalisiVideo);

    // March's income, March's expenses, April, January of the next year: a page each.
    const QStringList shown = pages(analysis);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown, expectedPages(analysis));
    EXPECT_TRUE(shown[0].startsWith("Mese di Marzo 1997 : INCASSI"));
    EXPECT_TRUE(shown[1].contains(
        riga_voce_analisi({"1997", "3", "D", "Auto", 300000, std::nullopt}, SupportoAnalisi::Schermo)));
    EXPECT_TRUE(shown[3].startsWith("Mese di Gennaio 1998 : SPESE"));
    EXPECT_TRUE(shown[3].endsWith(riga_progressivi_analisi({-1301000, -701000}, SupportoAnalisi::Schermo)));
    EXPECT_EQ(analysis.visore().Prt_page()->text(), "Pagina  1/ 4");
    // The bottom panel's lists, boxes and buttons, and a page's 80 columns, fit 640 pixels.
    EXPECT_LE(analysis.visore().pan_desk()->minimumSizeHint().width(), 640);
    EXPECT_LE(QFontMetrics(analysis.visore().editor1(0)->font()).horizontalAdvance(QString(80, '0')), 600);

    // The bottom panel is the help target: a right press in help mode opens the window's page.
    QWidget* desk = analysis.findChild<QWidget*>("Pan_desk");
    ASSERT_NE(desk, nullptr);
    std::vector<int> asked;
    setApriPaginaAiuto([&asked](const QString&, int context) { asked.push_back(context); });
    stato().modo_aiuto = -1;
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), desk->mapToGlobal(QPointF(2, 2)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(desk, &right);
    EXPECT_EQ(asked, std::vector<int>{12});
    // So does the manual item of its Info menu.
    QAction* manual = analysis.findChild<QAction*>("MHelp");
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->text(), "&Istruzioni in Linea ");
    manual->trigger();
    setApriPaginaAiuto({});
    EXPECT_EQ(asked, (std::vector<int>{12, 12}));

    // Its close shows the budget window again.
    analysis.close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.isHidden());
    EXPECT_EQ(window.analisi(), nullptr);
}

TEST_F(BudgetAnalysis, ComparisonShowsTheTwoMonthsNamedAndAsksForTheFromYear) {
    fillMonths();
    budget& window = openExpenses();
    budprt& analysis = openAnalysis(window);
    analysis.Opt_Click(1);
    EXPECT_TRUE(analysis.meseda->isEnabled());
    EXPECT_FALSE(analysis.Budmese->isEnabled());
    EXPECT_EQ(analysis.visore().Prt_test1()->text(), " CONFRONTO 3/1996 con 3/1997 ");
    QStringList shown = pages(analysis);
    EXPECT_EQ(shown, expectedPages(analysis));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith("Mese di Marzo 1996 : SPESE"));
    EXPECT_TRUE(shown[1].startsWith("Mese di Marzo 1997 : INCASSI"));
    EXPECT_FALSE(shown.join("").contains("Aprile"));

    // An empty "to" month takes the "from" month; Enter in a box rebuilds.
    analysis.meseda->setText("4");
    analysis.mesea->clear();
    analysis.annoda->setText("1997");
    analysis.annoa->clear();
    emit analysis.annoda->returnPressed();
    EXPECT_EQ(analysis.mesea->text(), "4");
    EXPECT_EQ(analysis.annoa->text(), "1997");
    ASSERT_EQ(pages(analysis).size(), 1);
    EXPECT_TRUE(pages(analysis)[0].startsWith("Mese di Aprile 1997 : SPESE"));

    messages.clear();
    analysis.annoda->clear();
    analysis.Opt_Click(1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Inserire l'anno da confrontare");
    EXPECT_EQ(messages.last().title, " Attenzione ");
    EXPECT_TRUE(pages(analysis)[0].startsWith("Mese di Aprile 1997 : SPESE"));

    // A "from" year after the "to" year finds nothing: the message and one empty page.
    analysis.annoda->setText("1999");
    analysis.annoa->setText("1998");
    analysis.Opt_Click(1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Il Budget richiesto è vuoto!"));
    EXPECT_EQ(pages(analysis), QStringList{""});
}

TEST_F(BudgetAnalysis, PrintedCopiesAreNumberedFromPageOneAndPrintWhatTheWindowShows) {
    fillMonths();
    budget& window = openExpenses();
    budprt& analysis = openAnalysis(window);
    CapturedPrint printer;
    ScriptedDialogs dialogs;
    // The lists changed without asking again: the print is still the report shown.
    analysis.Budmese->setCurrentIndex(0);
    dialogs.print(2);
    analysis.visore().Comand_Click(0);
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        const QStringList texts = printedTexts(job);
        EXPECT_TRUE(texts.contains("Stampato  10/03/1997"));
        EXPECT_TRUE(texts.contains("ANALISI di BILANCIO COMPARATIVA"));
        EXPECT_TRUE(texts.contains("BUDGET FAMILIARE da Marzo 1997 a oggi"));
        EXPECT_TRUE(texts.contains(
            riga_voce_analisi({"1997", "4", "D", "Casa", 1500000, 1600000}, SupportoAnalisi::Stampa)
                .trimmed()));
        EXPECT_FALSE(texts.join("|").contains("1996"));
        // March, April and January of the next year: each month after the first on a page of its own.
        EXPECT_EQ(job.pages.size(), 3u);
    }
    for (const PrintJob& job : printer.jobs) {
        EXPECT_EQ(job.pages[0].texts().last(), riga_piede(1).mid(2));
        EXPECT_EQ(job.pages[2].texts().last(), riga_piede(3).mid(2));
    }

    dialogs.cancelPrint();
    analysis.schedaprt();
    EXPECT_EQ(printer.jobs.size(), 2u);
}

TEST_F(BudgetAnalysis, MenuPrintsTheMonthOfTheAnalysisListsAndTheChart) {
    fillMonths();
    chart("Casa");
    budget& window = openExpenses();
    budprt& analysis = openAnalysis(window);
    CapturedPrint printer;
    ScriptedDialogs dialogs;
    analysis.Budmese->setCurrentIndex(3);
    messages.answer(msg::Yes);
    analysis.MMese->trigger();
    EXPECT_EQ(
        messages.last().text,
        QString::fromUtf8("Il Budget del mese di Aprile 1997 è in fase di stampa. Si vuole proseguire?"));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printedTexts(printer.jobs[0]).contains("Spese del mese di Aprile 1997"));
    EXPECT_EQ(analysis.meseda->text(), "4");
    analysis.MConti->trigger();
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_TRUE(printedTexts(printer.jobs[1]).contains("Casa"));

    // Closed again, the budget window still writes into the month its own lists show.
    analysis.close();
    QCoreApplication::processEvents();
    saveNew(window, "Casa", "5000");
    EXPECT_EQ(rows("select * from budget where capitolo = 'Casa' and prevent = 5000"),
              QStringList{"1997|3|Casa|D|5000|-"});
}

TEST_F(BudgetAnalysis, NothingFromTheMonthOnSaysSoAndLeavesTheBudgetWindowShown) {
    row("1996", "3", "Casa", "D", 1400000, 1300000);
    budget& window = openExpenses();
    window.Toolbar1_ButtonClick("BudAnalisi");
    EXPECT_EQ(window.analisi(), nullptr);
    EXPECT_FALSE(window.isHidden());
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Il Budget richiesto è vuoto!"));
    EXPECT_EQ(messages.last().title, " Attenzione : Fine della procedura");
}

TEST_F(BudgetAnalysis, ClosingTheBudgetWindowClosesTheAnalysis) {
    fillMonths();
    budget& window = openExpenses();
    QPointer<budprt> analysis = &openAnalysis(window);
    window.close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(analysis.isNull() || analysis->isHidden());
}

}  // namespace
}  // namespace vestaro::test
