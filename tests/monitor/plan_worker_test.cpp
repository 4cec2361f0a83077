#include "monitor/plan_worker.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "base/cancel_flag.h"
#include "base/clock.h"
#include "extract/find_matches.h"
#include "monitor/plan_worker_fixture.h"
#include "monitor/program_state.h"
#include "monitor/recording_view.h"
#include "notify/mail_sender.h"
#include "store/plan.h"
#include "store/plan_health_store.h"
#include "text/template_refs.h"

namespace zorvqi {
namespace {

using testing::RecordingView;

using testing::Item;
using testing::listPage;
using testing::PlanWorkerTest;

TEST_F(PlanWorkerTest, LookUpModeStoresNewArticlesLastMatchFirst) {
  servePage({{"/a/1", "甲", "1"}, {"/a/2", "乙", "2"}, {"/a/3", "丙", "3"}});
  storeOld("http://site/a/1");
  run();

  const auto rows = stored();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], "丙");  // the last match is stored first...
  EXPECT_EQ(rows[2][0], "乙");
  EXPECT_EQ(rows[2][1], "http://site/a/2");
  EXPECT_EQ(rows[2][2], "编号2");
  EXPECT_EQ(rows[2][3], "0");
  EXPECT_EQ(rows[2][4], "5/3 9:07");
  EXPECT_EQ(rows[2][5], "演示");
  const auto list = view.rows();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (NewArticle{1, "演示", "乙", "http://site/a/2", "编号2", "5/3 9:07", false}));
  EXPECT_EQ(list[1].title, "丙");  // ...so the first new one ends on top
  // the plan's latest article is the page's first match, new or not
  EXPECT_EQ(ruleRow(), (std::vector<std::string>{"甲", "http://site/a/1", "5/3 9:07", "0"}));
  EXPECT_EQ(view.status(),
            "\r\n开始提取 方案1 的新文章 ---- 5/3 9:07\r\n正在 采集源码、匹配文章 取到 3 篇文章"
            "\r\n任务1执行结束（2），新文章数：2----5/3 9:07");
  EXPECT_EQ(state.accumulators.peek().storedCount, 2);
  // the round's reminders get the articles themselves, in storing order
  const RoundDigest digest = state.accumulators.peek();
  ASSERT_EQ(digest.articles.size(), 2u);
  EXPECT_EQ(digest.articles[0].title, "丙");
  EXPECT_EQ(digest.articles[1],
            (RoundArticle{1, "演示", "乙", "http://site/a/2", "编号2", "5/3 9:07", false}));
  EXPECT_TRUE(state.accumulators.hasNew());
  EXPECT_FALSE(state.accumulators.keyArticleSeen());  // no key keyword is set
}

TEST_F(PlanWorkerTest, CompareIdModeStoresIdsAboveTheLastOne) {
  plan->detectMode = 8;
  plan->lastId = 100;
  servePage(
      {{"/t/105", "五", "105"}, {"/t/103", "三", "103"}, {"/t/100", "零", "100"}, {"/t/101", "一", "101"}});
  run();
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], "一");
  EXPECT_EQ(rows[1][0], "三");
  EXPECT_EQ(rows[2][0], "五");
  EXPECT_EQ(plan->lastId, 105);
  EXPECT_EQ(ruleRow()[3], "105");
}

TEST_F(PlanWorkerTest, CompareIdModeHandlesIdsBeyond32Bits) {
  plan->detectMode = 8;
  plan->lastId = 3000000000LL;
  servePage({{"/t/2", "二", "3000000002"}, {"/t/1", "一", "3000000001"}, {"/t/0", "零", "3000000000"}});
  run();
  EXPECT_EQ(stored().size(), 2u);
  EXPECT_EQ(plan->lastId, 3000000002LL);
  EXPECT_EQ(ruleRow()[3], "3000000002");
}

TEST_F(PlanWorkerTest, FirstRoundChecksTheStoreBeyondTheCachedNewest) {
  for (int i = 1; i <= 10; ++i) storeOld("http://site/old/" + std::to_string(i));
  // two matches: the cache holds the 2 + 3 newest stored addresses; /old/1 is older than those
  servePage({{"/new", "新", "0"}, {"/old/1", "旧", "0"}});
  run();
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows.back()[1], "http://site/new");
  // the cache now holds exactly the page just seen
  EXPECT_EQ(plan->urlCache, (std::unordered_set<std::string>{"http://site/old/1", "http://site/new"}));
  EXPECT_EQ(plan->cacheCounter, 2);
}

