/*
 * Tests loading plans from the rule table of a test database. Loading adds the postinfo and tcode
 * columns to a 20-column table once, creates the info indexes and the storedabove table, and
 * builds a sparse table of plans along with a tree of categories. SetUp points the program
 * directory at the temporary directory, so the settings file and any gzip.dll are looked up there,
 * and writes the configured categories into the settings. TearDown puts the previous directory
 * back. Each test opens its own schema with openWith before addPlan or load touch db.
 */
#include "store/load_plans.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/dialogs.h"
#include "base/program_dir.h"
#include "store/article_store.h"
#include "store/settings_file.h"
#include "store_test_db.h"

namespace zorvqi {
namespace {

class LoadPlansTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    previousDir = programDir();
    setProgramDir(dir.path().string());
    // Categories are taken from this value in order, so category 1 is the first bracketed name and
    // category 2 the second. In the tree, category 1 shows as value -11 and category 2 as -12.
    settings.write(kConfigSection, "类别", "<新闻><论坛>");
  }
  void TearDown() override { setProgramDir(previousDir); }

  void addPlan(int id, int category, const std::string& name, int isdo, const std::string& more = "") {
    ASSERT_TRUE(db.runStatement("insert into rule(id,class,name,isdo,url) values(" + std::to_string(id) +
                                "," + std::to_string(category) + ",'" + name + "'," + std::to_string(isdo) +
                                ",'http://x/" + std::to_string(id) + "')"));
    if (!more.empty()) {
      ASSERT_TRUE(db.runStatement("update rule set " + more + " where id=" + std::to_string(id)));
    }
  }
  // Each call reads the database as it is now, so a test can change rows between loads and see the
  // new values.
  PlanLoad load() { return loadPlans(db, settings, dialogs); }
  int ruleColumns() { return db.queryTable("select * from rule").columnCount; }

  std::string previousDir;
  SettingsFile settings{dir.file("zorvqi.ini")};
  RecordingDialogs dialogs;
};

// Starts from the older 20-column schema. The second load must neither add the columns again nor
// fail, and it must read the values now stored in them.
TEST_F(LoadPlansTest, AnOlderRuleTableGainsItsTwoColumnsOnce) {
  openWith(testing::olderSchema());
  addPlan(1, 1, "甲", 0);
  ASSERT_EQ(ruleColumns(), 20);
  const PlanLoad first = load();
  ASSERT_EQ(first.status, PlanLoadStatus::Loaded);
  EXPECT_EQ(ruleColumns(), 22);
  // postinfo '1a=1' reads as post switched on, and tcode '3' reads as decodeMode 3.
  ASSERT_TRUE(db.runStatement("update rule set postinfo='1a=1', tcode='3' where id=1"));
  const PlanLoad second = load();
  EXPECT_EQ(ruleColumns(), 22);
  EXPECT_TRUE(second.table->record(1)->post);
  EXPECT_EQ(second.table->record(1)->decodeMode, 3);
  EXPECT_EQ(scalar("select count(*) from pragma_table_info('rule') where name in ('postinfo','tcode')"), "2");
}

TEST_F(LoadPlansTest, ACurrentRuleTableIsLeftAlone) {
  openWith(testing::shippedSchema());
  addPlan(1, 1, "甲", 0);
  const std::string before = scalar("select sql from sqlite_master where name='rule'");
  ASSERT_EQ(load().status, PlanLoadStatus::Loaded);
  EXPECT_EQ(scalar("select sql from sqlite_master where name='rule'"), before);
  EXPECT_EQ(ruleColumns(), 22);
}

TEST_F(LoadPlansTest, CreatesTheArticleIndexesAndOurOwnTableWhenMissing) {
  openWith(testing::olderSchema());
  addPlan(1, 1, "甲", 0);
  EXPECT_EQ(scalar("select count(*) from sqlite_master where type='index'"), "0");
  load();
  EXPECT_EQ(scalar("select count(*) from sqlite_master where type='index' and tbl_name='info'"), "2");
  EXPECT_EQ(scalar("select count(*) from sqlite_master where type='table' and name='storedabove'"), "1");
  // The query plan shows that a lookup by url really uses the info_url index, not only that the
  // index exists.
  const TextTable plan = db.queryTable("EXPLAIN QUERY PLAN SELECT * FROM info where url='x'");
  ASSERT_EQ(plan.rowCount(), 1);
  EXPECT_NE(plan.rows[0].back().find("USING INDEX info_url"), std::string::npos) << plan.rows[0].back();
}

