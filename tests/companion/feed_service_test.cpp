// The feed service as a feed reader meets it: feedparser reads what the service serves over
// loopback HTTP, and what it understood is checked against the store.
#include "companion/feed_service.h"
#include "support/free_port.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "base/clock.h"
#include "companion/feed_addresses.h"
#include "store/database.h"
#include "support/feed_reader.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::ReadFeed;

using testing::freePort;

// The zone of the program's users: the feed's times carry +08:00 and the reader turns them
// into UTC.
class ShanghaiTime {
 public:
  ShanghaiTime() {
    const char* old = std::getenv("TZ");
    if (old) saved_ = old;
    had_ = old != nullptr;
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
  }
  ~ShanghaiTime() {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

struct Article {
  int planId;
  std::string planName;
  std::string title;
  std::string url;
  std::string other;
  std::string addtime;
  std::string issoucang;
};

class FeedServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setCurrentClock(&clock);
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    ASSERT_TRUE(database.openStore(dir.file("zorv.db")));
    addPlan(1, 1, kTrickyPlanName, "https://example.org/list?a=1&b=2");
    addPlan(2, 1, "空方案", "http://example.org/empty");
    addPlan(3, 2, "论坛方案", "javascript:alert(1)");
  }
  void TearDown() override {
    service.stop();
    setCurrentClock(nullptr);
  }

  void addPlan(int id, int category, const std::string& name, const std::string& url) {
    ASSERT_TRUE(database.runStatement("insert into rule(id,class,name,url,isdo) values(?,?,?,?,1)",
                                      {std::int64_t{id}, std::int64_t{category}, name, url}));
  }
  void addArticle(const Article& a) {
    ASSERT_TRUE(database.runStatement(
        "insert into info(planname,planid,title,url,other,addtime,issoucang) values(?,?,?,?,?,?,?)",
        {a.planName, std::int64_t{a.planId}, a.title, a.url, a.other, a.addtime, a.issoucang}));
  }

  void startLoopback() {
    settings.port = freePort();
    settings.token = newFeedToken();
    const Status started = service.start(settings, categories);
    ASSERT_TRUE(started) << started.cause();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(settings.port); }

  httplib::Result get(const std::string& path, const httplib::Headers& headers = {},
                      const std::string& host = "127.0.0.1") {
    httplib::Client client(host, settings.port);
    client.set_connection_timeout(5);
    return client.Get(path, headers);
  }

  static constexpr const char* kTrickyPlanName = "新闻 \"A&B\" <x>";

  ShanghaiTime zone;
  FixedClock clock{LocalTime{2025, 1, 1, 0, 30, 0}};
  testing::TempDir dir;
  Database database;
  std::vector<std::string> categories = {"新闻", "论坛"};
  FeedSettings settings;
  FeedService service{database};
};

TEST_F(FeedServiceTest, AReaderSeesEveryArticleWithItsTitleLinkAndTime) {
  const std::vector<Article> stored = {
      {1, "旧名", "年末 \"引号\" & <b>尖括号</b>", "https://example.org/a?x=1&y='2'", "作者：甲 <i>",
       "12/31 23:58", "0"},
      {1, "旧名", "控制\x01字符\x7F与\t制表", "http://example.org/b", "", "1/1 0:10", "2"},
      {3, "论坛方案", "脚本链接", "javascript:alert(1)", "", "1/1 0:20", "1"},
  };
  for (const Article& article : stored) addArticle(article);
  startLoopback();

  const ReadFeed feed = testing::readFeed(base() + "/feed/all.xml");
  ASSERT_TRUE(feed.ran) << "python3-feedparser could not be run";
  EXPECT_FALSE(feed.bozo) << feed.bozoWords;
  EXPECT_EQ(feed.status, "200");
  EXPECT_EQ(feed.version, "atom10");
  EXPECT_EQ(feed.title, gbkToUtf8("汐昙 · 全部文章"));
  ASSERT_EQ(feed.entries.size(), 3u);

  // Newest first; the GBK text arrives as UTF-8, escaped characters as themselves, control
  // characters dropped and white space controls as spaces; a script address is no link.
  const auto& script = feed.entries[0];
  EXPECT_EQ(script.title, gbkToUtf8("脚本链接"));
  EXPECT_EQ(script.link.find("javascript"), std::string::npos) << script.link;
  EXPECT_EQ(script.published, "2024-12-31T16:20:00Z");

  const auto& key = feed.entries[1];
  EXPECT_EQ(key.id, "tag:zorvqi,2024:info/2");
  EXPECT_EQ(key.title, gbkToUtf8("控制字符与 制表"));
  EXPECT_EQ(key.link, "http://example.org/b");
  EXPECT_EQ(key.published, "2024-12-31T16:10:00Z");
  EXPECT_EQ(key.author, gbkToUtf8(kTrickyPlanName)) << "the plan's present name, not the stored one";
  EXPECT_EQ(key.tags, (std::vector<std::string>{gbkToUtf8(kTrickyPlanName), gbkToUtf8("重点")}));

  // Stored on 12/31 and read on 1/1: last year's date, not one eleven months ahead.
  const auto& oldYear = feed.entries[2];
  EXPECT_EQ(oldYear.title, gbkToUtf8("年末 \"引号\" & <b>尖括号</b>"));
  EXPECT_EQ(oldYear.link, "https://example.org/a?x=1&y='2'");
  EXPECT_EQ(oldYear.summary, gbkToUtf8("作者：甲 <i>"));
  EXPECT_EQ(oldYear.published, "2024-12-31T15:58:00Z");
  EXPECT_EQ(oldYear.updated, "2024-12-31T15:58:00Z");
  EXPECT_EQ(oldYear.tags, (std::vector<std::string>{gbkToUtf8(kTrickyPlanName)}));

  for (const char* path : {"/feed/all.xml", "/feed/all.json", "/plans.opml"}) {
    const auto raw = get(path);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->body.find("javascript:"), std::string::npos) << path;
  }

  const ReadFeed json = testing::readJsonFeed(base() + "/feed/all.json");
  EXPECT_FALSE(json.bozo) << json.bozoWords;
  EXPECT_EQ(json.version, "json11");
  ASSERT_EQ(json.entries.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(json.entries[i].id, feed.entries[i].id);
    EXPECT_EQ(json.entries[i].title, feed.entries[i].title);
    if (i > 0) {
      EXPECT_EQ(json.entries[i].link, feed.entries[i].link);
    }
    EXPECT_EQ(json.entries[i].published, feed.entries[i].published);
  }
}

