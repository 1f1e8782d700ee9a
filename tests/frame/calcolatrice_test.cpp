#include "app/families/calcolatrice.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "tests/support/frame_areas.h"

namespace vestaro::test {
namespace {

// The keypad of the budget's and the money flows' windows.
using AreaCalculator = Frame;

TEST_F(AreaCalculator, TheMenuItemAndTheButtonShowTheKeypadOverThePicture) {
    apri_budget();
    AreaWindow* area = finestra_area(kBudget);
    Calcolatrice* keypad = area->tastiera();
    ASSERT_NE(keypad, nullptr);
    auto* picture = area->findChild<QWidget*>("img_sfondo");
    QWidget* clip = area->clipBox();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(keypad->isHidden());
    EXPECT_FALSE(picture->isHidden());

    area->menuItem("calcola")->trigger();
    EXPECT_FALSE(keypad->isHidden());
    EXPECT_TRUE(picture->isHidden());
    keypad->Number[4]->click();
    keypad->Operator[0]->click();

    // Hidden and shown again by the toolbar's key, the state is as it was.
    QAction* key = nullptr;
    for (QAction* action : area->findChild<QWidget*>("Toolbar1")->actions())
        if (action->objectName() == "calcola") key = action;
    ASSERT_NE(key, nullptr);
    key->trigger();
    EXPECT_TRUE(keypad->isHidden());
    EXPECT_FALSE(picture->isHidden());
    key->trigger();
    keypad->Number[5]->click();
    keypad->Operator[4]->click();
    EXPECT_EQ(keypad->ReadOut->text(), "9");

    // While a clip plays the item does nothing.
    clip->show();
    area->calcola_Click();
    EXPECT_FALSE(keypad->isHidden());

    // A clip that starts puts the picture back in the keypad's place.
    EXPECT_EQ(area->areaPicture(), picture);
    area->hideCalculator();
    EXPECT_TRUE(keypad->isHidden());
    EXPECT_FALSE(picture->isHidden());
    EXPECT_EQ(keypad->ReadOut->text(), "9");
}

TEST_F(AreaCalculator, EachWindowKeepsItsOwnState) {
    apri_budget();
    apri_banca();
    Calcolatrice* budget = finestra_area(kBudget)->tastiera();
    Calcolatrice* flows = finestra_area(kBanca)->tastiera();
    budget->Number[3]->click();
    flows->Number[7]->click();
    flows->Operator[0]->click();
    EXPECT_EQ(budget->ReadOut->text(), "3,");
    EXPECT_EQ(flows->ReadOut->text(), "7,");
    EXPECT_EQ(finestra_area(kPosta), nullptr);
    for (int area : {kRubrica, kAgenda}) {
        apri_area(area);
        EXPECT_NE(finestra_area(area)->tastiera(), nullptr) << area;
        EXPECT_EQ(finestra_area(area)->tastiera()->ReadOut->text(), "0");
    }
}

}  // namespace
}  // namespace vestaro::test
