// Table pagevalidators on a real zorv.db: the validators of a plan come back only while the
// plan is as it was when they were kept.
#include "store/page_validators.h"

#include <gtest/gtest.h>

#include <functional>

#include "store/plan.h"
#include "store_test_db.h"

namespace zorvqi {
namespace {

class PageValidatorsTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    openWith(testing::shippedSchema());
    plan.id = 4;
    plan.url = "http://a/list";
    plan.rule = "<li>(.*?)</li>";
  }

  Plan plan;
  const PageValidators kept{"\"v1\"", "Wed, 21 Oct 2015 07:28:00 GMT"};
};

TEST_F(PageValidatorsTest, ValidatorsReadBackAndEmptyOnesRemoveTheRow) {
  EXPECT_TRUE(readPageValidators(db, plan).empty()) << "no table yet reads as none";
  ASSERT_TRUE(writePageValidators(db, plan, kept));
  EXPECT_EQ(readPageValidators(db, plan), kept);
  const PageValidators onlyEtag{"W/\"v2\"", ""};
  ASSERT_TRUE(writePageValidators(db, plan, onlyEtag));
  EXPECT_EQ(readPageValidators(db, plan), onlyEtag);
  Plan other = plan;
  other.id = 5;
  EXPECT_TRUE(readPageValidators(db, other).empty());
  ASSERT_TRUE(writePageValidators(db, plan, {}));
  EXPECT_EQ(scalar("select count(*) from pagevalidators"), "0");
}

// Any edit that changes what a run reads makes the page be read whole once; what runs change
// (last id, last title) does not.
TEST_F(PageValidatorsTest, AnEditedPlanIsReadWholeOnce) {
  const std::vector<std::pair<const char*, std::function<void(Plan&)>>> edits = {
      {"address", [](Plan& p) { p.url += "?page=1"; }},
      {"rule", [](Plan& p) { p.rule = "<p>(.*?)</p>"; }},
      {"start marker", [](Plan& p) { p.startMarker = "<ul>"; }},
      {"header text", [](Plan& p) { p.headers = "User-Agent: x"; }},
      {"cookie", [](Plan& p) { p.cookie = "a=1"; }},
      {"post data", [](Plan& p) { p.postData = "q=1"; }},
      {"address template", [](Plan& p) { p.urlTemplate = "http://a/[1]"; }},
      {"title field", [](Plan& p) { p.titleField = 2; }},
      {"detect mode", [](Plan& p) { p.detectMode = kDetectCompareId; }},
      {"render option", [](Plan& p) { p.options.render = true; }},
  };
  for (const auto& [what, edit] : edits) {
    ASSERT_TRUE(writePageValidators(db, plan, kept));
    Plan edited = plan;
    edit(edited);
    EXPECT_TRUE(readPageValidators(db, edited).empty()) << what;
  }
  Plan ran = plan;
  ran.lastId = 99;
  ran.lastTitle = "新";
  EXPECT_EQ(readPageValidators(db, ran), kept);
}

TEST_F(PageValidatorsTest, AFailedReadSaysWhyAndGivesNone) {
  ASSERT_TRUE(writePageValidators(db, plan, kept));
  db.closeStore();
  Status status;
  EXPECT_TRUE(readPageValidators(db, plan, &status).empty());
  EXPECT_FALSE(status);
  EXPECT_FALSE(writePageValidators(db, plan, kept));
}

}  // namespace
}  // namespace zorvqi
