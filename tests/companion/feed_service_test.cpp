// The feed service as a feed reader meets it: feedparser reads what the service serves over
// loopback HTTP, and what it understood is checked against the store.
#include "companion/feed_service.h"
#include "support/free_port.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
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
  // Remembers whether TZ was set at all, not just its text, so that the destructor can tell an
  // unset variable from one set to an empty string; tzset makes the C library reread the zone
  // before any local time is converted.
  ShanghaiTime() {
    const char* old = std::getenv("TZ");
    if (old) saved_ = old;
    had_ = old != nullptr;
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
  }
  // Restores the earlier zone, or removes TZ if there was none, so later tests in the same process
  // see the environment they started with.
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

// One row of the info table as the tests write it; addtime carries month, day, hour and minute but
// no year, and planName is stored but not what the feeds show as the plan's name.
struct Article {
  int planId;
  std::string planName;
  std::string title;
  std::string url;
  std::string other;
  std::string addtime;
  std::string issoucang;
};

// Members are built in declaration order and destroyed in reverse: the zone is set before the
// clock and the store exist, the temporary directory outlives the database file inside it, and the
// service, which holds the database, goes before it.
class FeedServiceTest : public ::testing::Test {
 protected:
  // The clock is installed first so that nothing reads real time. Plan 1 has a name and address
  // needing escaping, plan 2 never gets articles, and plan 3 sits in the second category with a
  // script address that must never become a link.
  void SetUp() override {
    setCurrentClock(&clock);
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    ASSERT_TRUE(database.openStore(dir.file("zorv.db")));
    addPlan(1, 1, kTrickyPlanName, "https://example.org/list?a=1&b=2");
    addPlan(2, 1, "空方案", "http://example.org/empty");
    addPlan(3, 2, "论坛方案", "javascript:alert(1)");
  }
  // The service is stopped while the fixed clock is still installed, and only then is the clock
  // cleared.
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

  // Each start takes a fresh free port and a new token, so a prefix built from settings.token is
  // only good after the latest start.
  void startLoopback() {
    settings.port = freePort();
    settings.token = newFeedToken();
    const Status started = service.start(settings, categories);
    ASSERT_TRUE(started) << started.cause();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(settings.port); }

  // The host argument lets a test connect through another local address while still aiming at the
  // service's port.
  httplib::Result get(const std::string& path, const httplib::Headers& headers = {},
                      const std::string& host = "127.0.0.1") {
    httplib::Client client(host, settings.port);
    client.set_connection_timeout(5);
    return client.Get(path, headers);
  }

  // Holds a quote, an ampersand and angle brackets, each of which must be escaped in XML and come
  // back intact at the reader.
  static constexpr const char* kTrickyPlanName = "新闻 \"A&B\" <x>";

  ShanghaiTime zone;
  // Half an hour into the new year, so a stored "12/31" time belongs to the year before the
  // clock's year.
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
  // Inserted in this order, the rows get ids 1, 2 and 3, which the entry ids below rely on.
  for (const Article& article : stored) addArticle(article);
  startLoopback();

  const ReadFeed feed = testing::readFeed(base() + "/feed/all.xml");
  // ran is false when the helper could not run the feedparser reader at all; bozo is its flag for
  // a document it found malformed.
  ASSERT_TRUE(feed.ran) << "python3-feedparser could not be run";
  EXPECT_FALSE(feed.bozo) << feed.bozoWords;
  EXPECT_EQ(feed.status, "200");
  EXPECT_EQ(feed.version, "atom10");
  EXPECT_EQ(feed.title, gbkToUtf8("汐昙 · 全部文章"));
  ASSERT_EQ(feed.entries.size(), 3u);

  // Newest first; the GBK text arrives as UTF-8, escaped characters as themselves, control
  // characters dropped and white space controls as spaces; a script address is no link.
  const auto& script = feed.entries[0];
  // Ordered newest first, the script row at "1/1 0:20" local leads: 00:20 at +08:00 is 16:20 UTC
  // on the day before.
  EXPECT_EQ(script.title, gbkToUtf8("脚本链接"));
  EXPECT_EQ(script.link.find("javascript"), std::string::npos) << script.link;
  EXPECT_EQ(script.published, "2024-12-31T16:20:00Z");

