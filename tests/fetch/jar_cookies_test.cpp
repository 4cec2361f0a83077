// The cookie jar through a fetch, against a loopback forum: a login sets a session cookie,
// the list page needs it and renews it with every answer. The jar, a real zorv.db, is read
// before and written back after each fetch, as the monitor does between runs.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fetch/fetch_report.h"
#include "store/cookie_jar.h"
#include "store/database.h"
#include "support/raw_http_recorder.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kList = "<ul id=\"list\"><li>a</li></ul>";
constexpr const char* kLoginForm = "<form><input type=\"password\" name=pw></form>";
// Each session lives two seconds (whole seconds, as cookies count them); the server allows a
// little more for a slow machine.
constexpr auto kSessionLife = std::chrono::milliseconds(2500);

// A forum whose sessions last two seconds, each answer of the list giving a new one; only the
// newest session, still alive, reads the list. Records each request's Cookie headers.
class Forum {
 public:
  Forum() {
    server_.Post("/login", [this](const httplib::Request&, httplib::Response& response) {
      response.set_header("Set-Cookie", issueSession());
      response.set_content("welcome", "text/html");
    });
    server_.Get("/list", [this](const httplib::Request& request, httplib::Response& response) {
      const bool loggedIn = holdsLiveSession(request);
      if (loggedIn) response.set_header("Set-Cookie", issueSession());
      response.set_content(loggedIn ? kList : kLoginForm, "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Forum() {
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<std::string> cookieHeaders() const {
    std::lock_guard lock(mutex_);
    return lastCookieHeaders_;
  }
  std::string newestSession() const {
    std::lock_guard lock(mutex_);
    return "sid=s" + std::to_string(sessions_);
  }

 private:
  std::string issueSession() {
    std::lock_guard lock(mutex_);
    ++sessions_;
    issuedAt_ = Clock::now();
    return "sid=s" + std::to_string(sessions_) + "; Max-Age=2; Path=/; HttpOnly";
  }
  bool holdsLiveSession(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    lastCookieHeaders_.clear();
    for (auto [at, end] = request.headers.equal_range("Cookie"); at != end; ++at)
      lastCookieHeaders_.push_back(at->second);
    const std::string wanted = "sid=s" + std::to_string(sessions_);
    return lastCookieHeaders_.size() == 1 && lastCookieHeaders_[0].find(wanted) != std::string::npos &&
           Clock::now() - issuedAt_ < kSessionLife;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  int sessions_ = 0;
  Clock::time_point issuedAt_;
  std::vector<std::string> lastCookieHeaders_;
};

class JarCookiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    ASSERT_TRUE(db.openStore(dir.file("zorv.db")));
  }

  // One run: the jar's cookies for the host out, what the engine held after back in.
  FetchReport run(PageRequest request) {
    request.useCookieJar = true;
    request.jarCookies = jarCookiesForHost(db, "127.0.0.1");
    FetchReport report = fetchPageWithReport(request);
    EXPECT_TRUE(writeBackJarCookies(db, request.jarCookies, report.jarCookiesAfter));
    return report;
  }

  testing::TempDir dir;
  Database db;
};

// The login's cookie reaches the list; every renewal is what the next run sends, so the plan
// keeps reading long after the first session expired; the plan's own cookie goes in the same
// Cookie line and never into the jar.
TEST_F(JarCookiesTest, ARenewedSessionKeepsReadingRunAfterRun) {
  Forum forum;
  PageRequest login;
  login.url = forum.url("/login");
  login.postSwitch = 1;
  login.postData = "user=a&pw=b";
  run(login);
  ASSERT_EQ(listJarCookies(db, "").size(), 1u);
  const std::string firstSession = forum.newestSession();

  PageRequest list;
  list.url = forum.url("/list");
  list.cookie = "pref=1";
  list.startMarker = "<ul id=\"list\">";
  const auto start = Clock::now();
  for (int runs = 1; runs <= 10; ++runs) {
    const std::string expected = forum.newestSession();
    const FetchReport report = run(list);
    ASSERT_EQ(report.text, kList) << "run " << runs;
    EXPECT_EQ(report.stack, "WinHTTP") << "run " << runs;
    ASSERT_EQ(forum.cookieHeaders().size(), 1u) << "one Cookie line, run " << runs;
    EXPECT_NE(forum.cookieHeaders()[0].find(expected), std::string::npos) << forum.cookieHeaders()[0];
    EXPECT_NE(forum.cookieHeaders()[0].find("pref=1"), std::string::npos) << forum.cookieHeaders()[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  EXPECT_GT(Clock::now() - start, kSessionLife) << "the first session has long expired";

  const std::vector<JarCookie> jar = listJarCookies(db, "");
  ASSERT_EQ(jar.size(), 1u) << "the plan's own cookie stays out of the jar";
  EXPECT_EQ("sid=" + jar[0].value, forum.newestSession());
  EXPECT_TRUE(jar[0].httpOnly);
  EXPECT_GT(jar[0].expiry, 0);

  // The first session on its own is refused: the reading above was the renewals' doing.
  PageRequest stale = list;
  stale.cookie = firstSession;
  EXPECT_EQ(fetchPageWithReport(stale).text, "");
}

// Without the jar switched on nothing of the jar goes out and nothing comes back.
TEST_F(JarCookiesTest, APlanWithoutTheJarSendsNoneOfIt) {
  testing::RawHttpRecorder server(testing::okResponse("<li>a</li>", "Set-Cookie: sid=new; Path=/\r\n"));
  PageRequest request;
  request.url = server.url("/list");
  request.jarCookies = {JarCookie{.host = "127.0.0.1", .name = "sid", .value = "old"}};
  const FetchReport report = fetchPageWithReport(request);
  EXPECT_TRUE(report.jarCookiesAfter.empty());
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].find("sid=old"), std::string::npos);
}

// A cookie the site deletes leaves the jar; an expired one in the jar is never sent; on the
// second stack (an address without a scheme) the jar works the same way.
TEST_F(JarCookiesTest, CookiesTheSiteDeletesLeaveTheJarOnEitherStack) {
  for (const bool withScheme : {true, false}) {
    const std::int64_t now = unixSecondsNow();
    ASSERT_TRUE(saveJarCookies(
        db, {JarCookie{.host = "127.0.0.1", .name = "theme", .value = "dark"},
             JarCookie{.host = "127.0.0.1", .expiry = now + 3600, .name = "sid", .value = "s"}}));
    ASSERT_TRUE(db.runStatement("INSERT INTO cookiejar VALUES ('127.0.0.1', '/', 'stale', 'x', 5, 0, 0, 0)"));
    testing::RawHttpRecorder server(testing::okResponse(
        "<li>a</li>", "Set-Cookie: theme=; Max-Age=0; Path=/\r\nSet-Cookie: lang=zh; Path=/\r\n"));
    PageRequest request;
    request.url =
        withScheme ? server.url("/list") : server.url("/list").substr(std::string("http://").size());
    const FetchReport report = run(request);
    EXPECT_EQ(report.stack, withScheme ? "WinHTTP" : "WinINet");
    ASSERT_EQ(server.requests().size(), 1u);
    const std::vector<std::string> lines = testing::headerLines(server.requests()[0]);
    std::vector<std::string> cookieLines;
    for (const std::string& line : lines)
      if (line.rfind("Cookie:", 0) == 0) cookieLines.push_back(line);
    ASSERT_EQ(cookieLines.size(), 1u);
    EXPECT_NE(cookieLines[0].find("theme=dark"), std::string::npos) << cookieLines[0];
    EXPECT_NE(cookieLines[0].find("sid=s"), std::string::npos) << cookieLines[0];
    EXPECT_EQ(cookieLines[0].find("stale"), std::string::npos) << cookieLines[0];
    std::string names;
    for (const JarCookie& cookie : listJarCookies(db, "")) names += cookie.name + ",";
    EXPECT_EQ(names, "lang,sid,") << (withScheme ? "WinHTTP" : "WinINet");
    ASSERT_TRUE(db.runStatement("DELETE FROM cookiejar"));
  }
}

}  // namespace
}  // namespace zorvqi
