// A month's row typed as a user types it: keys to the focused widget, clicks where the pointer lies.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "budget/tests/budget_fixture.h"
#include "tests/support/user_input.h"

namespace vestaro::test {
namespace {

class ActualAmount : public Budget {
protected:
    void SetUp() override {
        Budget::SetUp();
        window->resize(1280, 960);
        ASSERT_TRUE(showActive(window.get()));
    }
    // " Nuovo Capitolo", the chapter picked, the two amounts typed, " Registra ".
    static void typeRow(budget& w, const QString& prevent, const QString& consunt) {
        clickOn(w.registrazione().shut[3]);
        pick(w.registrazione().Capit, "Casa");
        clickOn(w.registrazione().prev);
        typeText(prevent);
        clickOn(w.registrazione().cons);
        typeText(consunt);
        clickOn(w.registrazione().shut[0]);
    }
};

TEST_F(ActualAmount, AnActualOfZeroIsRecordedAndANegativeOneRefused) {
    chart("Casa");
    budget& w = openExpenses();
    typeRow(w, "1000", "-5");
    EXPECT_EQ(messages.last().text, "inserire l'importo del consuntivo");
    EXPECT_EQ(QApplication::focusWidget(), w.registrazione().cons);
    EXPECT_TRUE(rows().isEmpty());
    messages.clear();
    typeRow(w, "1000", "0");
    EXPECT_TRUE(messages.shown().empty()) << messages.last().text.toStdString();
    EXPECT_EQ(rows(), QStringList{"1997|3|Casa|D|1000|0"});
}

}  // namespace
}  // namespace vestaro::test
