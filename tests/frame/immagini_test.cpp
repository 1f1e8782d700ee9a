/*
 * Follows the picture switch through the main window and two areas. The setting in stato() changes
 * at once, while the check marks of the other windows can lag behind it until they are activated.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "app/families/menu_immagini.h"
#include "tests/support/frame_areas.h"
#include "tests/support/frame_suites.h"

namespace vestaro::test {
namespace {

TEST_F(Immagini, SwitchInAnAreaMovesTheMainCheckAtOnceAndTheOthersAtTheirActivation) {
    apri_agenda();
    apri_budget();
    QAction* agenda = finestra_area(kAgenda)->menuItem("switch_img");
    QAction* budget = finestra_area(kBudget)->menuItem("switch_img");
    QAction* main = window->menuItem("switch_img");
    ASSERT_FALSE(main->isChecked());

    budget->trigger();
    EXPECT_EQ(stato().immagini_desktop, 1);
    EXPECT_TRUE(main->isChecked());
    EXPECT_FALSE(agenda->isChecked());
    finestra_area(kAgenda)->Activate();
    EXPECT_TRUE(agenda->isChecked());

    // The main window's own item changes only itself.
    main->trigger();
    // The setting is off again, yet the budget keeps its check mark because it has not been
    // activated since.
    EXPECT_EQ(stato().immagini_desktop, 0);
    EXPECT_TRUE(budget->isChecked());
}

}  // namespace
}  // namespace vestaro::test
