#include "budget/budget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QWindow>

#include "app/families/pannello_immagine.h"
#include "budget/PanVociCap.h"
#include "budget/registrazione_budget.h"
#include "budget/stampe_budget.h"
#include "budget/tests/budget_fixture.h"
#include "budget/vista_budget.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

using BudgetWindow = Budget;

TEST_F(BudgetWindow, OpensOnTodaysMonthWithoutAView) {
    budget& window = open();
    EXPECT_TRUE(window.PanGrid->isHidden());
    EXPECT_TRUE(window.vista().Pan_Fram->isHidden());
    EXPECT_EQ(window.Budmese->currentText(), "Marzo");
    EXPECT_EQ(window.budanno->currentText(), "1997");
    ASSERT_EQ(window.budanno->count(), 21);
    EXPECT_EQ(window.budanno->itemText(0), "1987");
    EXPECT_EQ(window.budanno->itemText(20), "2007");
    for (const char* key : {"Capitoli", "voci", "calcola", "guida"})
        EXPECT_FALSE(window.toolbarButton(key)->isEnabled()) << key;
    EXPECT_FALSE(window.menuItem("MCap")->isEnabled());
    EXPECT_TRUE(window.toolbarButton("stampa")->isEnabled());
}

TEST_F(BudgetWindow, PlannedAmountWithDotsIsStoredWholeAndShownWithoutActual) {
    chart("Casa");
    budget& window = openExpenses();
    EXPECT_EQ(window.vista().Titolo->text(), "Spese del mese di Marzo 1997");
    EXPECT_FALSE(window.PanGrid->isHidden());
    for (const char* key : {"Capitoli", "voci", "calcola", "guida"})
        EXPECT_TRUE(window.toolbarButton(key)->isEnabled()) << key;

    saveNew(window, "Casa", "1.500.000");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(rows(), QStringList{"1997|3|Casa|D|1500000|-"});
    EXPECT_EQ(gridRows(window), QStringList{"Casa|1.500.000||"});
    // The frame stays open with what it saved.
    EXPECT_FALSE(window.registrazione().FramReg->isHidden());
    EXPECT_EQ(window.registrazione().prev->text(), "1500000");
    EXPECT_EQ(window.registrazione().cons->text(), "");
    EXPECT_EQ(totals(window), (QStringList{"L. 0", "L. 1.500.000", "-L. 1.500.000", "L. 0", "L. 0", "L. 0"}));
}

TEST_F(BudgetWindow, SecondSaveRewritesTheRowTheFrameHoldsAndDeleteRemovesIt) {
    chart("Casa");
    chart("Auto");
    budget& window = openExpenses();
    saveNew(window, "Casa", "1.500.000");
    // The actual amount filled in and saved again: still one row, with its deviation.
    window.registrazione().cons->setText("1.200.000");
    window.registrazione().shut_Click(0);
    EXPECT_EQ(rows(), QStringList{"1997|3|Casa|D|1500000|1200000"});
    EXPECT_EQ(gridRows(window), QStringList{"Casa|1.500.000|1.200.000|-20,"});

    // A row picked from the grid is the one a save rewrites, also a second time.
    saveNew(window, "Auto", "300000");
    window.registrazione().Grid1_Press(2, 0);
    EXPECT_EQ(window.registrazione().Capit->currentText(), "Casa");
    EXPECT_EQ(window.registrazione().prev->text(), "1500000");
    EXPECT_EQ(window.registrazione().cons->text(), "1200000");
    window.registrazione().prev->setText("1.600.000");
    window.registrazione().shut_Click(0);
    window.registrazione().cons->setText("1.700.000");
    window.registrazione().shut_Click(0);
    EXPECT_EQ(rows(), (QStringList{"1997|3|Casa|D|1600000|1700000", "1997|3|Auto|D|300000|-"}));

    // A press on a row with no amounts shows empty boxes, never the previous row's.
    window.registrazione().Grid1_Press(1, 0);
    EXPECT_EQ(window.registrazione().Capit->currentText(), "Auto");
    EXPECT_EQ(window.registrazione().cons->text(), "");

    messages.answer(msg::No);
    window.registrazione().shut_Click(1);
    EXPECT_EQ(rows().size(), 2);
    messages.answer(msg::Yes);
    window.registrazione().shut_Click(1);
    EXPECT_EQ(messages.last().text, "Si vuole eliminare il capitolo di budget per questo mese? ");
    EXPECT_EQ(messages.last().title, " preparazione Budget mensile");
    EXPECT_EQ(rows(), QStringList{"1997|3|Casa|D|1600000|1700000"});
    EXPECT_EQ(gridRows(window), QStringList{"Casa|1.600.000|1.700.000|6,25"});
}

