// Table planhealth on a real zorv.db: its rows written and read back, and a table made by an
// earlier version brought up to date without losing what it told.
#include "store/plan_health_store.h"

#include <gtest/gtest.h>

#include "store/store_test_db.h"

namespace zorvqi {
namespace {

class PlanHealthStoreTest : public testing::StoreTest {
 protected:
  void SetUp() override { openWith(testing::shippedSchema()); }
};

TEST_F(PlanHealthStoreTest, ARowReadsBackAsWrittenToldFlagIncluded) {
  ASSERT_TRUE(ensurePlanHealthTable(db));
  const PlanHealth told{3, "http-404", "HTTP 404", "2024-3-5 10:0:0", 2, "2024-3-4 9:0:0", 0, true};
  const PlanHealth untold{4, "no-match", "规则没有匹配到文章", "2024-3-5 10:0:0", 7, "", 1234, false};
  ASSERT_TRUE(writePlanHealth(db, told));
  ASSERT_TRUE(writePlanHealth(db, untold));
  EXPECT_EQ(readPlanHealth(db, 3), told);
  EXPECT_EQ(readPlanHealth(db, 4), untold);
  EXPECT_EQ(readAllPlanHealth(db), (std::vector<PlanHealth>{told, untold}));
  EXPECT_FALSE(readPlanHealth(db, 5));
}

// An earlier version kept no flag and told a failure at its third run in a row: those rows
// count as told, so their recovery is told and their failure is not told again.
TEST_F(PlanHealthStoreTest, AnEarlierTableGetsTheToldColumnForTheFailuresItHadTold) {
  ASSERT_TRUE(db.runStatement("DROP TABLE planhealth"));
  ASSERT_TRUE(db.runStatement(
      "CREATE TABLE planhealth (planid INTEGER PRIMARY KEY, outcome TEXT, cause TEXT, since TEXT, "
      "failing INTEGER, lastok TEXT, waituntil INTEGER)"));
  ASSERT_TRUE(db.runStatement(
      "INSERT INTO planhealth VALUES (1, 'ok', '', 't', 0, 't', 0), (2, 'timeout', 'x', 't', 2, '', 0), "
      "(3, 'http-404', 'y', 't', 3, '', 0), (4, 'no-match', 'z', 't', 9, '', 0)"));
  EXPECT_TRUE(readAllPlanHealth(db).empty());  // unreadable before the upgrade
  ASSERT_TRUE(ensurePlanHealthTable(db));
  ASSERT_TRUE(ensurePlanHealthTable(db));  // a second start changes nothing more
  std::vector<bool> told;
  for (const PlanHealth& row : readAllPlanHealth(db)) told.push_back(row.told);
  EXPECT_EQ(told, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(scalar("SELECT count(*) FROM pragma_table_info('planhealth') WHERE name='told'"), "1");
  EXPECT_EQ(readPlanHealth(db, 2)->failingRuns, 2);
}

}  // namespace
}  // namespace zorvqi
