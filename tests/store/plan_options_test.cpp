// Table planoptions on a real zorv.db: written, read back with the plans, and gone with
// the plan it belongs to.
#include "store/plan_options.h"

#include <gtest/gtest.h>

#include "base/dialogs.h"
#include "base/program_dir.h"
#include "store/load_plans.h"
#include "store/plan_rows.h"
#include "store/settings_file.h"
#include "store_test_db.h"

namespace zorvqi {
namespace {

// SetUp points the program directory at the temporary directory, as the load tests do, and adds
// rule rows 1 to 3 for options to attach to.
class PlanOptionsTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    previousDir = programDir();
    setProgramDir(dir.path().string());
    openWith(testing::shippedSchema() +
             "INSERT INTO rule (id, class, name, url) VALUES (1, 1, 'a', 'http://a/'), "
             "(2, 1, 'b', 'http://b/'), (3, 1, 'c', 'http://c/');");
  }
  void TearDown() override { setProgramDir(previousDir); }

  PlanLoad load() { return loadPlans(db, settings, dialogs); }

  std::string previousDir;
  SettingsFile settings{dir.file("zorvqi.ini")};
  RecordingDialogs dialogs;
};

// Only "1" switches an option on; a later write replaces an earlier one; unknown names are ignored.
TEST_F(PlanOptionsTest, OptionsReadBackWithThePlans) {
  ASSERT_TRUE(writePlanOption(db, 1, kCookieJarOption, "1"));
  ASSERT_TRUE(writePlanOption(db, 1, kRenderOption, "1"));
  // For plan 1, this 0 replaces the 1 written just before it, so only cookieJar stays on. Plan 3's
  // "yes" leaves its options at the defaults.
  ASSERT_TRUE(writePlanOption(db, 1, kRenderOption, "0"));
  ASSERT_TRUE(writePlanOption(db, 2, kRenderOption, "1"));
  ASSERT_TRUE(writePlanOption(db, 2, "someday", "1"));
  ASSERT_TRUE(writePlanOption(db, 3, kCookieJarOption, "yes"));
  const PlanLoad loaded = load();
  ASSERT_EQ(loaded.status, PlanLoadStatus::Loaded);
  EXPECT_EQ(loaded.table->record(1)->options, (PlanOptions{.cookieJar = true, .render = false}));
  EXPECT_EQ(loaded.table->record(2)->options, (PlanOptions{.cookieJar = false, .render = true}));
  EXPECT_EQ(loaded.table->record(3)->options, PlanOptions{});
  // Three writes for plan 1 leave two rows, so rewriting a name updates its row rather than adding
  // another.
  EXPECT_EQ(scalar("select count(*) from planoptions where planid=1"), "2");
}

// A store made before the table existed: loading creates it, the rule table keeps its columns.
TEST_F(PlanOptionsTest, TheTableIsCreatedWhenMissingAndRuleIsLeftAlone) {
  const std::string ruleBefore = scalar("select sql from sqlite_master where name='rule'");
  EXPECT_EQ(scalar("select count(*) from sqlite_master where name='planoptions'"), "0");
  // The same Status is used for both reads. After the load, the second read must set it back to
  // success.
  Status status;
  EXPECT_TRUE(readAllPlanOptions(db, &status).empty());
  EXPECT_FALSE(status) << "no table yet";
  ASSERT_EQ(load().status, PlanLoadStatus::Loaded);
  EXPECT_EQ(scalar("select count(*) from sqlite_master where name='planoptions'"), "1");
  EXPECT_EQ(scalar("select sql from sqlite_master where name='rule'"), ruleBefore);
  EXPECT_TRUE(readAllPlanOptions(db, &status).empty());
  EXPECT_TRUE(status);
}

TEST_F(PlanOptionsTest, DeletingAPlanDeletesItsOptionsOnly) {
  ASSERT_TRUE(writePlanOption(db, 1, kCookieJarOption, "1"));
  ASSERT_TRUE(writePlanOption(db, 2, kCookieJarOption, "1"));
  ASSERT_EQ(load().status, PlanLoadStatus::Loaded);
  // The load first makes sure planoptions exists. deletePlan then removes plan 1's option rows and
  // keeps plan 2's.
  ASSERT_TRUE(deletePlan(db, 1));
  EXPECT_EQ(scalar("select group_concat(planid) from planoptions"), "2");
}

TEST_F(PlanOptionsTest, AWriteToAStoreThatCannotBeWrittenFails) {
  // After closeStore the write cannot reach the database, so it must return a failing Status with
  // a non-empty cause.
  db.closeStore();
  const Status written = writePlanOption(db, 1, kRenderOption, "1");
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.cause().empty());
}

}  // namespace
}  // namespace zorvqi