TEST_F(BudgetWindow, DeleteRightAfterTheViewOpenedAsksNothing) {
    row("1997", "3", "Casa", "D", 1500000);
    budget& window = openExpenses();
    window.registrazione().shut_Click(3);
    window.registrazione().shut_Click(1);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(BudgetWindow, RefusedEntriesSayWhyWriteNothingAndMarkTheField) {
    chart("Casa");
    budget& window = openExpenses();
    struct Case {
        const char* what;
        const char* capitolo;
        const char* prevent;
        const char* consunt;
        const char* message;
    };
    const Case cases[] = {
        {"no chapter", "", "1000", "", "Capitolo di Bilancio non valido"},
        {"leading blank", " Casa", "1000", "", "Capitolo di Bilancio non valido"},
        {"not in the chart", "Vacanze", "1000", "", "Selezionare un capitolo tra quelli indicati"},
        {"planned with a comma", "Casa", "1,5", "", "inserire l'importo del preventivo"},
        {"planned empty", "Casa", "", "", "inserire l'importo del preventivo"},
        {"planned 0", "Casa", "0", "", "inserire l'importo del preventivo"},
        {"planned negative", "Casa", "-5", "", "inserire l'importo del preventivo"},
        {"planned too large", "Casa", "1.000.000.000.000.000", "", "inserire l'importo del preventivo"},
        {"actual with a comma", "Casa", "1000", "1,5", "inserire l'importo del consuntivo"},
        {"actual negative", "Casa", "1000", "-5", "inserire l'importo del consuntivo"},
        {"actual without digits", "Casa", "1000", "abc", "inserire l'importo del consuntivo"},
    };
    for (const Case& c : cases) {
        messages.clear();
        saveNew(window, c.capitolo, c.prevent, c.consunt);
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.last().text, c.message) << c.what;
        EXPECT_EQ(messages.last().style, msg::Information) << c.what;
        EXPECT_TRUE(rows().isEmpty()) << c.what;
        EXPECT_FALSE(window.registrazione().FramReg->isHidden()) << c.what;
    }
    EXPECT_EQ(window.registrazione().cons->palette().color(QPalette::Base), QColor(0, 255, 255));
    // The chapter may be typed in another case: the chart is searched as the engine compares texts.
    saveNew(window, "casa", "1000");
    EXPECT_EQ(rows(), QStringList{"1997|3|casa|D|1000|-"});
}

