/*
 * Checks how the child windows share the desktop of the main window: whose menus stand in the main
 * bar, which child lies on top, and how the status panels behave meanwhile. The picture, filtro(),
 * is itself a maximised child and has to stay at the bottom of the stack, while the areas open
 * maximised above it. The tests call processEvents() after most changes, because activation and
 * layout may settle only in the event loop. The last test follows the start-up block, which has to
 * wait for a moment when no other window is open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>

#include "app/families/chiudi_finestre.h"
#include "tests/support/frame_areas.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

// The main window shown as a user has it after the start-up (the block already run), in the normal
// or the maximised layout.
class ChildWindows : public Frame {
protected:
    // The picture is maximised only once the main window is on screen, so every test that calls
    // this starts with it filling the desktop.
    void show(bool maximised) {
        showAfterStartUp(maximised);
        window->filtro()->showMaximized();
        QCoreApplication::processEvents();
    }

    QStringList mainBar() const { return captions(window->menuBar()); }

    // Reads the actions that the bar holds at the moment of the call, so the result changes when a
    // child lends its menus.
    static QStringList captions(QMenuBar* bar) {
        QStringList texts;
        for (QAction* menu : bar->actions()) texts.append(menu->text());
        return texts;
    }

    // The child a press in the middle of the desktop reaches.
    QMdiSubWindow* childUnderThePointer() const {
        // The widget found may lie deep inside a child, so the search climbs through its parents
        // to the nearest subwindow. It gives null when there is none.
        QWidget* hit = widgetUnder(window->mdiArea()->viewport());
        while (hit && !qobject_cast<QMdiSubWindow*>(hit)) hit = hit->parentWidget();
        return static_cast<QMdiSubWindow*>(hit);
    }

    const QStringList mainMenus{"&File", "&Opzioni", "&Manutenzione", "&Info", "&?"};
};

TEST_F(ChildWindows, TheActiveLedgerPutsItsMenusInTheMainBarInOneRow) {
    show(false);
    ASSERT_EQ(mainBar(), mainMenus) << mainBar().join(' ').toStdString();

    apri_bilancio();
    QCoreApplication::processEvents();
    AreaWindow* home = finestra_area(kBilancio);
    QMenuBar* own = home->body()->menuBar();
    // The same action objects are compared, not just their captions: the main bar shows the
    // ledger's own actions, and the ledger's bar is hidden so that only one row remains.
    EXPECT_EQ(window->menuBar()->actions(), own->actions());
    EXPECT_EQ(mainBar().first(), "&File");
    EXPECT_TRUE(mainBar().contains("Fine&stra")) << mainBar().join(' ').toStdString();
    EXPECT_TRUE(own->isHidden());
    // The ledger's own File menu answers from the main bar: its Budget item opens the budget.
    apri_budget();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->menuBar()->actions(), finestra_area(kBudget)->body()->menuBar()->actions());

    chiudi_tutte_le_finestre();
    QCoreApplication::processEvents();
    EXPECT_EQ(mainBar(), mainMenus) << mainBar().join(' ').toStdString();
    // The main window's own items must still be found after their menus have been out of the bar.
    EXPECT_EQ(window->menuItem("MBilaF")->text(), "Bilancio &Familiare");
}

TEST_F(ChildWindows, AnAreaOpensAndComesForwardMaximisedInBothLayouts) {
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        show(maximised);
        apri_bilancio();
        apri_banca();
        QCoreApplication::processEvents();
        for (int area : {kBilancio, kBanca}) {
            AreaWindow* open = finestra_area(area);
            EXPECT_TRUE(open->isMaximized());
            EXPECT_EQ(open->geometry(), window->mdiArea()->viewport()->rect());
        }
        // A window the user made smaller comes forward maximised again from its opener.
        finestra_area(kBilancio)->showNormal();
        // The money flows come forward first, so the ledger, made smaller above, has to rise from
        // behind another maximised window.
        apri_banca();
        apri_bilancio();
        QCoreApplication::processEvents();
        AreaWindow* home = finestra_area(kBilancio);
        EXPECT_TRUE(home->isMaximized());
        EXPECT_EQ(home->geometry(), window->mdiArea()->viewport()->rect());
        EXPECT_EQ(window->mdiArea()->activeSubWindow(), home);
        EXPECT_EQ(childUnderThePointer(), home);
        chiudi_tutte_le_finestre();
        QCoreApplication::processEvents();
        // Takes the main window out of the maximised state, so the next layout does not inherit
        // it.
        window->showNormal();
        QCoreApplication::processEvents();
    }
}

TEST_F(ChildWindows, TheDesktopPictureStaysBehindWhenAWindowCloses) {
    show(false);
    apri_bilancio();
    apri_budget();
    QCoreApplication::processEvents();
    finestra_area(kBudget)->close();
    QCoreApplication::processEvents();

    AreaWindow* home = finestra_area(kBilancio);
    // Stacking order runs from the bottom to the top: the first entry is the lowest child and the
    // last is the one in front.
    const QList<QMdiSubWindow*> stack = window->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(stack.isEmpty());
    EXPECT_EQ(stack.first(), window->filtro());
    EXPECT_EQ(stack.last(), home);
    EXPECT_TRUE(home->isMaximized());
    EXPECT_EQ(home->geometry(), window->mdiArea()->viewport()->rect());
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), home);
    // The stack alone does not prove what the user reaches, so the child at the middle of the
    // desktop is looked up as well.
    EXPECT_EQ(childUnderThePointer(), home);
    EXPECT_EQ(window->menuBar()->actions(), home->body()->menuBar()->actions());

    // Minimising the ledger maximises the picture again: still behind, nothing over the ledger once
    // it is back.
    home->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->mdiArea()->subWindowList(QMdiArea::StackingOrder).first(), window->filtro());
    home->showMaximized();
    // Activation is asked for explicitly after the ledger is restored, and the lookup then shows
    // that the picture does not cover it.
    window->mdiArea()->setActiveSubWindow(home);
    QCoreApplication::processEvents();
    EXPECT_EQ(childUnderThePointer(), home);

    home->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(mainBar(), mainMenus) << mainBar().join(' ').toStdString();
    // A click on the picture brings nothing forward and takes no menus.
    QTest::mouseClick(window->mdiArea()->viewport(), Qt::LeftButton);
    EXPECT_EQ(mainBar(), mainMenus) << mainBar().join(' ').toStdString();
}

TEST_F(ChildWindows, CloseAllWritesTheDateLineAgainAtOnce) {
    window->Activate();
    const QString line = window->panelText("general");
    ASSERT_FALSE(line.isEmpty());
    apri_agenda();
    QCoreApplication::processEvents();
    chiudi_tutte_le_finestre();
    // No events are processed between the closing and this check, so the line has to be written
    // within the call itself.
    EXPECT_EQ(window->panelText("general"), line);
}

TEST_F(ChildWindows, TheStatusPanelsStayReadableWhileTheMainWindowIsDisabled) {
    show(false);
    window->Activate();
    // The dark pixels of each panel: its text.
    const auto ink = [this] {
        QList<int> counts;
        for (const char* key : {"time", "ins", "caps", "num"}) {
            const QImage seen = window->findChild<QLabel*>(key)->grab().toImage();
            int dark = 0;
            // Counts the pixels whose grey value, from 0 to 255, is below 96. Each comparison adds
            // 1 or 0.
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x) dark += qGray(seen.pixel(x, y)) < 96;
            counts.append(dark);
        }
        return counts;
    };
    const QList<int> enabled = ink();
    // A panel without dark pixels would make the later comparison hold for an empty picture, so
    // each must show some text first.
    ASSERT_FALSE(enabled.contains(0));
    window->setEnabled(false);
    // Text greyed out by the disabled state would lose dark pixels and lower the counts.
    EXPECT_EQ(ink(), enabled);
}

TEST_F(ChildWindows, TheStartUpBlockWaitsWhileAnotherWindowIsOpenOverTheMainWindow) {
    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(showActive(window.get()));
    QCoreApplication::processEvents();
    // The signal still at 0 and the empty panel show that the block has not run, although the main
    // window is active.
    EXPECT_EQ(stato().segnale, 0);
    EXPECT_TRUE(window->panelText("general").isEmpty());

    other.close();
    // The main window is already active, so the other window takes the activation for a moment.
    // Hiding it and showing the main window then gives a fresh activation with nothing else open.
    ASSERT_TRUE(showActive(&other));
    other.hide();
    ASSERT_TRUE(showActive(window.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(stato().segnale, 1);
    EXPECT_FALSE(window->panelText("general").isEmpty());
}

}  // namespace
}  // namespace vestaro::test