TEST_F(FeedServiceTest, PlanAndCategoryFeedsHoldTheirOwnArticles) {
  addArticle({1, "p", "一号的文章", "http://e.org/1", "", "12/30 8:00", "0"});
  addArticle({3, "p", "三号的文章", "http://e.org/3", "", "12/30 9:00", "0"});
  addArticle({1, "p", "一号的新文章", "http://e.org/1b", "", "12/30 10:00", "0"});
  startLoopback();

  const ReadFeed plan = testing::readFeed(base() + "/feed/plan/1.xml");
  EXPECT_FALSE(plan.bozo) << plan.bozoWords;
  EXPECT_EQ(plan.title, gbkToUtf8("汐昙 · ") + gbkToUtf8(kTrickyPlanName));
  EXPECT_EQ(plan.link, "https://example.org/list?a=1&b=2");
  ASSERT_EQ(plan.entries.size(), 2u);
  EXPECT_EQ(plan.entries[0].title, gbkToUtf8("一号的新文章"));
  EXPECT_EQ(plan.entries[1].title, gbkToUtf8("一号的文章"));

  const ReadFeed forum = testing::readJsonFeed(base() + "/feed/category/2.json");
  EXPECT_EQ(forum.title, gbkToUtf8("汐昙 · 论坛"));
  EXPECT_EQ(forum.link, "") << "a script address is no home page";
  ASSERT_EQ(forum.entries.size(), 1u);
  EXPECT_EQ(forum.entries[0].title, gbkToUtf8("三号的文章"));

  const ReadFeed empty = testing::readFeed(base() + "/feed/plan/2.xml");
  EXPECT_FALSE(empty.bozo) << empty.bozoWords;
  EXPECT_EQ(empty.status, "200");
  EXPECT_EQ(empty.title, gbkToUtf8("汐昙 · 空方案"));
  EXPECT_TRUE(empty.entries.empty());

  const auto two = get("/feed/all.xml?n=2");
  ASSERT_TRUE(two);
  testing::writeFileBytes(dir.file("two.xml"), two->body);
  EXPECT_EQ(testing::readFeed(dir.file("two.xml")).entries.size(), 2u);
}

TEST_F(FeedServiceTest, ARepeatedRequestIsAnsweredNotModifiedUntilAnArticleArrives) {
  addArticle({1, "p", "第一篇", "http://e.org/1", "", "12/30 8:00", "0"});
  startLoopback();
  const ReadFeed first = testing::readFeed(base() + "/feed/plan/1.xml");
  ASSERT_FALSE(first.etag.empty());
  const ReadFeed again = testing::readFeed(base() + "/feed/plan/1.xml", first.etag);
  EXPECT_EQ(again.status, "304");
  EXPECT_TRUE(again.entries.empty());

  addArticle({1, "p", "第二篇", "http://e.org/2", "", "12/30 9:00", "0"});
  const ReadFeed changed = testing::readFeed(base() + "/feed/plan/1.xml", first.etag);
  EXPECT_EQ(changed.status, "200");
  EXPECT_NE(changed.etag, first.etag);
  ASSERT_EQ(changed.entries.size(), 2u);

  // A favourite made key changes what the reader sees, though no article was added.
  ASSERT_TRUE(database.runStatement("update info set issoucang='2' where id=1"));
  EXPECT_EQ(testing::readFeed(base() + "/feed/plan/1.xml", changed.etag).status, "200");
}

