/*
 * Checks the two pure toggles over a plan's state number, and checks the store write that sets one
 * rule row's isdo column in a database opened from the shipped schema.
 */
#include "plans/plan_states.h"

#include <gtest/gtest.h>

#include "store/store_test_db.h"

namespace zorvqi {
namespace {

// The start toggle maps 0 to 1 and both 1 and 2 to 0, so it undoes itself only between 0 and 1;
// for 3 it returns an empty optional that callers must handle.
TEST(PlanStates, TheStartToggleSwapsZeroAndOneAndRefusesADisabledPlan) {
  EXPECT_EQ(startToggleState(0), 1);
  EXPECT_EQ(startToggleState(1), 0);
  EXPECT_EQ(startToggleState(2), 0);
  EXPECT_EQ(startToggleState(3), std::nullopt);
}

TEST(PlanStates, TheDisableToggleGoesToThreeAndBackToCheckedAtStart) {
  EXPECT_EQ(disableToggleState(0), 3);
  // Leaving 3 always lands on 1, whatever state came before 3.
  EXPECT_EQ(disableToggleState(3), 1);
  EXPECT_EQ(disableToggleState(1), 3);
}

class PlanStateStore : public testing::StoreTest {};

TEST_F(PlanStateStore, SetPlanStateWritesThatRowOnly) {
  openWith(testing::shippedSchema() + "insert into rule(id,isdo) values(1,0),(2,0);");
  EXPECT_TRUE(setPlanState(db, 2, 3));
  EXPECT_EQ(scalar("select group_concat(isdo) from rule"), "0,3");
}

}  // namespace
}  // namespace zorvqi