// Seen means the whole address: one that is only part of a cached address is new.
TEST_F(PlanWorkerTest, AnAddressThatIsPartOfACachedOneIsNew) {
  servePage({{"/view?id=55", "五五", "55"}});
  run();
  servePage({{"/view?id=5", "五", "5"}, {"/view?id=55", "五五", "55"}});
  run();
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], "http://site/view?id=5");
}

TEST_F(PlanWorkerTest, KeywordRulesDropMarkAndCollect) {
  ReminderSettings s;
  s.remindFirstRun = true;  // the plan's first run, reminded like any other
  s.keyKeywordText = "<招聘>";
  s.keyKeywords = {"招聘"};
  s.excludeKeywordText = "<广告>";
  s.excludeKeywords = {"广告"};
  s.popup = true;
  s.mail = true;
  s.computerCondition = 1;
  s.phoneCondition = 2;
  state.reminderSettings.publish(s);
  servePage({{"/1", "招聘广告", "1"}, {"/2", "急招聘", "2"}, {"/3", "闲聊", "3"}});
  run();
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "闲聊");
  EXPECT_EQ(rows[0][3], "0");
  EXPECT_EQ(rows[1][0], "急招聘");
  EXPECT_EQ(rows[1][3], "2");
  EXPECT_TRUE(view.rows()[0].key);
  EXPECT_FALSE(view.rows()[1].key);
  EXPECT_EQ(view.count("popup:急招聘|http://site/2|key"), 1);
  EXPECT_EQ(view.count("popup:闲聊|http://site/3"), 1);
  EXPECT_EQ(mailText(state.accumulators.peek()), "\r\n急招聘：http://site/2");  // key articles only
  EXPECT_TRUE(state.accumulators.keyArticleSeen());
}

TEST_F(PlanWorkerTest, DecodedTitleIsStoredWhileArttileKeepsThePageText) {
  plan->decodeMode = 1;
  servePage({{"/1", "\\u4e2d\\u6587", "1"}});
  run();
  EXPECT_EQ(stored().at(0)[0], "中文");
  EXPECT_EQ(ruleRow()[0], "\\u4e2d\\u6587");
}

TEST_F(PlanWorkerTest, QuotesInTitlesAreStoredIntact) {
  plan->decodeMode = 1;  // the decoding may give back the quotes the page lost
  servePage({{"/1", "it\\u0027s", "1"}});
  run();
  EXPECT_EQ(stored().at(0)[0], "it's");
}

