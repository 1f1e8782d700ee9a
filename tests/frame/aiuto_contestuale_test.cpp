/*
 * Drives the context help with synthetic mouse events and compares the pages that ScriptedHelp
 * records with those expected. The mode is one value in stato(), -1 while it is on and 0 once a
 * right press has used it up, so a test sets it again before each press that should open a page.
 * The target() helper gives the widget to press: a child of the main window, a child of an opened
 * area, or a StandIn built from the member table and wired with installa_aiuto_contestuale. A move
 * is what makes the pointer follow the mode, so cursor checks come after move().
 */
#include "app/families/aiuto_contestuale.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <memory>

#include "app/families/menu_info.h"
#include "tests/support/frame_areas.h"
#include "tests/support/scripted_help.h"

namespace vestaro::test {
namespace {

// A press of a mouse button in the middle of a widget.
void press(QWidget* target, Qt::MouseButton button) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // The button is passed twice, as the one that caused the event and as one held down, because
    // Qt counts a pressed button in the state of its own press.
    QMouseEvent event(QEvent::MouseButtonPress, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A move of the mouse over a widget, and what follows from it.
void move(QWidget* target) {
    const QPointF at(1, 1);
    QMouseEvent event(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    // Drains the queue, so that anything the move posted has taken effect before the caller checks
    // it.
    QCoreApplication::processEvents();
}

// A window that is still to come, as the family finds it: named as the window, holding its help
// target and its hint panel.
struct StandIn {
    // Both children are owned by the window and go with it. The target measures 200 by 30, so
    // press() hits it at (100, 15).
    explicit StandIn(const MembroAiuto& member) {
        window->setObjectName(QString::fromUtf8(member.finestra));
        auto* target = new QWidget(window.get());
        target->setObjectName(QString::fromUtf8(member.bersaglio));
        target->resize(200, 30);
        // A member without a hint panel has a null name here and gets no such child.
        if (member.suggerimento) {
            auto* hint = new QWidget(window.get());
            hint->setObjectName(QString::fromUtf8(member.suggerimento));
        }
    }
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};

class HelpMode : public Frame {
protected:
    // The help target of a member window: the real window where it exists, else a stand-in.
    QWidget* target(const QString& name) {
        if (name == "MainMDI") return window->findChild<QWidget*>("Toolbar1");
        for (int area = 0; area < kAree; ++area)
            if (nome_finestra(area) == name) {
                apri_area(area);
                return finestra_area(area)->findChild<QWidget*>("Toolbar1");
            }
        for (const MembroAiuto& member : membri_aiuto())
            if (name == QLatin1String(member.finestra)) {
                standIns.push_back(std::make_unique<StandIn>(member));
                installa_aiuto_contestuale(standIns.back()->window.get());
                return standIns.back()->window->findChild<QWidget*>(member.bersaglio);
            }
        return nullptr;
    }

    ScriptedHelp help;
    std::vector<std::unique_ptr<StandIn>> standIns;
};

TEST_F(HelpMode, OutsideTheModeARightPressOpensNothing) {
    QWidget* toolbar = target("Phone");
    press(toolbar, Qt::RightButton);
    move(toolbar);
    EXPECT_TRUE(help.shown.empty());
    EXPECT_FALSE(toolbar->testAttribute(Qt::WA_SetCursor));

    // In help mode the left button is still the left button.
    HelpAct_Click();
    press(toolbar, Qt::LeftButton);
    EXPECT_TRUE(help.shown.empty());
    EXPECT_EQ(stato().modo_aiuto, -1);
}

TEST_F(HelpMode, ARightPressOnEachMembersTargetOpensItsPageAndEndsTheMode) {
    const std::pair<const char*, int> expected[] = {
        {"MainMDI", 1},  {"Phone", 60},   {"frm_editor", 77}, {"Agenda", 2},    {"budget", 8},
        {"Home", 13},    {"assegni", 45}, {"prthome", 10},    {"prtbook1", 19}, {"budprt", 12},
        {"prtmov1", 85}, {"prtmov2", 71}, {"PrtBanco", 74},   {"PrtCassa", 25}, {"PrtCards", 83},
        {"graph1", 18},  {"graph2", 11},  {"graph3", 70},
    };
    // Ties the table to the member list: a member added there without a row here stops the test.
    ASSERT_EQ(std::size(expected), membri_aiuto().size());
    stato().help_manuale = "/inst/help/manuale";
    for (const auto& [name, context] : expected) {
        QWidget* toolbar = target(name);
        ASSERT_NE(toolbar, nullptr) << name;
        help.shown.clear();
        // The previous member's press ended the mode and left its page in the record, so both are
        // reset for each name.
        stato().modo_aiuto = -1;
        move(toolbar);
        // The pointer drawn from the installation's "Help.ico".
        EXPECT_EQ(toolbar->cursor().shape(), Qt::BitmapCursor) << name;
        press(toolbar, Qt::RightButton);
        EXPECT_EQ(help.shown, (std::vector<ScriptedHelp::Page>{{"/inst/help/manuale", context}})) << name;
        EXPECT_EQ(stato().modo_aiuto, 0) << name;
        // The pointer follows the mode at the next move.
        move(toolbar);
        EXPECT_FALSE(toolbar->testAttribute(Qt::WA_SetCursor)) << name;
    }
}

TEST_F(HelpMode, TheModeIsSharedByEveryWindow) {
    apri_budget();
    apri_rubrica();
    QAction* toggle = nullptr;
    for (QAction* action : finestra_area(kBudget)->body()->menuBar()->actions())
        if (action->objectName() == "HelpAct") toggle = action;
    ASSERT_NE(toggle, nullptr);
    // The first trigger turns the mode on and the second turns it off again. The third, below,
    // leaves it on for a press in a different window from the one that set it.
    toggle->trigger();
    toggle->trigger();
    EXPECT_EQ(stato().modo_aiuto, 0);

    toggle->trigger();
    press(finestra_area(kRubrica)->findChild<QWidget*>("Toolbar1"), Qt::RightButton);
    ASSERT_EQ(help.shown.size(), 1u);
    EXPECT_EQ(help.shown.front().context, 60);
    EXPECT_EQ(stato().modo_aiuto, 0);

    window->menuItem("HelpAct")->trigger();
    EXPECT_EQ(stato().modo_aiuto, -1);
}

TEST_F(HelpMode, TheStatusBarOpensItsOwnPage) {
    QWidget* bar = window->findChild<QWidget*>("stato");
    stato().modo_aiuto = -1;
    move(bar);
    EXPECT_TRUE(bar->testAttribute(Qt::WA_SetCursor));
    press(bar, Qt::RightButton);
    ASSERT_EQ(help.shown.size(), 1u);
    // The status bar has page 24 of its own, although the main window that holds it has page 1.
    EXPECT_EQ(help.shown.front().context, 24);
    EXPECT_EQ(stato().modo_aiuto, 0);
}

TEST_F(HelpMode, MovingOverAReportsBottomPanelHidesItsHintWhateverTheMode) {
    QWidget* panel = target("prthome");
    QWidget* hint = standIns.back()->window->findChild<QWidget*>("ipertestop");
    ASSERT_NE(hint, nullptr);
    hint->show();
    move(panel);
    EXPECT_TRUE(hint->isHidden());
    EXPECT_FALSE(panel->testAttribute(Qt::WA_SetCursor));
}

TEST_F(HelpMode, AControlsOwnHandlerTakesOnlyARightPressInTheMode) {
    // The result tells whether the press was taken: not with the mode off, nor with the left
    // button. The context passed in, 22, is the page that opens.
    EXPECT_FALSE(aiuto_controllo(Qt::RightButton, 22));
    stato().modo_aiuto = -1;
    EXPECT_FALSE(aiuto_controllo(Qt::LeftButton, 22));
    EXPECT_TRUE(aiuto_controllo(Qt::RightButton, 22));
    ASSERT_EQ(help.shown.size(), 1u);
    EXPECT_EQ(help.shown.front().context, 22);
    EXPECT_EQ(stato().modo_aiuto, 0);
    EXPECT_EQ(contesto_controllo("Home", "SSPanel1"), 22);
    EXPECT_EQ(contesto_controllo("Home", "Grid1"), 0);
}

}  // namespace
}  // namespace vestaro::test