TEST_F(BudgetWindow, SaveWithAnEmptyChartIsRefusedAndClosesTheFrame) {
    budget& window = openExpenses();
    saveNew(window, "Casa", "1000");
    EXPECT_EQ(messages.last().text, "Registrare almeno un capitolo nel Piano Capitoli");
    EXPECT_EQ(messages.last().title, " Piano Capitoli vuoto : registrazione annullata");
    EXPECT_TRUE(window.registrazione().FramReg->isHidden());
    EXPECT_EQ(window.vista().Grid1->height(), VistaBudget::altezzaGriglia(false));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(BudgetWindow, AutomaticCreationAddsOnlyTheChaptersTheMonthsSideLacks) {
    chart("Casa");
    chart("Auto");
    chart("Svago");
    chart("Affitto", "v");
    row("1997", "3", "Casa", "D", 1500000);
    row("1997", "3", "Auto", "A", 100);
    budget& window = openExpenses();
    messages.answer(msg::No);
    window.registrazione().shut_Click(4);
    EXPECT_EQ(messages.last().text,
              "Si vogliono CREARE automaticamente TUTTI i Capitoli nel BUDGET del mese 3/ 1997");
    EXPECT_EQ(messages.last().title, " Attenzione : scegliere OK per confermare, Annulla per chiudere");
    EXPECT_EQ(rows().size(), 2);

    window.registrazione().shut_Click(4);
    EXPECT_EQ(rows(), (QStringList{"1997|3|Casa|D|1500000|-", "1997|3|Auto|A|100|-", "1997|3|Auto|D|-|-",
                                   "1997|3|Svago|D|-|-"}));
    EXPECT_EQ(gridRows(window), (QStringList{"Auto|||", "Casa|1.500.000||", "Svago|||"}));
    // Once more: nothing is missing any more.
    window.registrazione().shut_Click(4);
    EXPECT_EQ(rows().size(), 4);

    // An empty month of the income side gets every chapter.
    window.MInc_Click();
    window.Budmese->setCurrentIndex(3);
    window.Budmese_Click();
    EXPECT_EQ(window.vista().Titolo->text(), "Incassi del mese di Aprile 1997");
    window.registrazione().shut_Click(4);
    EXPECT_EQ(rows("select * from budget where mese = '4'"),
              (QStringList{"1997|4|Auto|A|-|-", "1997|4|Casa|A|-|-", "1997|4|Svago|A|-|-"}));
}

TEST_F(BudgetWindow, AutomaticCreationOnAnEmptyChartAddsNothing) {
    chart("Affitto", "v");
    budget& window = openExpenses();
    window.registrazione().shut_Click(4);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(gridRows(window).isEmpty());
}

TEST_F(BudgetWindow, SixTotalsCoverBothSidesOfTheMonthOnly) {
    row("1997", "3", "Stipendio", "A", 2000000, 2100000);
    row("1997", "3", "Affitti", "A", 500000);
    row("1997", "3", "Casa", "D", 1500000, 1200000);
    row("1997", "3", "Auto", "D", 300000, 345000);
    row("1997", "3", "Svago", "D");
    row("1997", "3", "Strano", "X", 10, 20);
    row("1997", "4", "Casa", "D", 9000000, 9000000);
    row("1996", "3", "Casa", "D", 9000000, 9000000);
    budget& window = openExpenses();
    EXPECT_EQ(gridRows(window),
              (QStringList{"Auto|300.000|345.000|15,", "Casa|1.500.000|1.200.000|-20,", "Svago|||"}));
    const QStringList expected{"L. 2.500.000", "L. 1.800.010", "L. 699.990",
                               "L. 2.100.000", "L. 1.545.020", "L. 554.980"};
    EXPECT_EQ(totals(window), expected);
    window.MInc_Click();
    EXPECT_EQ(gridRows(window), (QStringList{"Affitti|500.000||", "Stipendio|2.000.000|2.100.000|5,"}));
    EXPECT_EQ(totals(window), expected);
}

TEST_F(BudgetWindow, ChangingTheMonthReopensTheSideLastOpened) {
    row("1997", "4", "Stipendio", "A", 2000000);
    row("1997", "4", "Casa", "D", 1500000);
    budget& window = open();
    // Before any view a change of month opens the expenses.
    window.Budmese->setCurrentIndex(3);
    window.Budmese_Click();
    EXPECT_EQ(window.tipo_bud, "spe");
    EXPECT_EQ(gridRows(window), QStringList{"Casa|1.500.000||"});
    window.MInc_Click();
    window.budanno->setCurrentIndex(11);
    window.budanno_Click();
    EXPECT_EQ(window.vista().Titolo->text(), "Incassi del mese di Aprile 1998");
    EXPECT_TRUE(gridRows(window).isEmpty());
    window.budanno->setCurrentIndex(10);
    window.budanno_Click();
    EXPECT_EQ(gridRows(window), QStringList{"Stipendio|2.000.000||"});
}

TEST_F(BudgetWindow, OpenFrameStartsANewRowOfTheMonthChosen) {
    chart("Casa");
    chart("Auto");
    budget& window = openExpenses();
    saveNew(window, "Casa", "1.500.000");
    window.Budmese->setCurrentIndex(3);
    window.Budmese_Click();
    EXPECT_EQ(window.registrazione().mesean->text(), "Aprile1997");
    EXPECT_EQ(window.registrazione().prev->text(), "");
    fill(window, "Auto", "300.000", "");
    window.registrazione().shut_Click(0);
    EXPECT_EQ(rows(), (QStringList{"1997|3|Casa|D|1500000|-", "1997|4|Auto|D|300000|-"}));
}

// Regression: the button's mouse move, passed on to its frame, hid the hint it had just shown.
TEST_F(BudgetWindow, ButtonHintStaysWhileTheMouseIsOverItsButton) {
    // Shown, so that the frame's buttons are laid out.
    Frame::window->Activate();
    Frame::window->show();
    budget& window = openExpenses();
    window.registrazione().shut_Click(3);
    QCoreApplication::processEvents();
    const auto move = [](QWidget* target, const QPoint& at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    QPushButton* save = window.registrazione().shut[0];
    move(save, QPoint(2, 2));
    move(window.registrazione().FramReg, save->geometry().topLeft() + QPoint(2, 2));
    ASSERT_FALSE(window.registrazione().ipertesreg[0]->isHidden());
    EXPECT_EQ(window.registrazione().ipertesreg[0]->text(), " Registra ");
    move(window.vista().Grid1->viewport(), QPoint(5, 5));
    EXPECT_TRUE(window.registrazione().ipertesreg[0]->isHidden());
    move(window.registrazione().shut[4], QPoint(2, 2));
    EXPECT_EQ(window.registrazione().ipertesreg[1]->text(), " Creazione Automatica ");
}

// Regression: "Registra" lay over the name box and the month label. With the pointer moved as a
// user moves it, the frame's hints cover none of its fields, one shows at a time, and each goes
// when the pointer leaves its button.
TEST_F(BudgetWindow, TheFramesHintsLeaveItsFieldsInView) {
    Frame::window->Activate();
    Frame::window->show();
    budget& window = openExpenses();
    window.registrazione().shut_Click(3);
    QCoreApplication::processEvents();
    RegistrazioneBudget& r = window.registrazione();
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    for (int i = 0; i < 5; ++i) {
        QPushButton* button = r.shut[size_t(i)];
        if (!button->isVisible()) continue;
        SCOPED_TRACE(i);
        pointAt(button);
        QLabel* hint = r.ipertesreg[i < 3 ? 0 : 1];
        ASSERT_TRUE(hint->isVisible());
        EXPECT_FALSE(r.ipertesreg[i < 3 ? 1 : 0]->isVisible()) << "one hint at a time";
        std::vector<const QWidget*> fields{r.mesean, r.Capit, r.prev, r.cons};
        for (const QPushButton* other : r.shut) fields.push_back(other);
        for (const QWidget* field : fields)
            if (field->isVisible())
                EXPECT_FALSE(onScreen(field).intersects(onScreen(hint))) << field->objectName().toStdString();
    }
    pointAt(window.vista().Grid1);
    EXPECT_FALSE(r.ipertesreg[0]->isVisible());
    EXPECT_FALSE(r.ipertesreg[1]->isVisible());
}

TEST_F(BudgetWindow, GridListsAtMost499RowsAndTheTotalsCountEveryRow) {
    {
        const auto t = dbase::DbfTable::open(table(data::kBudgetFile));
        for (int i = 0; i < 600; ++i)
            t->append(
                {"1997", "3", QStringLiteral("Capitolo %1").arg(i, 3, 10, QLatin1Char('0')), "D", 1, {}});
        t->flush();
    }
    budget& window = openExpenses();
    EXPECT_EQ(window.vista().griglia()->voci().size(), 499u);
    EXPECT_EQ(window.vista().griglia()->cella(498, 0), "Capitolo 498");
    EXPECT_EQ(window.vista().sdospepre->text(), "L. 600");
}

TEST_F(BudgetWindow, MonthPrintAsksFirstAndLeavesThePickedRowUsable) {
    chart("Casa");
    row("1997", "3", "Casa", "D", 1500000);
    row("1997", "3", "Stipendio", "A", 2000000, 2100000);
    CapturedPrint printer;
    ScriptedDialogs dialogs;
    budget& window = openExpenses();
    window.registrazione().Grid1_Press(1, 0);
    messages.answer(msg::No);
    window.Toolbar1_ButtonClick("stampa");
    EXPECT_EQ(
        messages.last().text,
        QString::fromUtf8("Il Budget del mese di Marzo 1997 è in fase di stampa. Si vuole proseguire?"));
    EXPECT_TRUE(printer.jobs.empty());

    dialogs.print(2);
    messages.answer(msg::Yes);
    window.Toolbar1_ButtonClick("stampa");
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const PrintJob& job : printer.jobs) {
        ASSERT_EQ(job.pages.size(), 1u);
        QStringList texts;
        for (const QString& text : job.pages[0].texts()) texts << text.trimmed();
        EXPECT_TRUE(texts.contains(riga_voce_stampa({1, "Casa", 1500000, std::nullopt}).trimmed()));
        EXPECT_TRUE(texts.contains(riga_voce_stampa({1, "Stipendio", 2000000, 2100000}).trimmed()));
    }
    // The picked row is still the one a save rewrites.
    window.registrazione().cons->setText("1.400.000");
    window.registrazione().shut_Click(0);
    EXPECT_EQ(rows(), (QStringList{"1997|3|Casa|D|1500000|1400000", "1997|3|Stipendio|A|2000000|2100000"}));

    // The chart print asks no question.
    chart("Affitto", "v");
    const int asked = int(messages.shown().size());
    window.Toolbar1_ButtonClick("cap_voc");
    ASSERT_EQ(printer.jobs.size(), 3u);
    EXPECT_EQ(printer.jobs[2].pages.size(), 2u);
    // Only where the PDF file went, if anything, is told.
    EXPECT_LE(int(messages.shown().size()), asked + 1);
}

TEST_F(BudgetWindow, ChartPanelAddsAndDeletesNamesOfTheKindShown) {
    chart("Casa");
    budget& window = openExpenses();
    window.Toolbar1_ButtonClick("Capitoli");
    PanVociCap& panel = *window.pannelloVoci();
    ASSERT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.caption->text(), "CAPITOLI");
    EXPECT_EQ(panel.pos(), window.vista().Pan_Fram->pos());
    const auto listed = [&panel] {
        QStringList names;
        for (int i = 0; i < panel.ListVox->count(); ++i) names << panel.ListVox->item(i)->text();
        return names;
    };
    EXPECT_EQ(listed(), QStringList{"Casa"});

    panel.vox->setText("CASA");
    panel.vox_cmd_Click(0);
    panel.vox->setText("Auto");
    panel.vox_cmd_Click(0);
    EXPECT_EQ(listed(), (QStringList{"Auto", "Casa"}));
    EXPECT_EQ(rows("piano"), (QStringList{"Casa|c", "Auto|c"}));

    panel.vox->setText(" Auto");
    panel.vox_cmd_Click(0);
    EXPECT_EQ(messages.last().text,
              "Capitolo o caratteri nulli a inizio Capitolo : registrazione non consentita");
    EXPECT_EQ(messages.last().style, msg::Exclamation);

    // The items: a name a chapter bears may be an item too.
    window.MVoc_Click();
    EXPECT_EQ(panel.caption->text(), "VOCI");
    EXPECT_TRUE(listed().isEmpty());
    panel.vox->setText("Casa");
    panel.vox_cmd_Click(0);
    EXPECT_EQ(listed(), QStringList{"Casa"});
    // The registration frame reads the chapters in between; the items panel still lists items.
    window.registrazione().shut_Click(3);
    EXPECT_EQ(window.registrazione().Capit->count(), 2);
    panel.vox->setText("Luce");
    panel.vox_cmd_Click(0);
    EXPECT_EQ(listed(), (QStringList{"Casa", "Luce"}));

    // Deleting a chapter that a budget row names leaves the row showing.
    row("1997", "3", "Auto", "D", 1000);
    window.MCap_Click();
    panel.vox->setText("auto");
    messages.answer(msg::Yes);
    panel.vox_cmd_Click(1);
    EXPECT_EQ(messages.last().text, "Si vuole eliminare il capitolo dall'elenco");
    EXPECT_EQ(listed(), QStringList{"Casa"});
    EXPECT_EQ(panel.vox->text(), "");
    EXPECT_EQ(rows("select * from piano where tipo = 'v'"), (QStringList{"Casa|v", "Luce|v"}));
    window.MSpe_Click();
    EXPECT_EQ(gridRows(window), QStringList{"Auto|1.000||"});

    // The Delete key in the empty box still asks, and deletes nothing.
    messages.clear();
    messages.answer(msg::Yes);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.vox, &del);
    EXPECT_EQ(messages.texts(), QStringList{"Si vuole eliminare il capitolo dall'elenco"});
    EXPECT_EQ(listed(), QStringList{"Casa"});

    panel.vox_cmd_Click(2);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(window.vista().FramPrev->isHidden());
}