  const auto& key = feed.entries[1];
  // The id is built from the table row id 2 and the year of the article's time.
  EXPECT_EQ(key.id, "tag:zorvqi,2024:info/2");
  EXPECT_EQ(key.title, gbkToUtf8("控制字符与 制表"));
  EXPECT_EQ(key.link, "http://example.org/b");
  EXPECT_EQ(key.published, "2024-12-31T16:10:00Z");
  // The author and first tag come from the plan's current name in the rule table, and a mark of
  // "2" adds a second tag.
  EXPECT_EQ(key.author, gbkToUtf8(kTrickyPlanName)) << "the plan's present name, not the stored one";
  EXPECT_EQ(key.tags, (std::vector<std::string>{gbkToUtf8(kTrickyPlanName), gbkToUtf8("重点")}));

  // Stored on 12/31 and read on 1/1: last year's date, not one eleven months ahead.
  const auto& oldYear = feed.entries[2];
  EXPECT_EQ(oldYear.title, gbkToUtf8("年末 \"引号\" & <b>尖括号</b>"));
  EXPECT_EQ(oldYear.link, "https://example.org/a?x=1&y='2'");
  EXPECT_EQ(oldYear.summary, gbkToUtf8("作者：甲 <i>"));
  // "12/31 23:58" read on 2025-01-01 belongs to 2024, and 23:58 at +08:00 is 15:58 UTC; a time
  // with no other date serves as both published and updated.
  EXPECT_EQ(oldYear.published, "2024-12-31T15:58:00Z");
  EXPECT_EQ(oldYear.updated, "2024-12-31T15:58:00Z");
  EXPECT_EQ(oldYear.tags, (std::vector<std::string>{gbkToUtf8(kTrickyPlanName)}));

  // Checks the raw bodies of all three formats, so a script address cannot hide in a format that
  // the reader helper does not check.
  for (const char* path : {"/feed/all.xml", "/feed/all.json", "/plans.opml"}) {
    const auto raw = get(path);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->body.find("javascript:"), std::string::npos) << path;
  }

  // Each Atom entry has its page as link or, without one, its content.
  const auto atom = get("/feed/all.xml");
  ASSERT_TRUE(atom);
  int entries = 0;
  // Each entry is cut from its opening tag to the next closing tag, and every cut must hold either
  // a link or text content.
  for (std::size_t at = atom->body.find("<entry>"); at != std::string::npos;
       at = atom->body.find("<entry>", at + 1), ++entries) {
    const std::string entry = atom->body.substr(at, atom->body.find("</entry>", at) - at);
    EXPECT_TRUE(entry.find("<link rel=\"alternate\"") != std::string::npos ||
                entry.find("<content type=\"text\">") != std::string::npos)
        << entry;
  }
  EXPECT_EQ(entries, 3);

  const ReadFeed json = testing::readJsonFeed(base() + "/feed/all.json");
  EXPECT_FALSE(json.bozo) << json.bozoWords;
  EXPECT_EQ(json.version, "json11");
  ASSERT_EQ(json.entries.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(json.entries[i].id, feed.entries[i].id);
    EXPECT_EQ(json.entries[i].title, feed.entries[i].title);
    // The first entry is the one whose address is a script; only its absence as a link is
    // required, so its link is not compared between formats.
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
  // The plan feed's link is the plan's own page, with the ampersand unescaped again by the reader.
  EXPECT_EQ(plan.link, "https://example.org/list?a=1&b=2");
  ASSERT_EQ(plan.entries.size(), 2u);
  EXPECT_EQ(plan.entries[0].title, gbkToUtf8("一号的新文章"));
  EXPECT_EQ(plan.entries[1].title, gbkToUtf8("一号的文章"));

  // Category 2 is the second name in categories and holds only plan 3; plan 3's script address
  // gives the feed no link.
  const ReadFeed forum = testing::readJsonFeed(base() + "/feed/category/2.json");
  EXPECT_EQ(forum.title, gbkToUtf8("汐昙 · 论坛"));
  EXPECT_EQ(forum.link, "") << "a script address is no home page";
  ASSERT_EQ(forum.entries.size(), 1u);
  EXPECT_EQ(forum.entries[0].title, gbkToUtf8("三号的文章"));

  // A known plan without articles is a valid empty feed, not a missing one.
  const ReadFeed empty = testing::readFeed(base() + "/feed/plan/2.xml");
  EXPECT_FALSE(empty.bozo) << empty.bozoWords;
  EXPECT_EQ(empty.status, "200");
  EXPECT_EQ(empty.title, gbkToUtf8("汐昙 · 空方案"));
  EXPECT_TRUE(empty.entries.empty());

  // The n=2 body is saved to a file and read from there, so the count is checked on exactly the
  // bytes this request got.
  const auto two = get("/feed/all.xml?n=2");
  ASSERT_TRUE(two);
  testing::writeFileBytes(dir.file("two.xml"), two->body);
  EXPECT_EQ(testing::readFeed(dir.file("two.xml")).entries.size(), 2u);
}

