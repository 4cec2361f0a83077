// The headless monitor, round and watch, as a user runs it against the demo site.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "demo_site.h"
#include "store/settings_file.h"
#include "support/cli_process.h"
#include "support/raw_http_recorder.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::runCli;

// GBK text as the program prints it (UTF-8).
std::string printed(const std::string& gbk) {
  return gbkToUtf8(gbk);
}

// Starts the demo site and builds a store with two plans on it: plan 1, the forum list, is checked
// (isdo 1), and plan 2, the news list, is not. The first round reads only plan 1, and --all adds
// plan 2.
class MonitorCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site.start());
    const std::string base = site.baseUrl();
    testing::createSqliteFile(
        dir.file("zorv.db"),
        testing::shippedSchema() +
            gbkToUtf8("INSERT INTO rule (class, code, name, url, ua, buquan, regular, before, after, "
                      "tindex, uindex, oindex, isdo, type) VALUES "
                      "(1, '1', '论坛', '" +
                      base + "/forum/list.php', 'User-Agent: t', '" + base +
                      "[1]', '<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>', "
                      "'<ul id=\"list\">', '</ul>', 2, 3, '', 1, 8),"
                      "(1, '0', '新闻', '" +
                      base + "/news/list.html', '', '" + base +
                      "[1]&from=news', '<li><a href=\"(.*?)\">(.*?)</a>', '<ul id=\"list\">', '</ul>', 2, 0, "
                      "'', 0, 5);"));
    // Writes the category list before any test runs the CLI, since the settings file is read from
    // the same directory as zorv.db.
    ASSERT_TRUE(settings.write(kConfigSection, "类别", "<演示>"));
  }
  // Counts stored articles through the sql command; atoi yields 0 if the output is not a number.
  int storedArticles() {
    const auto result = runCli({"--dir", dir.path().string(), "sql"}, "select count(*) from info");
    return std::atoi(result.out.c_str());
  }

  // The site is declared first, so it is built before dir and settings and its address is ready
  // for SetUp.
  demo::DemoSite site{demo::DemoSiteOptions{0, 3, std::chrono::seconds(0), 100ms}};
  testing::TempDir dir;
  SettingsFile settings{dir.file("zorvqi.ini")};
};

// The first round stores plan 1's three articles, and the second finds nothing new. --all then
// reads the news plan too, bringing the total to six.
TEST_F(MonitorCommandsTest, RoundStoresNewArticlesThenFindsNoneNew) {
  const auto first = runCli({"--dir", dir.path().string(), "round"});
  EXPECT_EQ(first.exitStatus, 0) << first.err;
  EXPECT_NE(first.out.find(printed("开始提取 方案1 的新文章")), std::string::npos) << first.out;
  EXPECT_NE(first.out.find(printed("取到 3 篇文章")), std::string::npos);
  EXPECT_NE(first.out.find(printed("本轮执行完毕！有新文章：真")), std::string::npos);
  EXPECT_EQ(first.out.find(printed("方案2")), std::string::npos);  // unchecked at start

  const auto second = runCli({"--dir", dir.path().string(), "round"});
  EXPECT_NE(second.out.find(printed("本轮执行完毕！有新文章：假")), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find(printed("发现有新文章")), std::string::npos);

  const auto all = runCli({"--dir", dir.path().string(), "round", "--all"});
  EXPECT_NE(all.out.find(printed("开始提取 方案2")), std::string::npos);
  EXPECT_EQ(storedArticles(), 6);
}

// A gzip.dll that does not load is said once at the start, then counts as missing.
TEST_F(MonitorCommandsTest, AnUnloadableModuleIsReportedAtTheStartOfRoundAndWatch) {
  // Without a gzip.dll nothing is said. With a file that cannot load, the line appears exactly
  // once per run, before the first plan starts, in both round and watch.
  const std::string line = printed("gzip.dll 无法加载，已按缺失处理 - ");
  const auto without = runCli({"--dir", dir.path().string(), "round"});
  EXPECT_EQ(without.out.find(printed("gzip.dll")), std::string::npos) << without.out;

  testing::writeFileBytes(dir.file("gzip.dll"), "not a shared object");
  const auto round = runCli({"--dir", dir.path().string(), "round"});
  EXPECT_EQ(round.exitStatus, 0) << round.err;
  const std::size_t at = round.out.find(line);
  ASSERT_NE(at, std::string::npos) << round.out;
  EXPECT_LT(at, round.out.find(printed("开始提取 方案1")));
  EXPECT_EQ(round.out.find(line, at + 1), std::string::npos);

  // The interval of 0 is used so the first watch round starts at once; the loop waits up to 200 ×
  // 50 ms, stretched by kTimeScale, for the first round to end.
  testing::CliProcess watch({"--dir", dir.path().string(), "watch", "--interval", "0"});
  ASSERT_TRUE(watch.started());
  for (int i = 0; i < 200 && watch.outputSoFar().find(printed("有新文章：")) == std::string::npos; ++i)
    std::this_thread::sleep_for(50ms * testing::kTimeScale);
  const auto watched = watch.stop(SIGTERM);
  EXPECT_EQ(watched.exitStatus, 0) << watched.err;
  EXPECT_LT(watched.out.find(line), watched.out.find(printed("开始提取 方案1")));
}