TEST_F(BudgetWindow, ViewFitsTheWindowWithEveryColumnWhole) {
    row("1997", "3", "Un capitolo di 25 lettere", "D", 999999999, 1);
    budget& window = openExpenses();
    window.resize(1024, 700);
    window.registrazione().shut_Click(3);
    QCoreApplication::processEvents();
    const QFontMetrics metrics(window.vista().Grid1->font());
    for (int column = 0; column < kColonneBudget; ++column) {
        const QString text = window.vista().griglia()->cella(0, column);
        EXPECT_GE(window.vista().Grid1->columnWidth(column), metrics.horizontalAdvance(text)) << column;
    }
    EXPECT_EQ(window.vista().griglia()->cella(0, 3), "-100,");
    // The whole view fits what the budget window has inside a main window of 640 by 480 pixels.
    const QSize view = window.findChild<QWidget*>("client")->minimumSize();
    EXPECT_LE(view.width(), 640);
    EXPECT_LE(view.height(), 331);
    // Side by side, the picture over the totals, the totals' widest figures within their panel.
    EXPECT_EQ(window.pannelloImmagine()->x(), window.PanGrid->geometry().right() + 1);
    EXPECT_EQ(window.vista().Pan_Fram->y(), window.pannelloImmagine()->geometry().bottom() + 1);
    EXPECT_GE(window.vista().Pan_Fram->width(), window.vista().FramPrev->sizeHint().width());
}