TEST_F(LoadPlansTest, GapsBetweenIdsAreEmptyRecords) {
  openWith(testing::shippedSchema());
  for (int id : {1, 2, 7}) addPlan(id, 1, "p" + std::to_string(id), 0);
  const PlanLoad loaded = load();
  ASSERT_EQ(loaded.status, PlanLoadStatus::Loaded);
  // size() follows the highest id, 7, while ids() lists only the rows that exist. For a gap or an
  // id past the end, record() returns a new empty plan with id 0. That is why two calls for id 4
  // give different pointers, and hasRow is the way to tell a real row from a gap.
  EXPECT_EQ(loaded.table->size(), 7);
  EXPECT_EQ(loaded.table->ids(), (std::vector<int>{1, 2, 7}));
  EXPECT_EQ(loaded.table->record(7)->name, "p7");
  for (int id = 3; id <= 6; ++id) {
    EXPECT_FALSE(loaded.table->hasRow(id));
    EXPECT_EQ(loaded.table->record(id)->id, 0);
    EXPECT_TRUE(loaded.table->record(id)->name.empty());
  }
  EXPECT_NE(loaded.table->record(4), loaded.table->record(4)) << "an empty record is never shared";
  EXPECT_TRUE(loaded.table->record(8)->name.empty());
}

TEST_F(LoadPlansTest, AHugeIdStaysSparse) {
  openWith(testing::shippedSchema());
  addPlan(1000000000, 1, "远", 0);
  const PlanLoad loaded = load();
  // size() reaches 1000000000 while ids() holds a single entry, so the table keeps no slot per id.
  EXPECT_EQ(loaded.table->size(), 1000000000);
  EXPECT_EQ(loaded.table->ids().size(), 1u);
  EXPECT_EQ(loaded.table->record(1000000000)->name, "远");
}

TEST_F(LoadPlansTest, TheTreeShowsEnabledPlansOfKnownCategoriesInOrder) {
  openWith(testing::shippedSchema());
  // Ids 3 (isdo 3), 4 (category 0) and 5 (category 3, past the two configured) are left out of the
  // tree. Children keep id order and show as the name followed by [id]. Their value is the plan
  // id, and checked follows isdo 1.
  addPlan(1, 2, "论坛甲", 1);
  addPlan(2, 1, "新闻乙", 0);
  addPlan(3, 2, "关掉的", 3);
  addPlan(4, 0, "无类别", 1);
  addPlan(5, 3, "超出类别", 1);
  addPlan(6, 2, "论坛丙", 0);
  const PlanLoad loaded = load();
  ASSERT_EQ(loaded.tree.categories.size(), 2u);
  const PlanTreeNode& news = loaded.tree.categories[0];
  const PlanTreeNode& forum = loaded.tree.categories[1];
  EXPECT_EQ(news.text, "新闻");
  EXPECT_EQ(news.value, -11);
  EXPECT_EQ(forum.text, "论坛");
  EXPECT_EQ(forum.value, -12);
  ASSERT_EQ(news.children.size(), 1u);
  EXPECT_EQ(news.children[0].text, "新闻乙 [2]");
  EXPECT_EQ(news.children[0].value, 2);
  EXPECT_FALSE(news.children[0].checked);
  ASSERT_EQ(forum.children.size(), 2u);
  EXPECT_EQ(forum.children[0].text, "论坛甲 [1]");
  EXPECT_TRUE(forum.children[0].checked);
  EXPECT_EQ(forum.children[1].value, 6);
  // Left out of the tree, but still in the table.
  for (int id : {3, 4, 5}) EXPECT_TRUE(loaded.table->hasRow(id)) << id;
  EXPECT_EQ(loaded.table->record(3)->state, 3);
}

