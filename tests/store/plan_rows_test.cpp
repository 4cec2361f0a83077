/*
 * Tests reading the raw rule rows by position and deleting a plan together with its rows in
 * planhealth and storedabove.
 */
#include "store/plan_rows.h"

#include <gtest/gtest.h>

#include "store/article_store.h"
#include "store/load_plans.h"
#include "store/plan_health_store.h"
#include "store/store_test_db.h"

namespace zorvqi {
namespace {

class PlanRowsTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    openWith(testing::shippedSchema() +
             "INSERT INTO rule (id, name, lastid) VALUES (1, 'a', '100'), (2, 'b', '7');");
    ASSERT_TRUE(ensurePlanHealthTable(db));
  }
};

TEST_F(PlanRowsTest, ReadsEveryColumnOfEveryRow) {
  const TextTable rows = readRuleRows(db);
  ASSERT_TRUE(rows.ok);
  EXPECT_EQ(rows.rowCount(), 2);
  EXPECT_GE(rows.columnCount, 20);
  EXPECT_EQ(rows.rows[1][0], "2");
}

// A deleted plan leaves nothing of its own behind but its articles; other plans keep theirs.
TEST_F(PlanRowsTest, DeletingAPlanTakesItsRecordsAlong) {
  for (int plan : {1, 2}) {
    // Each plan gets one article, its storedabove row and a planhealth row, so each table has rows
    // for both plans before the delete.
    ASSERT_TRUE(storeArticleWithLastId(db, {.planId = plan, .url = "u"}, 200, 100));
    PlanHealth health;
    health.planId = plan;
    health.outcome = "no-match";
    ASSERT_TRUE(writePlanHealth(db, health));
  }
  ASSERT_TRUE(deletePlan(db, 1));
  EXPECT_EQ(scalar("select group_concat(id) from rule"), "2");
  EXPECT_EQ(scalar("select group_concat(planid) from planhealth"), "2");
  EXPECT_EQ(scalar("select group_concat(planid) from storedabove"), "2");
  EXPECT_EQ(scalar("select count(*) from info"), "2");
  // Deleting an id that has no row still reports success.
  EXPECT_TRUE(deletePlan(db, 9));  // no such plan
}

}  // namespace
}  // namespace zorvqi
