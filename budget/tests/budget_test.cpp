#include "budget/budget.h"

#include <gtest/gtest.h>

#include "budget/tests/budget_fixture.h"

namespace vestaro::test {
namespace {

using BudgetWindow = Budget;

TEST_F(BudgetWindow, OpensOnTodaysMonthWithoutAView) {
    budget& window = open();
    EXPECT_TRUE(window.PanGrid->isHidden());
}

}  // namespace
}  // namespace vestaro::test
