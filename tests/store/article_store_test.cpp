#include "store/article_store.h"

#include <gtest/gtest.h>

#include "base/cancel_flag.h"
#include "store_test_db.h"

namespace zorvqi {
namespace {

class ArticleStoreTest : public testing::StoreTest {
 protected:
  void SetUp() override { openWith(testing::shippedSchema()); }
};

// Texts from fetched pages and plan names reach the store exactly as they are.
class AwkwardTexts : public ArticleStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AwkwardTexts, AreStoredIntactInEveryColumn) {
  const std::string text = GetParam();
  ASSERT_TRUE(storeArticle(db, {.planName = text,
                                .planId = 3,
                                .title = text,
                                .url = text,
                                .other = text,
                                .addTime = "5/3 9:07",
                                .mark = "2"}));
  const TextTable rows = db.queryTable("select planname,planid,title,url,other,addtime,issoucang from info");
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.rows[0], (std::vector<std::string>{text, "3", text, text, text, "5/3 9:07", "2"}));
  EXPECT_EQ(urlCount(db, text), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AwkwardTexts,
                         ::testing::Values("It's here", "''", "'); DELETE FROM info; --", "论坛'精华'",
                                           "a\\b", "?", "\"quoted\"", "含有%和_的标题"));

TEST_F(ArticleStoreTest, StoresTheArticleAsTheInfoRow) {
  ASSERT_TRUE(storeArticle(db, {.planName = "新闻",
                                .planId = 12,
                                .title = "标题",
                                .url = "http://x/1",
                                .other = "作者",
                                .addTime = "12/31 23:05"}));
  const TextTable rows = db.queryTable("select * from info");
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.rows[0],
            (std::vector<std::string>{"1", "新闻", "12", "标题", "http://x/1", "作者", "12/31 23:05", "0"}));
  // planid is a number, so the plan filter's quoted id still finds it.
  EXPECT_EQ(scalar("select count(*) from info where planid=\"12\""), "1");
}

TEST_F(ArticleStoreTest, RecordsThePlansLatestArticleWithoutDoublingQuotes) {
  ASSERT_TRUE(db.runStatement("insert into rule(id,name) values(4,'p')"));
  ASSERT_TRUE(recordPlanLatest(db, {.planId = 4,
                                    .title = "It's '新'",
                                    .url = "http://x/?a='1'",
                                    .time = "5/3 9:07",
                                    .lastId = 2147483648LL}));
  const TextTable rows = db.queryTable("select arttile,arturl,lasttime,lastid from rule where id=4");
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.rows[0],
            (std::vector<std::string>{"It's '新'", "http://x/?a='1'", "5/3 9:07", "2147483648"}));
}

TEST_F(ArticleStoreTest, MarksEveryArticleWithTheAddressAsFavourite) {
  for (const char* url : {"http://x/it's", "http://x/it's", "http://x/other"}) {
    ASSERT_TRUE(storeArticle(db, {.url = url}));
  }
  ASSERT_TRUE(markFavouriteByUrl(db, "http://x/it's"));
  EXPECT_EQ(scalar("select group_concat(issoucang, ',') from (select issoucang from info order by id)"),
            "1,1,0");
}

// A compare-id article and its plan's progress land together: the ids stored above the last
// id are kept until the last id passes them, so the next run skips exactly those.
TEST_F(ArticleStoreTest, ACompareIdArticleCarriesItsPlansProgress) {
  ASSERT_TRUE(db.runStatement("insert into rule(id, lastid, arttile) values(4, '100', '旧')"));
  const auto article = [](const std::string& title) {
    return StoredArticle{.planName = "p", .planId = 4, .title = title, .url = "u/" + title};
  };
  ASSERT_TRUE(storeArticleWithLastId(db, article("103"), 103, 100));  // 101 not reached yet
  ASSERT_TRUE(storeArticleWithLastId(db, article("105"), 105, 100));
  std::optional<PlanProgress> progress;
  ASSERT_TRUE(storedProgress(db, 4, progress));
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->lastId, 100);
  EXPECT_EQ(progress->storedAbove, (std::vector<std::int64_t>{103, 105}));

  ASSERT_TRUE(storeArticleWithLastId(db, article("101"), 101, 103));
  ASSERT_TRUE(storedProgress(db, 4, progress));
  EXPECT_EQ(progress->lastId, 103);
  EXPECT_EQ(progress->storedAbove, (std::vector<std::int64_t>{105}));
  EXPECT_EQ(scalar("select arttile from rule where id=4"), "旧");  // only lastid moves
  EXPECT_EQ(scalar("select count(*) from info"), "3");

  ASSERT_TRUE(recordPlanLatest(db, {.planId = 4, .title = "新", .url = "u", .time = "t", .lastId = 105}));
  ASSERT_TRUE(storedProgress(db, 4, progress));
  EXPECT_EQ(progress->lastId, 105);
  EXPECT_TRUE(progress->storedAbove.empty());
  ASSERT_TRUE(storedProgress(db, 9, progress));
  EXPECT_FALSE(progress);  // no such plan
}