TEST_F(PlanWorkerTest, NoNewArticleWritesNothingToRule) {
  storeOld("http://site/1");
  servePage({{"/1", "一", "1"}});
  run();
  EXPECT_EQ(ruleRow(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_NE(view.status().find("新文章数：0----"), std::string::npos);
}

TEST_F(PlanWorkerTest, EmptySourceAndEmptyRegionAreReported) {
  plan->url = "http://127.0.0.1:1/list";  // nothing listens there
  run();
  EXPECT_NE(view.status().find("\r\n源码为空或无效，请检查网络或有效标记！ - 2020-5-3 9:7:5"),
            std::string::npos);
  servePage({{"/1", "一", "1"}});
  plan->url = server.url("/list");
  plan->endMarker = "</ol>";
  run();
  EXPECT_NE(view.status().find("截取源码为空或无效，请检查网络或区域标记！"), std::string::npos);
  EXPECT_TRUE(stored().empty());
}

TEST_F(PlanWorkerTest, AnUntrustedCertificateIsUnreachableWithItsCauseUntilItsHostIsTrusted) {
  testing::PageServer secure(testing::PageServer::Scheme::HttpsSelfSigned);
  secure.serve("/list", listPage({{"/1", "一", "1"}}), "text/html; charset=gbk");
  plan->url = secure.url("/list");
  const PlanRun refused = run();
  EXPECT_EQ(refused.outcome, PlanOutcome::NothingFetched);
  EXPECT_EQ(verdictName(refused.health), "unreachable");
  EXPECT_NE(refused.health.cause.find(
                "证书无效：SSL certificate problem: self-signed certificate（主机 127.0.0.1）"),
            std::string::npos)
      << refused.health.cause;
  EXPECT_TRUE(stored().empty());

  ReminderSettings trusting;
  trusting.trustedCertificateHosts = {"127.0.0.1"};
  state.reminderSettings.publish(trusting);
  const PlanRun read = run();
  EXPECT_EQ(read.outcome, PlanOutcome::Read);
  EXPECT_EQ(verdictName(read.health), "ok");
  EXPECT_EQ(stored().size(), 1u);
}

TEST_F(PlanWorkerTest, MarkersCopiedFromTheRawPageFindTheNormalisedOne) {
  // The fetch drops single quotes and folds white space; the markers are read the same way.
  std::string page = listPage({{"/1", "一", "1"}, {"/2", "二", "2"}});
  page.replace(page.find("<ul id=\"list\">"), 14, "<ul class='list'>\r\n  ");
  server.serve("/list", page, "text/html; charset=gbk");
  plan->startMarker = "<ul class='list'>\r\n  ";
  run();
  EXPECT_EQ(stored().size(), 2u);
}

TEST_F(PlanWorkerTest, APlanWhoseSiteAskedToWaitIsNotRun) {
  servePage({{"/1", "一", "1"}});
  ASSERT_TRUE(ensurePlanHealthTable(db));
  const std::int64_t later = clockSeconds(clock.now()) + 600;
  ASSERT_TRUE(writePlanHealth(db, {1, "http-429", "HTTP 429", "", 1, "", later}));
  EXPECT_EQ(runPlanWorker(plan, state, view).outcome, PlanOutcome::Waiting);
  EXPECT_TRUE(stored().empty());
  clock.set(LocalTime{2020, 5, 3, 9, 17, 6});  // the wait has run out
  EXPECT_EQ(runPlanWorker(plan, state, view).outcome, PlanOutcome::Read);
}

TEST_F(PlanWorkerTest, TooManyMatchesAreCutAtTheCapWithAStatusLine) {
  plan->rule = "<i>(\\d)</i>";
  plan->startMarker = "";
  plan->endMarker = "";
  plan->titleField = 1;
  plan->idField = 1;
  plan->detectMode = 8;  // ids of 0 are never new: the walk over the matches stays quick
  std::string page;
  for (std::size_t i = 0; i < kMaxMatches + 10; ++i) page += "<i>0</i>";
  server.serve("/list", page, "text/html; charset=gbk");
  run();
  EXPECT_NE(view.status().find(" 取到 100000 篇文章\r\n匹配数超过 100000，其余忽略 - 2020-5-3 9:7:5"),
            std::string::npos)
      << view.status().substr(0, 300);
  EXPECT_TRUE(stored().empty());
}

// A page whose links are relative, with a template that only takes the link: the stored
// address is the one a browser opens from the page.
TEST_F(PlanWorkerTest, RelativeLinksAreStoredAsAbsoluteAddresses) {
  plan->urlTemplate = "[1]";
  plan->urlRefs = scanTemplateRefs(plan->urlTemplate);
  servePage({{"item?id=8&amp;p=2", "一", "1"}, {"/top/9", "二", "2"}});
  run();
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], server.url("/top/9"));
  EXPECT_EQ(rows[1][1], server.url("/item?id=8&p=2"));
}

TEST_F(PlanWorkerTest, FieldsThatNameNoGroupAreEmpty) {
  plan->titleField = 9;
  plan->infoTemplate = "[7]";
  plan->infoRefs = scanTemplateRefs(plan->infoTemplate);
  servePage({{"/1", "一", "1"}});
  run();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0][0], "");
  EXPECT_EQ(stored()[0][2], "");
}

// Abandoned as its `at`-th stored article reaches the list (the batch holding it is stored by
// then); the rows shown are counted.
class AbandonAtView : public RecordingView {
 public:
  explicit AbandonAtView(int at) : at_(at) {}
  void showNewArticle(const NewArticle& article) override {
    RecordingView::showNewArticle(article);
    if (++shown_ == at_) threadCancelFlag()->cancel();
  }

 private:
  int at_;
  int shown_ = 0;
};

void runAbandoned(const std::shared_ptr<Plan>& plan, ProgramState& state, MonitorView& view) {
  CancelFlag flag;
  std::thread worker([&] {
    ScopedThreadCancelFlag scope(&flag);
    runPlanWorker(plan, state, view, kNoPacing);
  });
  worker.join();
}

// The first article's batch was stored whole before it was shown; nothing after the abandon
// is shown, reminded or recorded, and the next run stores none of it again.
TEST_F(PlanWorkerTest, AnAbandonedRunChangesNothingMore) {
  ReminderSettings settings;
  settings.popup = true;
  settings.computerCondition = 1;
  settings.remindFirstRun = true;
  state.reminderSettings.publish(settings);
  servePage({{"/1", "一", "1"}, {"/2", "二", "2"}, {"/3", "三", "3"}});
  AbandonAtView abandoning(1);
  runAbandoned(plan, state, abandoning);
  ASSERT_EQ(stored().size(), 3u);
  ASSERT_EQ(abandoning.rows().size(), 1u);
  EXPECT_EQ(stored()[0][0], abandoning.rows()[0].title);
  EXPECT_EQ(abandoning.countStartingWith("popup:"), 0);
  EXPECT_EQ(abandoning.status().find("执行结束"), std::string::npos);
  EXPECT_EQ(ruleRow()[0], "");
  EXPECT_EQ(state.accumulators.peek().storedCount, 1);  // only the article shown

  run();
  EXPECT_EQ(stored().size(), 3u);
}

