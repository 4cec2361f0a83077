#include "notify/round_accumulators.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "base/cancel_flag.h"

namespace zorvqi {
namespace {

RoundArticle article(const std::string& title, const std::string& address, bool key = false) {
  return RoundArticle{3, "论坛", title, address, "编号", "3/5 10:07", key};
}

TEST(RoundAccumulators, CollectsTheArticlesAndResetsWhereTheSystemDoes) {
  RoundAccumulators acc;
  acc.recordStored(article("标题", "http://a/1", true), true);
  acc.recordStored(article("只入库", "http://a/2"), false);  // stored, but not for the phone
  acc.recordStored(article("二", "http://a/3"), true);
  acc.markKeyArticleSeen();
  EXPECT_TRUE(acc.hasNew());

  const RoundDigest taken = acc.takeAndReset();
  EXPECT_EQ(taken.storedCount, 3);
  EXPECT_TRUE(taken.keyArticleSeen);
  EXPECT_EQ(taken.articles,
            (std::vector<RoundArticle>{article("标题", "http://a/1", true), article("二", "http://a/3")}));

  // the reminder resets count and articles; the has-new flag waits for the next round, the
  // key-article-seen flag stays for good
  EXPECT_EQ(acc.peek().storedCount, 0);
  EXPECT_TRUE(acc.peek().articles.empty());
  EXPECT_TRUE(acc.peek().keyArticleSeen);
  EXPECT_TRUE(acc.hasNew());
  acc.beginRound();
  EXPECT_FALSE(acc.hasNew());
  EXPECT_TRUE(acc.keyArticleSeen());
}

// A plan's first run: the round has news, but nothing to remind of.
TEST(RoundAccumulators, AnArticleStoredQuietlyIsNewsWithoutAReminder) {
  RoundAccumulators acc;
  acc.recordStoredQuietly();
  acc.recordStoredQuietly();
  EXPECT_TRUE(acc.hasNew());
  const RoundDigest taken = acc.takeAndReset();
  EXPECT_EQ(taken.storedCount, 0);
  EXPECT_EQ(taken.storedQuietly, 2);
  EXPECT_TRUE(taken.articles.empty());
  EXPECT_EQ(acc.peek().storedQuietly, 0);
}

// The round has given up on the worker and may already be writing its round-end line.
TEST(RoundAccumulators, AnAbandonedWorkerRecordsNothing) {
  RoundAccumulators acc;
  CancelFlag flag;
  std::thread worker([&] {
    ScopedThreadCancelFlag scope(&flag);
    acc.recordStored(article("before", "http://a/1"), true);
    flag.cancel();
    acc.recordStored(article("after", "http://a/2"), true);
    acc.markKeyArticleSeen();
  });
  worker.join();
  const RoundDigest taken = acc.takeAndReset();
  EXPECT_EQ(taken.storedCount, 1);
  EXPECT_EQ(taken.articles, std::vector<RoundArticle>{article("before", "http://a/1")});
  EXPECT_FALSE(acc.keyArticleSeen());
  acc.beginRound();
  std::thread late([&] {
    ScopedThreadCancelFlag scope(&flag);
    acc.recordStored(article("late", "http://a/3"), false);
  });
  late.join();
  EXPECT_FALSE(acc.hasNew());  // no "真" and no reminder for an article that was never stored
}

TEST(RoundAccumulators, NothingIsLostBetweenConcurrentFillingAndTaking) {
  RoundAccumulators acc;
  constexpr int kWriters = 4, kEach = 500;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) acc.recordStored(article("t", "u"), true);
    });
  }
  int total = 0;
  std::size_t articles = 0;
  for (int i = 0; i < 50; ++i) {
    const RoundDigest taken = acc.takeAndReset();
    total += taken.storedCount;
    articles += taken.articles.size();
  }
  for (auto& t : writers) t.join();
  const RoundDigest rest = acc.takeAndReset();
  total += rest.storedCount;
  articles += rest.articles.size();
  EXPECT_EQ(total, kWriters * kEach);
  EXPECT_EQ(articles, static_cast<std::size_t>(kWriters * kEach));
}

}  // namespace
}  // namespace zorvqi