// A round fails (exit 1) only when none of its plans could be read; a plan read without
// anything new is a success.
TEST_F(MonitorCommandsTest, RoundFailsOnlyWhenEveryPlanOfItFailed) {
  // The cases run in order on one store, each rewriting plan 1 through sql before its round. The
  // lastid of 999999 makes a plan that reads fine yet finds nothing new, which must still exit 0.
  // A regex that matches nothing, a start marker the page lacks and a refused connection each make
  // the only plan fail, so the round exits 1. With --all, the news plan still reads, so the same
  // broken plan 1 no longer fails the round.
  const std::string list = site.baseUrl() + "/forum/list.php";
  // closedLoopbackPort gives a loopback port with nothing listening, so the fetch is refused.
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/list";
  const std::string rule = "<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>";
  const struct {
    std::string url, regular, before;
    long long lastId;
    bool all;  // --all: the unchecked news plan joins the round
    int exitStatus;
  } cases[] = {
      {list, rule, "<ul id=\"list\">", 0, false, 0},
      {list, rule, "<ul id=\"list\">", 999999, false, 0},  // read, nothing new
      {list, "<nomatch>", "<ul id=\"list\">", 0, false, 1},
      {list, rule, "<ol>", 0, false, 1},
      {closed, rule, "<ul id=\"list\">", 0, false, 1},
      {closed, rule, "<ul id=\"list\">", 0, true, 0},
  };
  for (const auto& c : cases) {
    const std::string change = "update rule set url='" + c.url + "', regular='" + c.regular + "', before='" +
                               c.before + "', lastid=" + std::to_string(c.lastId) + " where id=1";
    ASSERT_EQ(runCli({"--dir", dir.path().string(), "sql"}, change).exitStatus, 0) << change;
    std::vector<std::string> command = {"--dir", dir.path().string(), "round"};
    if (c.all) command.push_back("--all");
    const auto result = runCli(command);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << change << "\n" << result.out << result.err;
  }
}

// A plan that stays ok changes nothing of its health row in a round, yet the last ok run that
// plans --health gives is the latest round's, not the one when the row last changed.
TEST_F(MonitorCommandsTest, PlansHealthGivesASteadyPlansLatestOkRun) {
  // The first round writes plan 1's health row, and the row's lastok is then set to an old time.
  // The second round keeps the plan ok, so the row changes nothing, yet plans --health must show
  // no trace of the old time.
  ASSERT_EQ(runCli({"--dir", dir.path().string(), "round"}).exitStatus, 0);
  const std::string earlier = "2001-1-1 0:0:0";
  ASSERT_EQ(runCli({"--dir", dir.path().string(), "sql"}, "update planhealth set lastok='" + earlier + "'")
                .exitStatus,
            0);
  ASSERT_EQ(runCli({"--dir", dir.path().string(), "round"}).exitStatus, 0);
  const auto health = runCli({"--dir", dir.path().string(), "plans", "--health"});
  ASSERT_EQ(health.exitStatus, 0) << health.err;
  EXPECT_NE(health.out.find(printed("\tok\t0\t")), std::string::npos) << health.out;
  EXPECT_EQ(health.out.find(earlier), std::string::npos) << health.out;
}

