/*
 * Checks the article list's paging and title search. articlePageQuery turns a filter's condition
 * and a page number into the list's query text, and queryArticlePage runs it against a store. The
 * ArticlePages fixture stores 250 articles whose plan, title and mark follow the loop counter, so
 * each expected count and id can be worked out. TitleSearch stores awkward titles and checks that
 * each keyword, passed as a bound value, matches only titles that really hold it.
 */
#include "store/article_page.h"

#include <gtest/gtest.h>

#include "store/article_store.h"
#include "store_test_db.h"

namespace zorvqi {
namespace {

TEST(ArticlePageQuery, IsTheListsQueryText) {
  // Page 0 gives LIMIT 0,100 and page 3 gives LIMIT 200,100, so the offset is (page - 1) * 100,
  // with page 0 read as page 1.
  EXPECT_EQ(articlePageQuery(allArticlesFilter().condition, 0),
            "select * from info where 1 order by id desc LIMIT 0,100");
  EXPECT_EQ(articlePageQuery(favouritesFilter().condition, 3),
            "select * from info where issoucang=1 order by id desc LIMIT 200,100");
  EXPECT_EQ(planArticlesFilter(7).condition, "planid=\"7\"");
  EXPECT_EQ(titleSearchFilter("新闻").condition, "title like ? escape '\\'");
  EXPECT_EQ(titleSearchFilter("新闻").values, std::vector<SqlValue>{"%新闻%"});
  EXPECT_EQ(effectivePage(0), 1);
  EXPECT_EQ(effectivePage(-1), -1);
}

class ArticlePages : public testing::StoreTest {
 protected:
  void SetUp() override {
    openWith(testing::shippedSchema());
    ASSERT_TRUE(db.execStatement("BEGIN"));
    // Odd i goes to plan 1 and even i to plan 2, 125 each; every 50th title (50, 100, ..., 250) is
    // 重要新闻; every 10th article gets mark 1, giving 25 favourites.
    for (int i = 1; i <= 250; ++i) {
      ASSERT_TRUE(storeArticle(db, {.planName = "p",
                                    .planId = i % 2 ? 1 : 2,
                                    .title = i % 50 ? "普通" : "重要新闻",
                                    .url = "http://x/" + std::to_string(i),
                                    .mark = i % 10 ? "0" : "1"}));
    }
    ASSERT_TRUE(db.execStatement("COMMIT"));
  }
  std::vector<std::string> ids(const ArticleFilter& filter, int page) {
    std::vector<std::string> out;
    for (const auto& row : queryArticlePage(db, filter, page).rows) out.push_back(row[0]);
    return out;
  }
};

// Ids run 1 to 250, so page 1 holds 250 down to 151 and page 3 holds the last 50, down to 1.
TEST_F(ArticlePages, PagesRunNewestFirstAndEndEmpty) {
  const auto first = ids(allArticlesFilter(), 1);
  ASSERT_EQ(first.size(), 100u);
  EXPECT_EQ(first.front(), "250");
  EXPECT_EQ(first.back(), "151");
  EXPECT_EQ(ids(allArticlesFilter(), 0), first);
  const auto third = ids(allArticlesFilter(), 3);
  ASSERT_EQ(third.size(), 50u);
  EXPECT_EQ(third.back(), "1");
  EXPECT_TRUE(ids(allArticlesFilter(), 4).empty());
  // The page before page 1 (paging back from 0) reads like the first.
  EXPECT_EQ(ids(allArticlesFilter(), -1).size(), 100u);
}

TEST_F(ArticlePages, EachFilterFindsItsArticles) {
  EXPECT_EQ(ids(favouritesFilter(), 1).size(), 25u);
  // Plan 2 has 125 articles, so 100 land on page 1 and 25 on page 2.
  EXPECT_EQ(ids(planArticlesFilter(2), 1).size(), 100u);
  EXPECT_EQ(ids(planArticlesFilter(2), 2).size(), 25u);
  EXPECT_EQ(ids(titleSearchFilter("重要"), 1), (std::vector<std::string>{"250", "200", "150", "100", "50"}));
}

struct SearchCase {
  const char* keyword;
  std::vector<std::string> titles;  // found, newest first
};

// The keyword is a value, never statement text, and each of its characters matches itself.
class TitleSearch : public testing::StoreTest, public ::testing::WithParamInterface<SearchCase> {
 protected:
  void SetUp() override {
    openWith(testing::shippedSchema());
    for (const char* title : {"it's here", "'", "100% sure", "1000 sure", "a_b", "axb", "C:\\dir", "C:dir",
                              "Mixed Case", "\x81\x5C and \x81\x5F", "quote \"x\" -- ; drop"})
      ASSERT_TRUE(storeArticle(db, {.planName = "p", .planId = 1, .title = title, .url = title}));
  }
};

TEST_P(TitleSearch, FindsTheTitlesHoldingTheKeyword) {
  std::vector<std::string> found;
  const TextTable page = queryArticlePage(db, titleSearchFilter(GetParam().keyword), 1);
  ASSERT_TRUE(page.ok) << page.error;
  // The title is the fourth column of the info row.
  for (const auto& row : page.rows) found.push_back(row[3]);
  EXPECT_EQ(found, GetParam().titles) << GetParam().keyword;
}

// Near-miss titles show that LIKE wildcards are escaped: "%" finds "100% sure" but not "1000
// sure", "_" finds "a_b" but not "axb", and "\" finds only "C:\dir". "mixed case" finding "Mixed
// Case" shows that ASCII case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleSearch,
    ::testing::Values(SearchCase{"it's", {"it's here"}}, SearchCase{"'", {"'", "it's here"}},
                      SearchCase{"%", {"100% sure"}}, SearchCase{"00%", {"100% sure"}},
                      SearchCase{"_", {"a_b"}}, SearchCase{"\\", {"C:\\dir"}},
                      SearchCase{"mixed case", {"Mixed Case"}},
                      // double-byte characters whose second byte is '\' or '_' are not escaped apart
                      SearchCase{"\x81\x5C", {"\x81\x5C and \x81\x5F"}},
                      SearchCase{"\x81\x5F", {"\x81\x5C and \x81\x5F"}},
                      SearchCase{"\"x\" -- ;", {"quote \"x\" -- ; drop"}}, SearchCase{"无此", {}}));

}  // namespace
}  // namespace zorvqi