// The second read sends the first ETag back, and the service answers 304 with no body; an added
// article changes the tag, so the same old tag then gets a full 200.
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
  // The ETag must cover a row's mark as well as the set of rows, since this update adds no article
  // yet still gives a 200.
  EXPECT_EQ(testing::readFeed(base() + "/feed/plan/1.xml", changed.etag).status, "200");
}

// Plan 4 names category 7, past the two category names given to the service.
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
  // Outlines follow category order and then plan id, and plan 4, with no known category, is
  // grouped as uncategorized and comes last.
  ASSERT_EQ(opml.outlines.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"新闻", kTrickyPlanName}, {"新闻", "空方案"}, {"论坛", "论坛方案"}, {"未分类", "无类别方案"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(opml.outlines[i].group, gbkToUtf8(expected[i].first));
    EXPECT_EQ(opml.outlines[i].text, gbkToUtf8(expected[i].second));
  }
  EXPECT_EQ(opml.outlines[0].htmlUrl, "https://example.org/list?a=1&b=2");
  // Plan 3's script address is left out, so its outline has no page address.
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
  // Plan 99 does not exist and category 3 or 0 falls outside the two names given, so each is 404
  // like any unknown path; a bad n value is 400 instead.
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
  // Only reads are served; a POST to a feed path is refused with 405.
  const auto post = client.Post("/feed/all.xml", "x", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  // Unshared, a Host naming anything but the loopback address is refused with 421 and an empty
  // body, so a page that reaches the port under another name gets no feed.
  const auto rebound = get("/feed/all.xml", {{"Host", "rebind.example:" + std::to_string(settings.port)}});
  ASSERT_TRUE(rebound);
  EXPECT_EQ(rebound->status, 421);
  EXPECT_EQ(rebound->body, "");
  // HEAD is served with an ETag, so a reader can check for changes without a body.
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

// When shared, only paths under "/s/" plus the exact token are served; plain paths, another token,
// the token short by one character, the bare prefix and the prefix run into "feed" without a slash
// all get 404.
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

  // The OPML list builds its feed addresses from the Host the reader sent, keeping the port and
  // token prefix, so a phone that asked as phone.lan gets addresses it can reach.
  const auto opml = get(prefix + "/plans.opml", {{"Host", "phone.lan:" + std::to_string(settings.port)}});
  ASSERT_TRUE(opml);
  EXPECT_EQ(opml->status, 200);
  EXPECT_NE(opml->body.find("xmlUrl=\"http://phone.lan:" + std::to_string(settings.port) + prefix +
                            "/feed/plan/1.xml\""),
            std::string::npos)
      << opml->body;
}

// A title, a plan name or an address that holds a script reaches the reader as text; no document
// served carries a script element, and each is typed and forbids scripts to a browser that opens it.
TEST_F(FeedServiceTest, NoDocumentServedCarriesAScript) {
  // The same script text is put into a plan name, a plan address, an article title, link and
  // summary, with an upper-case closing tag as well.
  const std::string script = "<script>alert('x')</script>";
  addPlan(5, 1, "方案" + script, "http://e.org/list?q=<script>");
  addArticle({5, "p", "标题" + script + "</SCRIPT>", "http://e.org/a?q=<script>&r=\"1\"", "摘要" + script,
              "12/30 8:00", "2"});
  startLoopback();

  struct Case {
    std::string path;
    int status;
    std::string type;
  };
  // Success, 404 and 400 answers alike must carry their type, a policy with no default sources and
  // a sandbox, and nosniff, so no answer can be read as a page that runs scripts.
  for (const Case& c :
       std::vector<Case>{{"/feed/all.xml", 200, "application/atom+xml; charset=utf-8"},
                         {"/feed/plan/5.xml", 200, "application/atom+xml; charset=utf-8"},
                         {"/feed/category/1.json", 200, "application/feed+json; charset=utf-8"},
                         {"/feed/plan/5.json", 200, "application/feed+json; charset=utf-8"},
                         {"/plans.opml", 200, "text/x-opml; charset=utf-8"},
                         {"/feed/plan/6.xml", 404, "text/plain; charset=utf-8"},
                         {"/feed/all.xml?n=x", 400, "text/plain; charset=utf-8"},
                         {"/<script>", 404, "text/plain; charset=utf-8"}}) {
    const auto res = get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, c.status) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    const std::string policy = res->get_header_value("Content-Security-Policy");
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << c.path << ": " << policy;
    EXPECT_NE(policy.find("sandbox"), std::string::npos) << c.path << ": " << policy;
    EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff") << c.path;
    std::string lowered = res->body;
    // Lowercasing the body first means a script tag in any letter case is caught.
    for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(lowered.find("<script"), std::string::npos) << c.path << "\n" << res->body;
    EXPECT_EQ(lowered.find("</script"), std::string::npos) << c.path << "\n" << res->body;
  }

  const ReadFeed atom = testing::readFeed(base() + "/feed/plan/5.xml");
  EXPECT_FALSE(atom.bozo) << atom.bozoWords;
  EXPECT_EQ(atom.title, gbkToUtf8("汐昙 · 方案") + script);
  ASSERT_EQ(atom.entries.size(), 1u);
  // The reader gets back each title, link and summary as the stored text, so the markup was
  // escaped rather than removed.
  EXPECT_EQ(atom.entries[0].title, gbkToUtf8("标题") + script + "</SCRIPT>");
  EXPECT_EQ(atom.entries[0].link, "http://e.org/a?q=<script>&r=\"1\"");
  const ReadFeed json = testing::readJsonFeed(base() + "/feed/plan/5.json");
  EXPECT_FALSE(json.bozo) << json.bozoWords;
  ASSERT_EQ(json.entries.size(), 1u);
  EXPECT_EQ(json.entries[0].title, atom.entries[0].title);
  EXPECT_EQ(json.entries[0].link, atom.entries[0].link);
  EXPECT_EQ(json.entries[0].summary, gbkToUtf8("摘要") + script);
}