// A page of 250 unsorted ids walked from the bottom, cut as the first article of its second
// batch reaches the list: two batches of 100 are stored, each with the last id it could vouch
// for, so the next run stores exactly the 50 left.
TEST_F(PlanWorkerTest, ACutRunRecordsTheLastIdItCanVouchFor) {
  constexpr int kCount = 250;
  plan->detectMode = 8;
  plan->lastId = 100;
  std::vector<Item> items;
  for (int i = 0; i < kCount; ++i) {
    const std::string id = std::to_string(101 + (i * 37) % kCount);
    items.push_back({"/t/" + id, "帖" + id, id});
  }
  servePage(items);
  AbandonAtView abandoning(101);
  runAbandoned(plan, state, abandoning);
  ASSERT_EQ(stored().size(), 200u);
  std::set<long long> done;
  for (auto it = items.rbegin(); it != items.rbegin() + 200; ++it) done.insert(std::stoll(it->id));
  long long safe = 100;
  while (done.count(safe + 1) != 0) ++safe;
  EXPECT_EQ(plan->lastId, safe);
  // The latest article waits for a finished run.
  EXPECT_EQ(ruleRow(), (std::vector<std::string>{"", "", "", std::to_string(safe)}));

  run();  // the next run stores what the cut one did not reach, and nothing twice
  const auto rows = stored();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kCount));
  std::set<std::string> titles;
  for (const auto& row : rows) titles.insert(row[0]);
  EXPECT_EQ(titles.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(ruleRow(), (std::vector<std::string>{items.front().title, "http://site" + items.front().href,
                                                 "5/3 9:07", "350"}));
}

// A plan's first run cut after two of its batches: what it stored makes the plan no longer
// new, so its next run reminds of the rest, each once, in either mode (an unsorted page in
// compare-id mode, whose cut run may vouch for no last id at all).
class CutFirstRun : public PlanWorkerTest, public ::testing::WithParamInterface<int> {};

TEST_P(CutFirstRun, TheNextRunRemindsTheRest) {
  constexpr int kCount = 250;
  ReminderSettings settings;
  settings.popup = true;
  settings.computerCondition = 1;
  state.reminderSettings.publish(settings);
  plan->detectMode = GetParam();
  std::vector<Item> items;
  for (int i = 0; i < kCount; ++i) {
    const std::string id = std::to_string(1 + (i * 37) % kCount);
    items.push_back({"/t/" + id, "帖" + id, id});
  }
  servePage(items);
  AbandonAtView abandoning(101);
  runAbandoned(plan, state, abandoning);
  ASSERT_EQ(stored().size(), 200u);
  EXPECT_EQ(state.accumulators.peek().storedCount, 0);

  run();
  EXPECT_EQ(stored().size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(state.accumulators.peek().storedCount, 50);
  EXPECT_EQ(view.countStartingWith("popup:"), 50);
  EXPECT_EQ(view.status().find("首次运行"), std::string::npos) << view.status();
}

INSTANTIATE_TEST_SUITE_P(Modes, CutFirstRun, ::testing::Values(5, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 5 ? "LookUp" : "CompareId");
                         });

// Stored in batches, the articles still reach the store, the list and the reminders in the
// order of the walk: the page's last first.
TEST_F(PlanWorkerTest, BatchesKeepTheOrderOfTheWalk) {
  ReminderSettings settings;
  settings.mail = true;
  settings.popup = true;
  settings.computerCondition = 1;
  settings.phoneCondition = 1;
  settings.remindFirstRun = true;
  state.reminderSettings.publish(settings);
  std::vector<Item> items;
  for (int i = 0; i < 230; ++i) items.push_back({"/a/" + std::to_string(i), "题" + std::to_string(i), "0"});
  servePage(items);
  EXPECT_EQ(runPlanWorker(plan, state, view, kNoPacing).outcome, PlanOutcome::Read);
  const auto rows = stored();
  ASSERT_EQ(rows.size(), items.size());
  std::vector<std::string> expectedTitles, expectedEvents;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    expectedTitles.push_back(it->title);
    expectedEvents.push_back("top:" + it->title);
    expectedEvents.push_back("popup:" + it->title + "|http://site" + it->href);
  }
  std::vector<std::string> storedTitles, shown;
  for (const auto& row : rows) storedTitles.push_back(row[0]);
  for (const std::string& event : view.events())
    if (event.rfind("top:", 0) == 0 || event.rfind("popup:", 0) == 0) shown.push_back(event);
  EXPECT_EQ(storedTitles, expectedTitles);
  EXPECT_EQ(shown, expectedEvents);
  std::vector<std::string> reminded;
  for (const RoundArticle& article : state.accumulators.peek().articles) reminded.push_back(article.title);
  EXPECT_EQ(reminded, expectedTitles);
}