// Three rounds of plans that fail in two ways, then plans --health names each cause; the
// repaired plan's next round says it recovered.
TEST_F(MonitorCommandsTest, PlansHealthAfterThreeRoundsNamesEachCauseAndARepairIsToldOnce) {
  // Plan 1 is broken by a start marker its page lacks, and a new plan on a closed port is added;
  // it gets id 3 after the two fixture plans. Three rounds must name both failures with their
  // causes.
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/list";
  ASSERT_EQ(
      runCli({"--dir", dir.path().string(), "sql"}, "update rule set before='<ol>' where id=1").exitStatus,
      0);
  const std::string plans =
      "insert into rule (class, code, name, url, ua, buquan, regular, before, after, tindex, uindex, "
      "oindex, isdo, type) values (1, '1', 'closed', '" +
      closed + "', '', 'x[1]', '<a>(.*?)</a>', '<ul>', '</ul>', 1, 0, '', 1, 5)";
  ASSERT_EQ(runCli({"--dir", dir.path().string(), "sql"}, plans).exitStatus, 0);
  std::string rounds;
  for (int i = 0; i < 3; ++i) rounds += runCli({"--dir", dir.path().string(), "round"}).out;
  EXPECT_NE(rounds.find(printed("方案1（论坛）连续3轮失败：页面中没有开始标记")), std::string::npos)
      << rounds;
  EXPECT_NE(rounds.find(printed("方案3（closed）连续3轮失败：WinHTTP：连接被拒绝；WinINet：连接被拒绝")),
            std::string::npos)
      << rounds;

  // The health listing gives each plan's cause code with its failure count of 3, and the text of
  // the marker failure.
  const auto health = runCli({"--dir", dir.path().string(), "plans", "--health"});
  ASSERT_EQ(health.exitStatus, 0) << health.err;
  EXPECT_NE(health.out.find(printed("\tno-marker\t3\t")), std::string::npos) << health.out;
  EXPECT_NE(health.out.find(printed("\tunreachable\t3\t")), std::string::npos) << health.out;
  EXPECT_NE(health.out.find(printed("\t页面中没有开始标记\n")), std::string::npos) << health.out;

  // Restoring plan 1's marker makes the next round report the recovery, and the round after it
  // must not repeat it.
  ASSERT_EQ(
      runCli({"--dir", dir.path().string(), "sql"}, "update rule set before='<ul id=\"list\">' where id=1")
          .exitStatus,
      0);
  const auto repaired = runCli({"--dir", dir.path().string(), "round"});
  EXPECT_NE(repaired.out.find(printed("方案1（论坛）已恢复")), std::string::npos) << repaired.out;
  const auto after = runCli({"--dir", dir.path().string(), "round"});
  EXPECT_EQ(after.out.find(printed("已恢复")), std::string::npos) << after.out;
}

// A missing database is a usage error, and the round must not create an empty zorv.db in its
// place.
TEST_F(MonitorCommandsTest, RoundWithoutTheDatabaseIsAUsageError) {
  std::filesystem::remove(dir.file("zorv.db"));
  EXPECT_EQ(runCli({"--dir", dir.path().string(), "round"}).exitStatus, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.file("zorv.db")));
}

// publish(2) adds two articles between rounds, so after the second wait the store holds the first
// round's 3 plus 2, which is 5.
TEST_F(MonitorCommandsTest, WatchKeepsFindingNewArticlesUntilSignalled) {
  testing::CliProcess watch({"--dir", dir.path().string(), "watch", "--interval", "0"});
  ASSERT_TRUE(watch.started());
  const auto seen = [&](const std::string& text) {
    for (int i = 0; i < 200; ++i) {
      if (watch.outputSoFar().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms * testing::kTimeScale);
    }
    return false;
  };
  ASSERT_TRUE(seen(printed("有新文章：真")));
  site.publish(2);
  ASSERT_TRUE(seen(printed("新文章数：2")));
  const auto result = watch.stop(SIGTERM);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(storedArticles(), 5);
}

// Without a stored "频率" the desktop's interval box keeps its "600"; the headless monitor
// must pause as long, not hammer the sites with back-to-back rounds.
TEST_F(MonitorCommandsTest, WatchWithoutAStoredIntervalPausesAsTheDesktopWould) {
  // No interval is stored. After the first round ends the test waits one more second, and exactly
  // one start line proves no second round began in that time.
  testing::CliProcess watch({"--dir", dir.path().string(), "watch"});
  ASSERT_TRUE(watch.started());
  for (int i = 0; i < 200 && watch.outputSoFar().find(printed("有新文章：")) == std::string::npos; ++i)
    std::this_thread::sleep_for(50ms * testing::kTimeScale);
  std::this_thread::sleep_for(1s);
  const auto result = watch.stop(SIGTERM);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  const std::string start = printed("开始提取 方案1");
  std::size_t rounds = 0;
  for (std::size_t at = result.out.find(start); at != std::string::npos; at = result.out.find(start, at + 1))
    ++rounds;
  EXPECT_EQ(rounds, 1u) << result.out;
}

}  // namespace
}  // namespace zorvqi
