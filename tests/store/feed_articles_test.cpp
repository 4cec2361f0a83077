/*
 * Tests reading the newest articles of all plans, of one plan or of one category of plans. It also
 * checks each article's stored fields, the plan list and the plan index those reads use. The
 * fixture fills a fresh store with four plans in categories 1 and 2 and twelve articles dealt to
 * plans 1, 2 and 3 in turn. ids() reads one scope and keeps only the article ids.
 */
#include "store/feed_articles.h"

#include <gtest/gtest.h>

#include "store/article_store.h"
#include "store/database.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

class FeedArticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    ASSERT_TRUE(database.openStore(dir.file("zorv.db")));
    // Plans 1, 2 and 4 go in category 1 and plan 3 in category 2; plan 4 gets no articles.
    for (const auto& [id, category] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 2}, {4, 1}})
      ASSERT_TRUE(database.runStatement("insert into rule(id,class,name,url) values(?,?,?,?)",
                                        {std::int64_t{id}, std::int64_t{category},
                                         "方案" + std::to_string(id), "http://e.org/" + std::to_string(id)}));
    // Articles 1..12 of plans 1, 2, 3 in turn; article 5 is a key article.
    for (int i = 1; i <= 12; ++i)
      ASSERT_TRUE(database.runStatement(
          "insert into info(planname,planid,title,url,other,addtime,issoucang) values(?,?,?,?,'','1/1 "
          "0:00',?)",
          {std::string("旧名"), std::int64_t{(i - 1) % 3 + 1}, "标题" + std::to_string(i),
           "http://e.org/a" + std::to_string(i), std::string(i == 5 ? "2" : "0")}));
  }

  // A failed read is recorded as a test failure with its cause, and the ids read so far are still
  // returned.
  std::vector<std::int64_t> ids(const FeedScope& scope, int count) {
    std::vector<FeedArticle> articles;
    const Status read = readFeedArticles(database, scope, count, articles);
    EXPECT_TRUE(read) << read.cause();
    std::vector<std::int64_t> found;
    for (const FeedArticle& article : articles) found.push_back(article.id);
    return found;
  }

  testing::TempDir dir;
  Database database;
};

TEST_F(FeedArticlesTest, NewestFirstForEachScope) {
  using Ids = std::vector<std::int64_t>;
  // Article i belongs to plan (i-1)%3+1, so plan 2 holds 2, 5, 8 and 11; All with a count of 3
  // gives 12, 11, 10.
  EXPECT_EQ(ids({FeedScopeKind::All, 0}, 3), (Ids{12, 11, 10}));
  EXPECT_EQ(ids({FeedScopeKind::Plan, 2}, 3), (Ids{11, 8, 5}));
  // A count past the plan's four articles gives just those four.
  EXPECT_EQ(ids({FeedScopeKind::Plan, 2}, 100), (Ids{11, 8, 5, 2}));
  // Category 1 holds plans 1, 2 and 4 (4 without articles): the merge of their newest.
  EXPECT_EQ(ids({FeedScopeKind::Category, 1}, 5), (Ids{11, 10, 8, 7, 5}));
  // Category 2 holds only plan 3, whose articles are 3, 6, 9 and 12, so the newest two are 12 and
  // 9.
  EXPECT_EQ(ids({FeedScopeKind::Category, 2}, 2), (Ids{12, 9}));
  // An empty plan, an unknown category and a count of 0 all give no articles and no error.
  EXPECT_TRUE(ids({FeedScopeKind::Plan, 4}, 100).empty());
  EXPECT_TRUE(ids({FeedScopeKind::Category, 9}, 100).empty());
  EXPECT_TRUE(ids({FeedScopeKind::All, 0}, 0).empty());
}

TEST_F(FeedArticlesTest, AnArticleCarriesItsStoredFieldsAndKeyFlag) {
  std::vector<FeedArticle> articles;
  // Newest first, index 2 is article 5, stored with issoucang 2 and read as key; article 11 at
  // index 0 was stored with 0.
  ASSERT_TRUE(readFeedArticles(database, {FeedScopeKind::Plan, 2}, 3, articles));
  ASSERT_EQ(articles.size(), 3u);
  EXPECT_EQ(articles[2].id, 5);
  // planName is the name stored on the article, not the plan's own name 方案2.
  EXPECT_EQ(articles[2].planName, "旧名");
  EXPECT_EQ(articles[2].planId, 2);
  EXPECT_EQ(articles[2].title, "标题5");
  EXPECT_EQ(articles[2].url, "http://e.org/a5");
  EXPECT_EQ(articles[2].addtime, "1/1 0:00");
  EXPECT_TRUE(articles[2].key);
  EXPECT_FALSE(articles[0].key);

  std::vector<FeedPlan> plans;
  ASSERT_TRUE(readFeedPlans(database, plans));
  // All four plans come back, and plans[3] is plan 4 with its category, name and address.
  ASSERT_EQ(plans.size(), 4u);
  EXPECT_EQ(plans[3].id, 4);
  EXPECT_EQ(plans[3].category, 1);
  EXPECT_EQ(plans[3].name, "方案4");
  EXPECT_EQ(plans[3].url, "http://e.org/4");
}

// The plan's feed walks the index on (planid, id, url) backwards, never the whole table, and a
// database without that index gets it.
TEST_F(FeedArticlesTest, APlansFeedWalksTheIndex) {
  ASSERT_TRUE(database.execStatement("DROP INDEX info_plan_url"));
  // The index is dropped first, so this call has to make it again.
  ASSERT_TRUE(ensurePlanArticlesIndex(database));
  const TextTable plan =
      database.queryTable("EXPLAIN QUERY PLAN select id from info where planid=? order by id desc limit ?",
                          {std::int64_t{2}, std::int64_t{10}});
  ASSERT_TRUE(plan.ok) << plan.error;
  std::string steps;
  // The last column of each EXPLAIN QUERY PLAN row is its text; a temporary B-tree in it would
  // mean a sort outside the index.
  for (const auto& row : plan.rows) steps += row.back() + "\n";
  EXPECT_NE(steps.find("USING COVERING INDEX info_plan_url"), std::string::npos) << steps;
  EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << steps;
}

TEST_F(FeedArticlesTest, AFailedReadSaysWhy) {
  ASSERT_TRUE(database.execStatement("DROP TABLE info"));
  std::vector<FeedArticle> articles;
  const Status read = readFeedArticles(database, {FeedScopeKind::All, 0}, 10, articles);
  EXPECT_FALSE(read);
  // The cause carries SQLite's words naming the missing table.
  EXPECT_NE(read.cause().find("info"), std::string::npos) << read.cause();
}

}  // namespace
}  // namespace zorvqi