// HEAD answers as GET does, without the body: the same status, type and validator.
TEST_F(FeedServiceTest, HeadAnswersAsGetWithoutTheBody) {
  addArticle({1, "p", "第一篇", "http://e.org/1", "", "12/30 8:00", "0"});
  startLoopback();
  httplib::Client client("127.0.0.1", settings.port);
  for (const char* path : {"/feed/all.xml", "/feed/plan/1.json", "/plans.opml"}) {
    const auto full = client.Get(path);
    const auto head = client.Head(path);
    ASSERT_TRUE(full && head) << path;
    EXPECT_EQ(head->status, 200) << path;
    // The HEAD answer must match GET on type and ETag but carry no body.
    EXPECT_TRUE(head->body.empty()) << path;
    EXPECT_EQ(head->get_header_value("Content-Type"), full->get_header_value("Content-Type")) << path;
    EXPECT_EQ(head->get_header_value("ETag"), full->get_header_value("ETag")) << path;
    // A HEAD carrying the current ETag is answered 304, just as a GET would be.
    const auto again = client.Head(path, {{"If-None-Match", full->get_header_value("ETag")}});
    ASSERT_TRUE(again) << path;
    EXPECT_EQ(again->status, 304) << path;
  }
  const auto missing = client.Head("/feed/plan/9.xml");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

// "n" asks for up to a thousand entries; what is no count from 1 up is refused, never an empty feed
// or the whole store.
TEST_F(FeedServiceTest, TheEntryCountIsBoundedAndAnythingElseRefused) {
  // A recursive query inserts 1005 articles into plan 1, more than the maximum of 1000, so
  // clamping shows as exactly 1000 entries.
  ASSERT_TRUE(
      database.runStatement("with recursive c(x) as (select 1 union all select x+1 from c where x<1005) "
                            "insert into info(planname,planid,title,url,other,addtime,issoucang) "
                            "select 'p',1,'文章'||x,'http://e.org/'||x,'','12/30 8:00','0' from c"));
  startLoopback();
  struct Case {
    std::string n;
    int status;
    std::size_t entries;
  };
  // An empty n gives the default of 100; past 1000 it clamps; leading zeros are read as decimal;
  // zero, negatives, words, fractions and a NUL byte are all 400.
  for (const Case& c : std::vector<Case>{{"", 200, 100},
                                         {"1", 200, 1},
                                         {"1000", 200, 1000},
                                         {"1001", 200, 1000},
                                         {"99999999999999999999", 200, 1000},
                                         {"0007", 200, 7},
                                         {"0", 400, 0},
                                         {"0000000000000", 400, 0},
                                         {"-1", 400, 0},
                                         {"-99999999999", 400, 0},
                                         {"ten", 400, 0},
                                         {"2.5", 400, 0},
                                         {"%00", 400, 0}}) {
    for (const char* path : {"/feed/all.xml", "/feed/plan/1.json"}) {
      const auto res = get(std::string(path) + "?n=" + c.n);
      ASSERT_TRUE(res) << path << c.n;
      EXPECT_EQ(res->status, c.status) << path << "?n=" << c.n;
      if (c.status != 200) continue;
      std::size_t entries = 0;
      // JSON items are counted by their publication key and Atom entries by their opening tag, so
      // each item is counted once.
      const std::string mark = std::string(path).ends_with(".json") ? "\"date_published\"" : "<entry>";
      for (std::size_t at = res->body.find(mark); at != std::string::npos; at = res->body.find(mark, at + 1))
        ++entries;
      EXPECT_EQ(entries, c.entries) << path << "?n=" << c.n;
    }
  }
}

// A machine address other than loopback (this machine's own, else 127.0.0.2) stands for another
// host: alone on loopback the service is out of its reach; shared, it answers there only with the
// token.
TEST_F(FeedServiceTest, AnotherHostReadsOnlyWhenSharedAndOnlyWithTheToken) {
  addArticle({1, "p", "共享的文章", "http://e.org/1", "", "12/30 8:00", "0"});
  settings.token = newFeedToken();
  settings.shared = true;
  std::vector<std::string> hosts;
  for (const std::string& address : networkBaseAddresses(settings)) {
    const std::size_t start = std::string("http://").size();
    hosts.push_back(address.substr(start, address.find(':', start) - start));
  }
  if (hosts.empty()) hosts.push_back("127.0.0.2");

  // The token set above only served to build the addresses; startLoopback replaces it.
  settings.shared = false;
  startLoopback();
  for (const std::string& host : hosts) {
    httplib::Client other(host, settings.port);
    other.set_connection_timeout(2);
    EXPECT_FALSE(other.Get("/feed/all.xml")) << host;
  }
  // The service is stopped before starting again shared; the restart takes a new port and token,
  // so the prefix is built only after it.
  service.stop();

  settings.shared = true;
  startLoopback();
  const std::string prefix = "/s/" + settings.token;
  for (const std::string& host : hosts) {
    const std::string port = std::to_string(settings.port);
    for (const std::string& path : {std::string("/feed/all.xml"), std::string("/plans.opml"),
                                    "/s/" + newFeedToken() + "/feed/all.xml"}) {
      // The request goes to the service through each other host, without the token path or with a
      // wrong token.
      const auto refused = get(path, {}, host);
      ASSERT_TRUE(refused) << host << path;
      EXPECT_EQ(refused->status, 404) << host << path;
      // A refusal must not leak the article's title in its body.
      EXPECT_EQ(refused->body.find(gbkToUtf8("共享的文章")), std::string::npos);
    }
    const ReadFeed feed = testing::readFeed("http://" + host + ":" + port + prefix + "/feed/all.xml");
    EXPECT_EQ(feed.status, "200") << host;
    EXPECT_FALSE(feed.bozo) << feed.bozoWords;
    ASSERT_EQ(feed.entries.size(), 1u) << host;
    EXPECT_EQ(feed.entries[0].title, gbkToUtf8("共享的文章"));
    EXPECT_EQ(feed.entries[0].link, "http://e.org/1");

    const auto opml = get(prefix + "/plans.opml", {}, host);
    ASSERT_TRUE(opml) << host;
    testing::writeFileBytes(dir.file("shared.opml"), opml->body);
    const testing::ReadOpml plans = testing::readOpml(dir.file("shared.opml"));
    ASSERT_FALSE(plans.outlines.empty()) << opml->body;
    // Every outline's feed address uses the host the list was fetched through, with port and token
    // prefix, and each can be read.
    for (const auto& outline : plans.outlines) {
      EXPECT_EQ(outline.xmlUrl.rfind("http://" + host + ":" + port + prefix + "/feed/plan/", 0), 0u)
          << outline.xmlUrl;
      EXPECT_EQ(testing::readFeed(outline.xmlUrl).status, "200") << outline.xmlUrl;
    }
  }
}

TEST_F(FeedServiceTest, ATakenPortIsRefusedWithItsCause) {
  startLoopback();
  FeedService second(database);
  // A second service with the same settings cannot bind the port that the first holds, and its
  // failure status is what the refusal line is built from.
  const Status refused = second.start(settings, categories);
  ASSERT_FALSE(refused);
  EXPECT_EQ(feedServiceRefusedLine(settings, refused),
            "订阅服务未启动：端口 " + std::to_string(settings.port) + " 已被其他程序占用");
  // The start line gives the loopback all-articles feed address and the plan list address.
  EXPECT_EQ(feedServiceStartedLine(settings),
            "订阅服务已启动：" + base() + "/feed/all.xml（方案列表 " + base() + "/plans.opml）");
}

}  // namespace
}  // namespace zorvqi