// A batch lands whole with the progress after its last article; a batch that fails leaves
// nothing of itself, not even the progress.
TEST_F(ArticleStoreTest, ABatchOfCompareIdArticlesLandsWholeOrNotAtAll) {
  ASSERT_TRUE(db.runStatement("insert into rule(id, lastid) values(4, '100')"));
  const auto article = [](std::int64_t id) {
    return IdArticle{
        {.planName = "p", .planId = 4, .title = std::to_string(id), .url = "u/" + std::to_string(id)}, id};
  };
  ASSERT_TRUE(storeArticlesWithLastId(db, {article(103), article(101), article(105)}, 101));
  std::optional<PlanProgress> progress;
  ASSERT_TRUE(storedProgress(db, 4, progress));
  EXPECT_EQ(progress->lastId, 101);
  EXPECT_EQ(progress->storedAbove, (std::vector<std::int64_t>{103, 105}));
  EXPECT_EQ(scalar("select group_concat(title) from (select title from info order by id)"), "103,101,105");

  ASSERT_TRUE(
      db.execStatement("create trigger refuse before insert on info when new.title='104' "
                       "begin select raise(abort, 'refused'); end"));
  const Status failed = storeArticlesWithLastId(db, {article(102), article(104)}, 105);
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.cause().find("refused"), std::string::npos) << failed.cause();
  ASSERT_TRUE(storedProgress(db, 4, progress));
  EXPECT_EQ(progress->lastId, 101);
  EXPECT_EQ(scalar("select count(*) from info"), "3");
}

TEST_F(ArticleStoreTest, APlanHasArticlesOnceOneOfItsOwnIsStored) {
  bool has = true;
  ASSERT_TRUE(planHasArticles(db, 4, has));
  EXPECT_FALSE(has);
  ASSERT_TRUE(storeArticles(db, {{.planId = 5, .url = "other"}}));
  ASSERT_TRUE(planHasArticles(db, 4, has));
  EXPECT_FALSE(has);
  ASSERT_TRUE(storeArticles(db, {{.planId = 4, .url = "a"}, {.planId = 4, .url = "b"}}));
  ASSERT_TRUE(planHasArticles(db, 4, has));
  EXPECT_TRUE(has);
  EXPECT_EQ(scalar("select group_concat(url) from (select url from info order by id)"), "other,a,b");
}

// A worker abandoned while it waited for the store changes nothing, not even part of it.
TEST_F(ArticleStoreTest, AnAbandonedStoreLeavesNoPart) {
  ASSERT_TRUE(db.runStatement("insert into rule(id, lastid) values(4, '100')"));
  CancelFlag flag;
  flag.cancel();
  {
    ScopedThreadCancelFlag scope(&flag);
    EXPECT_FALSE(storeArticleWithLastId(db, {.planName = "p", .planId = 4, .url = "u"}, 101, 101));
  }
  EXPECT_EQ(scalar("select count(*) from info"), "0");
  EXPECT_EQ(scalar("select lastid from rule"), "100");
}

// A statement of the group that fails takes the others with it, so an article's progress never
// lands without the article; the connection is not left inside a transaction afterwards.
TEST_F(ArticleStoreTest, StatementsRunTogetherAllOrNone) {
  const Status failed = db.runTogether({{"insert into info(title) values('a')", {}},
                                        {"insert into nosuchtable values(1)", {}},
                                        {"insert into info(title) values(?)", {std::string("b")}}});
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.cause().find("no such table: nosuchtable"), std::string::npos) << failed.cause();
  EXPECT_EQ(scalar("select count(*) from info"), "0");
  EXPECT_TRUE(db.runTogether({{"insert into info(title) values('c')", {}}}));
  EXPECT_TRUE(db.execStatement("BEGIN; COMMIT;"));  // would fail inside an open transaction
}

TEST_F(ArticleStoreTest, FavouritesAndNewestAddresses) {
  for (const char* url : {"u/1", "u/2", "u/3"}) ASSERT_TRUE(storeArticle(db, {.planId = 4, .url = url}));
  ASSERT_TRUE(storeArticle(db, {.planId = 5, .url = "other"}));
  std::vector<std::string> newest;
  ASSERT_TRUE(newestAddresses(db, 4, 2, newest));
  EXPECT_EQ(newest, (std::vector<std::string>{"u/3", "u/2"}));

  ASSERT_TRUE(setFavourite(db, 2, true));
  EXPECT_EQ(scalar("select group_concat(issoucang) from info"), "0,1,0,0");
  ASSERT_TRUE(setFavourite(db, 2, false));
  EXPECT_EQ(scalar("select group_concat(issoucang) from info"), "0,0,0,0");
}

// A database with the older index on (planid, id) gets the one that holds the address too, and
// a plan's newest addresses are then read from it alone, never from the table.
TEST_F(ArticleStoreTest, NewestAddressesComeFromTheIndexAlone) {
  ASSERT_TRUE(db.execStatement("DROP INDEX info_plan_url; CREATE INDEX info_plan ON info(planid, id);"));
  ASSERT_TRUE(storeArticle(db, {.planId = 4, .url = "u/1"}));
  ASSERT_TRUE(ensurePlanArticlesIndex(db));
  ASSERT_TRUE(ensurePlanArticlesIndex(db));  // again: nothing to do
  EXPECT_EQ(
      scalar("select group_concat(name) from sqlite_master where type='index' and name like 'info_plan%'"),
      "info_plan_url");
  const TextTable plan =
      db.queryTable("EXPLAIN QUERY PLAN select url from info where planid=? order by id desc limit ?",
                    {std::int64_t{4}, std::int64_t{10}});
  ASSERT_TRUE(plan.ok) << plan.error;
  ASSERT_EQ(plan.rowCount(), 1);
  EXPECT_NE(plan.rows[0].back().find("USING COVERING INDEX info_plan_url"), std::string::npos)
      << plan.rows[0].back();
  std::vector<std::string> newest;
  ASSERT_TRUE(newestAddresses(db, 4, 5, newest));
  EXPECT_EQ(newest, (std::vector<std::string>{"u/1"}));
}

}  // namespace
}  // namespace zorvqi