// A user's press, sent to the top-level window where the button is drawn: whatever lies over the
// button, filters its press or holds the mouse keeps it from the button, as it does from the mouse.
void mouse(QWidget* top, QEvent::Type type, const QPoint& at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(top->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &event);
}

void pressThroughWindow(QAbstractButton* button) {
    QWidget* top = button->window();
    const QPoint at = button->mapTo(top, button->rect().center());
    const QWidget* found = top->childAt(at);
    EXPECT_EQ(found, button) << button->objectName().toStdString() << " is under "
                             << (found ? found->objectName().toStdString() : "nothing");
    mouse(top, QEvent::MouseMove, at);
    mouse(top, QEvent::MouseButtonPress, at);
    EXPECT_TRUE(button->isDown()) << button->objectName().toStdString();
    // Released off the button: the press is shown, the action is left undone.
    mouse(top, QEvent::MouseButtonRelease, QPoint(1, 1));
}

void clickThroughWindow(QAbstractButton* button) {
    QWidget* top = button->window();
    const QPoint at = button->mapTo(top, button->rect().center());
    ASSERT_EQ(top->childAt(at), button) << button->objectName().toStdString();
    mouse(top, QEvent::MouseMove, at);
    mouse(top, QEvent::MouseButtonPress, at);
    mouse(top, QEvent::MouseButtonRelease, at);
}

