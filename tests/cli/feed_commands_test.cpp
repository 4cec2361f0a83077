// feed and serve as a user's script or a scheduled job runs them.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "store/database.h"
#include "support/cli_process.h"
#include "support/feed_reader.h"
#include "support/free_port.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::freePort;

// Each test gets a fresh shipped-schema store, two categories in zorvqi.ini, plan 1 in category 1
// with three articles, and plan 2 in category 2 with none. db stays open on the same file while
// the CLI processes run against it.
class FeedCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    testing::writeFileBytes(dir.file("zorvqi.ini"), "[配置]\r\n类别=<新闻><论坛>\r\n");
    ASSERT_TRUE(db.openStore(dir.file("zorv.db")));
    ASSERT_TRUE(
        db.runStatement("insert into rule(id,class,name,url,isdo) values(1,1,'新闻方案','http://e.org/',1)"));
    ASSERT_TRUE(
        db.runStatement("insert into rule(id,class,name,url,isdo) values(2,2,'空方案','http://e.org/2',1)"));
    // The titles carry & and <b>, so a feed that did not escape them would not parse. Article 3 is
    // inserted last and is expected first in the feed.
    for (int i = 1; i <= 3; ++i)
      ASSERT_TRUE(db.runStatement(
          "insert into info(planname,planid,title,url,other,addtime,issoucang) values('新闻方案',1,?,?,'',"
          "'1/1 0:00','0')",
          {"文章" + std::to_string(i) + " & <b>", "http://e.org/" + std::to_string(i)}));
  }
  testing::CliResult run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return testing::runCli(args);
  }
  // The printed feed, read back by the feed reader.
  testing::ReadFeed printed(const std::vector<std::string>& args, bool json = false) {
    // The printed bytes go through a file so the reader parses exactly what the command wrote.
    // json picks the JSON reader, which reports version json11.
    const auto result = run(args);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    testing::writeFileBytes(dir.file("printed"), result.out);
    return json ? testing::readJsonFeed(dir.file("printed")) : testing::readFeed(dir.file("printed"));
  }

  testing::TempDir dir;
  Database db;
};

TEST_F(FeedCommands, FeedPrintsTheDocumentAReaderTakes) {
  // bozo is the reader's flag for a malformed document; the title read back unescaped must equal
  // the stored text, so escaping round-trips.
  const auto all = printed({"feed"});
  EXPECT_FALSE(all.bozo) << all.bozoWords;
  EXPECT_EQ(all.title, gbkToUtf8("汐昙 · 全部文章"));
  ASSERT_EQ(all.entries.size(), 3u);
  EXPECT_EQ(all.entries[0].title, gbkToUtf8("文章3 & <b>"));

  // --n 2 keeps the two newest of plan 1, articles 3 and 2, so the second entry links to /2.
  const auto two = printed({"feed", "--plan", "1", "--json", "--n", "2"}, true);
  EXPECT_EQ(two.version, "json11");
  EXPECT_EQ(two.title, gbkToUtf8("汐昙 · 新闻方案"));
  ASSERT_EQ(two.entries.size(), 2u);
  EXPECT_EQ(two.entries[1].link, "http://e.org/2");

  // A category whose only plan has no articles still yields a valid, titled feed with no entries.
  const auto empty = printed({"feed", "--category", "2"});
  EXPECT_FALSE(empty.bozo) << empty.bozoWords;
  EXPECT_EQ(empty.title, gbkToUtf8("汐昙 · 论坛"));
  EXPECT_TRUE(empty.entries.empty());
}

TEST_F(FeedCommands, FeedRefusesWhatIsNoFeed) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // A missing plan or category fails at run time with exit 1. Conflicting, malformed or missing
  // options and stray arguments are usage errors with exit 2. In every case stdout stays empty and
  // stderr says why.
  for (const Case& c : std::vector<Case>{{{"feed", "--plan", "9"}, 1},
                                         {{"feed", "--category", "3"}, 1},
                                         {{"feed", "--plan", "1", "--category", "1"}, 2},
                                         {{"feed", "--plan", "x"}, 2},
                                         {{"feed", "--n", "0"}, 2},
                                         {{"feed", "--plan"}, 2},
                                         {{"feed", "extra"}, 2}}) {
    const auto result = run(c.args);
    EXPECT_EQ(result.exitStatus, c.status) << c.args.back() << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_FALSE(result.err.empty());
  }
}

// serve is started as a long-running child, and the test waits up to 200 × 50 ms for its start
// line naming the all-articles URL.
TEST_F(FeedCommands, ServeAnswersUntilTerminatedAndRefusesATakenPort) {
  const int port = freePort();
  testing::CliProcess serve({"--dir", dir.path().string(), "serve", "--port", std::to_string(port)});
  ASSERT_TRUE(serve.started());
  const std::string started =
      gbkToUtf8("订阅服务已启动：") + "http://127.0.0.1:" + std::to_string(port) + "/feed/all.xml";
  for (int i = 0; i < 200 && serve.outputSoFar().find(started) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(serve.outputSoFar().find(started), std::string::npos) << serve.outputSoFar();

  const auto feed = testing::readFeed("http://127.0.0.1:" + std::to_string(port) + "/feed/plan/1.xml");
  EXPECT_EQ(feed.status, "200");
  EXPECT_EQ(feed.entries.size(), 3u);
  // The token was made on first use and kept.
  EXPECT_NE(testing::readFileBytes(dir.file("zorvqi.ini")).find("订阅令牌="), std::string::npos);

  // While the first server holds the port, a second serve exits 1 and says the port is taken.
  const auto second = run({"serve", "--port", std::to_string(port)});
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_NE(second.err.find(gbkToUtf8("已被其他程序占用")), std::string::npos) << second.err;

  // SIGTERM gives a clean exit 0 with a stopped message, after which the port no longer answers.
  const auto ended = serve.stop(SIGTERM);
  EXPECT_EQ(ended.exitStatus, 0) << ended.err;
  EXPECT_NE(ended.out.find(gbkToUtf8("订阅服务已停止")), std::string::npos) << ended.out;
  EXPECT_FALSE(httplib::Client("127.0.0.1", port).Get("/feed/all.xml"));
}

// Without --port, the port comes from 订阅端口 in the settings; the wait loop only needs some output
// before checking that the printed URL carries that port.
TEST_F(FeedCommands, ServeTakesItsPortFromTheSettings) {
  const int port = freePort();
  testing::writeFileBytes(dir.file("zorvqi.ini"), "[配置]\r\n订阅端口=" + std::to_string(port) + "\r\n");
  testing::CliProcess serve({"--dir", dir.path().string(), "serve"});
  for (int i = 0; i < 200 && serve.outputSoFar().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(serve.outputSoFar().find(":" + std::to_string(port) + "/"), std::string::npos)
      << serve.outputSoFar();
  const auto opml = httplib::Client("127.0.0.1", port).Get("/plans.opml");
  ASSERT_TRUE(opml);
  EXPECT_EQ(opml->status, 200);
  EXPECT_EQ(serve.stop(SIGINT).exitStatus, 0);
  // 0 and 70000 are outside the TCP port range and x is not a number, so each is a usage error.
  for (const char* bad : {"0", "70000", "x"}) EXPECT_EQ(run({"serve", "--port", bad}).exitStatus, 2) << bad;
}

}  // namespace
}  // namespace zorvqi