// Two matches of one address in one batch: the address is stored once, as when each article
// was its own transaction.
TEST_F(PlanWorkerTest, AnAddressTwiceOnThePageIsStoredOnce) {
  servePage({{"/1", "一", "1"}, {"/2", "二", "2"}, {"/1", "一again", "1"}});
  run();
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "一again");
  EXPECT_EQ(rows[1][0], "二");
}

// A plan's first run stores and lists what its page holds without reminding it, unless the
// settings ask for it or the plan has stored before.
struct FirstRunCase {
  const char* name;
  bool remindFirstRun;
  bool storedBefore;
  int detectMode;
  std::int64_t lastId;
  bool quiet;
};

class FirstRun : public PlanWorkerTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, StoresQuietlyOnlyWhenThePlanHasNeverStored) {
  const FirstRunCase& c = GetParam();
  ReminderSettings settings;
  settings.mail = true;
  settings.popup = true;
  settings.computerCondition = 1;
  settings.phoneCondition = 1;
  settings.keyKeywordText = "<二>";
  settings.keyKeywords = {"二"};
  settings.remindFirstRun = c.remindFirstRun;
  state.reminderSettings.publish(settings);
  plan->detectMode = c.detectMode;
  plan->lastId = c.lastId;
  if (c.storedBefore) storeOld("http://site/old");
  servePage({{"/1", "一", "101"}, {"/2", "二", "102"}, {"/3", "三", "103"}});
  run();
  EXPECT_EQ(stored().size(), c.storedBefore ? 4u : 3u);
  EXPECT_EQ(view.rows().size(), 3u);  // listed either way
  EXPECT_TRUE(view.rows()[1].key);
  EXPECT_TRUE(state.accumulators.hasNew());
  const RoundDigest digest = state.accumulators.peek();
  const std::string quietLine = "方案1（演示）首次运行：已记录3篇现有文章";
  if (c.quiet) {
    EXPECT_EQ(view.countStartingWith("popup:"), 0);
    EXPECT_EQ(digest.storedCount, 0);
    EXPECT_EQ(digest.storedQuietly, 3);
    EXPECT_TRUE(digest.articles.empty());
    EXPECT_FALSE(digest.keyArticleSeen);
    EXPECT_NE(view.status().find(quietLine), std::string::npos) << view.status();
  } else {
    EXPECT_EQ(view.countStartingWith("popup:"), 3);
    EXPECT_EQ(digest.storedCount, 3);
    EXPECT_EQ(digest.articles.size(), 3u);
    EXPECT_EQ(view.status().find("首次运行"), std::string::npos) << view.status();
  }

  // The next run of the plan reminds of what is new.
  servePage({{"/4", "四", "104"}, {"/1", "一", "101"}, {"/2", "二", "102"}, {"/3", "三", "103"}});
  run();
  EXPECT_EQ(view.count("popup:四|http://site/4"), 1);
  EXPECT_EQ(state.accumulators.peek().storedCount, c.quiet ? 1 : 4);
}

INSTANTIATE_TEST_SUITE_P(Plans, FirstRun,
                         ::testing::Values(FirstRunCase{"LookUpNeverStored", false, false, 5, 0, true},
                                           FirstRunCase{"CompareIdNeverStored", false, false, 8, 0, true},
                                           FirstRunCase{"RemindersAskedFor", true, false, 5, 0, false},
                                           FirstRunCase{"StoredBefore", false, true, 5, 0, false},
                                           FirstRunCase{"CompareIdWithALastId", false, false, 8, 100, false}),
                         [](const ::testing::TestParamInfo<FirstRunCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PlanWorkerTest, TwoRunsOfOnePlanNeverOverlap) {
  servePage({{"/1", "一", "1"}, {"/2", "二", "2"}, {"/3", "三", "3"}});
  std::thread first([&] { run(); });
  std::thread second([&] { run(); });
  first.join();
  second.join();
  EXPECT_EQ(stored().size(), 3u);
  EXPECT_EQ(view.count("top:一"), 1);
}

}  // namespace
}  // namespace zorvqi