// Every button the window shows takes the mouse's press.
void everyButtonTakesThePress(QWidget& window) {
    QCoreApplication::processEvents();
    int pressed = 0;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || !button->isEnabled() || button->visibleRegion().isEmpty())
            continue;
        pressThroughWindow(button);
        ++pressed;
    }
    EXPECT_GT(pressed, 0);
}

// Regression: the hint of a button that closed the entry frame stayed where the button had been,
// over the view, taking the presses meant for what lies beneath it.
TEST_F(BudgetWindow, ButtonsTakeTheMousePressWhereTheyAreDrawn) {
    chart("Casa");
    chart("Auto");
    Frame::window->Activate();
    Frame::window->show();
    budget& window = openExpenses();
    everyButtonTakesThePress(window);

    clickThroughWindow(window.registrazione().shut[3]);
    ASSERT_FALSE(window.registrazione().FramReg->isHidden());
    everyButtonTakesThePress(window);
    window.registrazione().Capit->setEditText(QStringLiteral("Casa"));
    window.registrazione().prev->setText(QStringLiteral("1.500.000"));
    clickThroughWindow(window.registrazione().shut[0]);
    EXPECT_EQ(rows(), (QStringList{"1997|3|Casa|D|1500000|-"}));
    clickThroughWindow(window.registrazione().shut[2]);
    EXPECT_TRUE(window.registrazione().FramReg->isHidden());
    // The hint of the button that closed the frame went with it.
    EXPECT_TRUE(window.registrazione().ipertesreg[0]->isHidden());
    everyButtonTakesThePress(window);

    clickThroughWindow(window.registrazione().shut[4]);
    EXPECT_EQ(messages.last().text,
              "Si vogliono CREARE automaticamente TUTTI i Capitoli nel BUDGET del mese 3/ 1997");
    EXPECT_EQ(rows(), (QStringList{"1997|3|Casa|D|1500000|-", "1997|3|Auto|D|-|-"}));

    clickThroughWindow(qobject_cast<QAbstractButton*>(
        window.toolbar()->widgetForAction(window.toolbarButton(QStringLiteral("incassi")))));
    EXPECT_EQ(window.vista().Titolo->text(), "Incassi del mese di Marzo 1997");
    everyButtonTakesThePress(window);

    window.MCap_Click();
    everyButtonTakesThePress(window);
    // Regression: the chapters panel's hint lay over its name box; it lies beside its button now and
    // leaves the box in view.
    PanVociCap* panel = window.pannelloVoci();
    clickThroughWindow(panel->vox_cmd[0]);
    ASSERT_FALSE(panel->ipertesvox->isHidden());
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    EXPECT_FALSE(onScreen(panel->ipertesvox).intersects(onScreen(panel->vox)));
}

}  // namespace
}  // namespace vestaro::test