TEST_F(FeedServiceTest, TheOpmlListSubscribesToEveryPlanInOneStep) {
  addArticle({1, "p", "一号的文章", "http://e.org/1", "", "12/30 8:00", "0"});
  addPlan(4, 7, "无类别方案", "http://example.org/x");
  startLoopback();
  const auto res = get("/plans.opml");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  testing::writeFileBytes(dir.file("plans.opml"), res->body);
  const testing::ReadOpml opml = testing::readOpml(dir.file("plans.opml"));
  ASSERT_TRUE(opml.ran);
  EXPECT_FALSE(opml.bozo) << opml.bozoWords;
  ASSERT_EQ(opml.outlines.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"新闻", kTrickyPlanName}, {"新闻", "空方案"}, {"论坛", "论坛方案"}, {"未分类", "无类别方案"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(opml.outlines[i].group, gbkToUtf8(expected[i].first));
    EXPECT_EQ(opml.outlines[i].text, gbkToUtf8(expected[i].second));
  }
  EXPECT_EQ(opml.outlines[0].htmlUrl, "https://example.org/list?a=1&b=2");
  EXPECT_EQ(opml.outlines[2].htmlUrl, "");
  // Each feed address of the list is one the reader can read.
  for (const auto& outline : opml.outlines) {
    const ReadFeed feed = testing::readFeed(outline.xmlUrl);
    EXPECT_EQ(feed.status, "200") << outline.xmlUrl;
    EXPECT_EQ(feed.title, gbkToUtf8("汐昙 · ") + outline.text);
  }
}

TEST_F(FeedServiceTest, RefusesWhatIsNoFeed) {
  startLoopback();
  struct Case {
    std::string path;
    int status;
  };
  for (const Case& c : std::vector<Case>{{"/feed/plan/99.xml", 404},
                                         {"/feed/category/3.xml", 404},
                                         {"/feed/category/0.json", 404},
                                         {"/feed/all.html", 404},
                                         {"/feed/plan/-1.xml", 404},
                                         {"/zt/softnews.php", 404},
                                         {"/feed/all.xml?n=0", 400},
                                         {"/feed/all.xml?n=ten", 400}}) {
    const auto res = get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
  }
  httplib::Client client("127.0.0.1", settings.port);
  const auto post = client.Post("/feed/all.xml", "x", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  const auto rebound = get("/feed/all.xml", {{"Host", "rebind.example:" + std::to_string(settings.port)}});
  ASSERT_TRUE(rebound);
  EXPECT_EQ(rebound->status, 421);
  EXPECT_EQ(rebound->body, "");
  const auto head = httplib::Client("127.0.0.1", settings.port).Head("/feed/all.xml");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_FALSE(head->get_header_value("ETag").empty());
}

TEST_F(FeedServiceTest, OnLoopbackAloneNoOtherAddressReachesIt) {
  startLoopback();
  httplib::Client other("127.0.0.2", settings.port);
  other.set_connection_timeout(2);
  EXPECT_FALSE(other.Get("/feed/all.xml"));
}

TEST_F(FeedServiceTest, SharedItAnswersOnlyUnderTheToken) {
  addArticle({1, "p", "共享的文章", "http://e.org/1", "", "12/30 8:00", "0"});
  settings.shared = true;
  startLoopback();
  const std::string prefix = "/s/" + settings.token;
  for (const std::string& path : std::vector<std::string>{
           "/feed/all.xml", "/plans.opml", "/s/" + newFeedToken() + "/feed/all.xml",
           "/s/" + settings.token.substr(1) + "/feed/all.xml", prefix, prefix + "feed/all.xml"}) {
    const auto res = get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
  // Any address of the machine reaches it, whatever name the reader used.
  const ReadFeed shared =
      testing::readFeed("http://127.0.0.2:" + std::to_string(settings.port) + prefix + "/feed/all.xml");
  EXPECT_FALSE(shared.bozo) << shared.bozoWords;
  ASSERT_EQ(shared.entries.size(), 1u);
  EXPECT_EQ(shared.entries[0].title, gbkToUtf8("共享的文章"));

  const auto opml = get(prefix + "/plans.opml", {{"Host", "phone.lan:" + std::to_string(settings.port)}});
  ASSERT_TRUE(opml);
  EXPECT_EQ(opml->status, 200);
  EXPECT_NE(opml->body.find("xmlUrl=\"http://phone.lan:" + std::to_string(settings.port) + prefix +
                            "/feed/plan/1.xml\""),
            std::string::npos)
      << opml->body;
}

TEST_F(FeedServiceTest, ATakenPortIsRefusedWithItsCause) {
  startLoopback();
  FeedService second(database);
  const Status refused = second.start(settings, categories);
  ASSERT_FALSE(refused);
  EXPECT_EQ(feedServiceRefusedLine(settings, refused),
            "订阅服务未启动：端口 " + std::to_string(settings.port) + " 已被其他程序占用");
  EXPECT_EQ(feedServiceStartedLine(settings),
            "订阅服务已启动：" + base() + "/feed/all.xml（方案列表 " + base() + "/plans.opml）");
}

}  // namespace
}  // namespace zorvqi
