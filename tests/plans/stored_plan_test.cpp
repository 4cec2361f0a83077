/*
 * Writes one rule row, reads it back through storedPlan, and checks how the stored columns become
 * plan fields. It then checks the test fields and page request derived from that plan. An id with
 * no row gives a null pointer rather than an empty plan.
 */
#include "plans/stored_plan.h"

#include <gtest/gtest.h>

#include "plans/rule_test_fields.h"
#include "store/store_test_db.h"

namespace zorvqi {
namespace {

class StoredPlan : public testing::StoreTest {};

TEST_F(StoredPlan, ReadsTheRowAsItIsStoredNowAndItsTestFields) {
  openWith(testing::shippedSchema());
  ASSERT_TRUE(db.runStatement(
      "insert into "
      "rule(id,class,code,name,url,cookie,ua,regular,before,after,tindex,uindex,isdo,type,postinfo,"
      "tcode) values(5,2,'1','甲','http://a/l','c=1','Accept: "
      "*/*','<a>(.*?)</a>(\\d*)','<ul>','</ul>',1,2,0,8,"
      "'1a=1','3')"));
  const auto plan = storedPlan(db, 5);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->name, "甲");
  // The stored ua value comes back prefixed with "User-Agent:".
  EXPECT_EQ(plan->headers, "User-Agent:Accept: */*");
  EXPECT_TRUE(plan->post);
  // The stored postinfo '1a=1' splits in two: its leading 1 sets post, and the rest becomes
  // postData.
  EXPECT_EQ(plan->postData, "a=1");
  EXPECT_EQ(storedPlan(db, 6), nullptr);

  const RuleTestFields fields = ruleTestFieldsOf(*plan);
  // The stored expression's two captures, (.*?) and (\d*), come back as the [var] and [int]
  // placeholders.
  EXPECT_EQ(fields.rule, "<a>[var]</a>[int]");
  EXPECT_EQ(fields.decodeMode, 3);
  EXPECT_EQ(fields.titleField, 1);
  const PageRequest request = ruleTestRequest(fields);
  EXPECT_EQ(request.postSwitch, 1);
  EXPECT_EQ(request.gbkSwitch, 1);
  EXPECT_EQ(request.gzipSwitch, 0);
  EXPECT_EQ(request.startMarker, "<ul>");
}

}  // namespace
}  // namespace zorvqi