// With no rows, the load reports NoPlans, shows exactly one dialog and returns a null table, yet
// the tree still holds both configured categories.
TEST_F(LoadPlansTest, AnEmptyRuleTableIsReportedAndGivesNoTable) {
  openWith(testing::shippedSchema());
  const PlanLoad loaded = load();
  EXPECT_EQ(loaded.status, PlanLoadStatus::NoPlans);
  EXPECT_EQ(loaded.table, nullptr);
  EXPECT_EQ(loaded.tree.categories.size(), 2u);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "出错！数据库不存在规则！请创建！");
  EXPECT_EQ(dialogs.shown()[0].title, "信息：");
}

TEST_F(LoadPlansTest, ADatabaseWithoutRuleTableIsReportedTheSameWay) {
  openWith("CREATE TABLE other(x)");
  EXPECT_EQ(load().status, PlanLoadStatus::NoPlans);
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

// gzip is set only when the headers ask for an encoding and a loadable gzip.dll is in the program
// directory. The test tries no file, then an empty file that cannot load, then the real module
// copied from the build directory.
TEST_F(LoadPlansTest, TheGzipFlagNeedsTheModuleInTheProgramDirectoryToLoad) {
  openWith(testing::shippedSchema());
  addPlan(1, 1, "甲", 0, "ua='PostAccept-Encoding: gzip'");
  EXPECT_FALSE(load().table->record(1)->gzip);
  testing::writeFileBytes(dir.file("gzip.dll"), "");
  EXPECT_FALSE(load().table->record(1)->gzip);
  std::filesystem::copy_file(std::string(ZORVQI_BIN_DIR) + "/gzip.dll", dir.file("gzip.dll"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(load().table->record(1)->gzip);
}

TEST_F(LoadPlansTest, AnIdAbove32BitsSurvivesARecordAndAReload) {
  openWith(testing::shippedSchema());
  addPlan(1, 1, "甲", 0);
  // This is 2^53+1. The id must pass through recordPlanLatest, the load and a second record as an
  // integer for the value to come back unchanged.
  const std::int64_t big = 9007199254740993LL;  // not exact as a double
  ASSERT_TRUE(recordPlanLatest(
      db, {.planId = 1, .title = "It's \"quoted\"", .url = "http://x/1", .time = "5/3 9:07", .lastId = big}));
  const PlanLoad first = load();
  EXPECT_EQ(first.table->record(1)->lastId, big);
  EXPECT_EQ(first.table->record(1)->lastTitle, "It's \"quoted\"");
  ASSERT_TRUE(recordPlanLatest(
      db, {.planId = 1, .title = "t", .url = "u", .time = "x", .lastId = first.table->record(1)->lastId}));
  EXPECT_EQ(load().table->record(1)->lastId, big);
  EXPECT_EQ(scalar("select lastid from rule where id=1"), "9007199254740993");
}

// Replacing the slot's table leaves plan objects that a holder still shares untouched. held keeps
// the old name and its urlCache, while the new table's record is built fresh with an empty cache.
// Replacing with null leaves current() as a table of size 0 rather than null.
TEST_F(LoadPlansTest, ARecordHeldByAWorkerOutlivesAReload) {
  openWith(testing::shippedSchema());
  addPlan(1, 1, "旧名", 0);
  PlanTableSlot plans;
  plans.replace(load().table);
  std::shared_ptr<Plan> held = plans.current()->record(1);
  held->urlCache = {"http://x/a"};
  ASSERT_TRUE(db.runStatement("update rule set name='新名' where id=1"));
  plans.replace(load().table);
  EXPECT_EQ(held->name, "旧名");
  EXPECT_EQ(held->urlCache, std::unordered_set<std::string>{"http://x/a"});
  EXPECT_EQ(plans.current()->record(1)->name, "新名");
  EXPECT_TRUE(plans.current()->record(1)->urlCache.empty());
  plans.replace(nullptr);
  EXPECT_EQ(plans.current()->size(), 0);
}

}  // namespace
}  // namespace zorvqi
