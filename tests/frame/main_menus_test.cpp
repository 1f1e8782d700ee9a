/*
 * Checks the File menu of an area's window, which opens the other areas and closes its own window.
 * The ledger serves as the example.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>

#include "tests/support/frame_areas.h"

namespace vestaro::test {
namespace {

using MainMenus = Frame;

TEST_F(MainMenus, AreaWindowFileMenusOpenTheOtherAreas) {
    apri_bilancio();
    AreaWindow* home = finestra_area(kBilancio);
    EXPECT_EQ(menuTable(home->body()->menuBar()).first(),
              "&File: MPhone=&Rubrica Telefonica, MMail=&Posta, MAge=&Agenda, MBudget=Bud&get, "
              "MBilaf=Bilancio &Familiare, MBank=Flussi di &Danaro, -, inc_cmd=Apri &Prima Nota, "
              "calcola=&Calcolatrice, -, Esce=&Esci");
    // The ledger's own item is ticked and disabled.
    EXPECT_TRUE(home->menuItem("MBilaf")->isChecked());
    EXPECT_FALSE(home->menuItem("MBilaf")->isEnabled());
    home->menuItem("MBank")->trigger();
    EXPECT_EQ(openAreas(), (QStringList{"Home", "assegni"}));
    // Esce closes only the window it belongs to: the money flows go and the ledger stays open.
    finestra_area(kBanca)->menuItem("Esce")->trigger();
    EXPECT_EQ(openAreas(), QStringList{"Home"});
}

}  // namespace
}  // namespace vestaro::test
