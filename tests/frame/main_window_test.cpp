/*
 * Checks that the size item in an area's window acts on the main window, and that the captions in
 * both windows and the stored state follow.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include "tests/support/frame_areas.h"

namespace vestaro::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Window size

using WindowSize = Frame;

TEST_F(WindowSize, BudgetSizeItemMakesTheMaximisedMainWindowNormal) {
    window->Activate();
    window->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isMaximized());
    EXPECT_EQ(stato().stato_finestra, 2);
    // The caption names the size that the item would switch to, not the present one, so it
    // reverses after the trigger.
    EXPECT_EQ(window->menuItem("switch_size")->text(), "&640x480 pixel");

    apri_budget();
    QAction* size = finestra_area(kBudget)->menuItem("switch_size");
    size->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(641, 481));
    EXPECT_EQ(size->text(), "&A tutto schermo");
    EXPECT_EQ(window->menuItem("switch_size")->text(), "&A tutto schermo");
    EXPECT_EQ(stato().stato_finestra, 0);
    // The new state is also saved, and 0 is the last value written.
    EXPECT_EQ(desksSaved.last(), 0);
}

}  // namespace
}  // namespace vestaro::test
