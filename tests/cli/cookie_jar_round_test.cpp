// Headless rounds over a plan on the cookie jar, as a user runs them: a forum behind a login,
// its session imported from a cookies.txt, renewed by the site on every answer and kept fresh
// in the jar; the login lapsing, told once with the way to log in again; a new import reading
// again, its recovery told once.
#include <httplib.h>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "store/settings_file.h"
#include "support/cli_process.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::runCli;

// A forum whose list answers only the session it handed out last: each answer to it carries
// a new session (the one before is refused from then on), and a refused visitor is sent to
// the login page with the session cookie deleted. Every answer to the list holds one more
// article than the one before.
class ForumSite {
 public:
  // What the renewed session's Set-Cookie says about its expiry, and how the jar lists it.
  static constexpr const char* kRenewedExpiry = "Mon, 15 Jun 2099 12:00:00 GMT";
  static constexpr const char* kRenewedExpiryListed = "2099-06-15";

  ForumSite() {
    server_.Get("/list", [this](const httplib::Request& request, httplib::Response& response) {
      answerList(request, response);
    });
    server_.Get("/login.php", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><body><form method=post action=/login.php><input name=user>"
          "<input type=password name=pass><button>login</button></form></body></html>",
          "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ForumSite() {
    server_.stop();
    thread_.join();
  }
  ForumSite(const ForumSite&) = delete;
  ForumSite& operator=(const ForumSite&) = delete;

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // A login: from now on the list answers this session (and the ones it renews it to).
  void admit(const std::string& session) {
    const std::lock_guard lock(mutex_);
    session_ = session;
  }
  // The site forgets every session: the list sends each visitor to the login page.
  void forgetSessions() { admit(""); }

  // The sessions the list was sent, in order (empty when a visit sent none).
  std::vector<std::string> sessionsSent() const {
    const std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  static std::string sessionOf(const std::string& cookieHeader) {
    std::size_t at = 0;
    while (at < cookieHeader.size()) {
      const std::size_t end = std::min(cookieHeader.find(';', at), cookieHeader.size());
      std::string pair = cookieHeader.substr(at, end - at);
      pair.erase(0, pair.find_first_not_of(' '));
      if (pair.rfind("sid=", 0) == 0) return pair.substr(4);
      at = end + 1;
    }
    return {};
  }

  void answerList(const httplib::Request& request, httplib::Response& response) {
    const std::lock_guard lock(mutex_);
    const std::string sent = sessionOf(request.get_header_value("Cookie"));
    sent_.push_back(sent);
    if (session_.empty() || sent != session_) {
      response.set_header("Set-Cookie", "sid=; Path=/; Max-Age=0");
      response.set_redirect(url("/login.php"));
      return;
    }
    session_ = "s" + std::to_string(++renewals_);
    response.set_header("Set-Cookie",
                        "sid=" + session_ + "; Path=/; Expires=" + kRenewedExpiry + "; HttpOnly");
    ++articles_;
    std::string list = "<html><body><ul id=\"list\">";
    for (int id = articles_; id >= 1; --id)
      list += "<li><a href=\"/thread/" + std::to_string(id) + "\">thread " + std::to_string(id) + "</a></li>";
    response.set_content(list + "</ul></body></html>", "text/html; charset=gbk");
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::string session_;
  std::vector<std::string> sent_;
  int renewals_ = 0;
  int articles_ = 0;
};

// A cookies.txt as a browser extension exports it, holding one session for the loopback host.
std::string cookiesTxt(const std::string& session) {
  return "# Netscape HTTP Cookie File\n#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t4102444800\tsid\t" + session +
         "\n";
}

// GBK text as the program prints it (UTF-8).
std::string printed(const std::string& gbk) {
  return gbkToUtf8(gbk);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class CookieJarRound : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::createSqliteFile(
        dir.file("zorv.db"),
        testing::shippedSchema() +
            gbkToUtf8(
                "INSERT INTO rule (id, class, code, name, url, ua, buquan, regular, before, after, tindex, "
                "uindex, oindex, isdo, type) VALUES (1, 1, '1', '论坛', '" +
                site.url("/list") + "', '', '" + site.url("") +
                "[1]', '<li><a href=\"(.*?)\">(.*?)</a></li>', '<ul id=\"list\">', '</ul>', 2, 0, '', 1, "
                "5);"));
    ASSERT_TRUE(SettingsFile(dir.file("zorvqi.ini")).write(kConfigSection, "类别", "<论坛>"));
    // A fresh store has no options table yet: sql makes it.
    ASSERT_EQ(
        run({"sql"}, "insert into planoptions (planid, name, value) values (1, 'cookiejar', '1')").exitStatus,
        0);
  }
  testing::CliResult run(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return runCli(args, input);
  }
  void importSession(const std::string& session) {
    testing::writeFileBytes(dir.file("cookies.txt"), cookiesTxt(session));
    const auto imported = run({"cookies", "import", dir.file("cookies.txt")});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    site.admit(session);
  }
  std::string rounds(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += run({"round"}).out;
    return out;
  }
  int storedArticles() { return std::atoi(run({"sql"}, "select count(*) from info").out.c_str()); }

  ForumSite site;
  testing::TempDir dir;
};

TEST_F(CookieJarRound, TheImportedSessionKeepsReadingAsTheSiteRenewsItAndTheJarKeepsTheRenewal) {
  importSession("imported");
  const auto first = run({"round"});
  EXPECT_EQ(first.exitStatus, 0) << first.out << first.err;
  EXPECT_EQ(storedArticles(), 1);

  // The imported session was refused from the first renewal on: nine more rounds read only
  // because each sends the session the answer before left in the jar.
  const std::string more = rounds(9);
  EXPECT_EQ(occurrences(more, printed("有新文章：真")), 9u) << more;
  EXPECT_EQ(storedArticles(), 10);
  const std::vector<std::string> sent = site.sessionsSent();
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_EQ(sent[0], "imported");
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i], "s" + std::to_string(i)) << i;

  const auto listed = run({"cookies", "list", "127.0.0.1"});
  EXPECT_EQ(listed.exitStatus, 0) << listed.err;
  EXPECT_EQ(listed.out.rfind(std::string("127.0.0.1\t/\tsid\t") + ForumSite::kRenewedExpiryListed, 0), 0u)
      << listed.out;
  EXPECT_EQ(occurrences(listed.out, "\n"), 1u) << listed.out;
  EXPECT_EQ(listed.out.find("imported"), std::string::npos);
}

TEST_F(CookieJarRound, ALapsedLoginIsToldOnceWithTheWayBackAndANewImportRecoversOnce) {
  importSession("imported");
  ASSERT_EQ(run({"round"}).exitStatus, 0);
  site.forgetSessions();

  const std::string line = printed("方案1（论坛）登录可能已过期，请右击方案选择“在浏览器中登录”");
  const std::string firstTwo = rounds(2);
  EXPECT_EQ(firstTwo.find(printed("方案1（论坛）登录")), std::string::npos) << firstTwo;
  const auto third = run({"round"});
  EXPECT_EQ(third.exitStatus, 1) << third.out;
  EXPECT_EQ(occurrences(third.out, line), 1u) << third.out;
  EXPECT_EQ(third.out.find(printed("连续3轮失败")), std::string::npos) << third.out;
  const auto fourth = run({"round"});
  EXPECT_EQ(fourth.out.find(line), std::string::npos) << fourth.out;

  const auto health = run({"plans", "--health"});
  EXPECT_NE(health.out.find("\tlogin\t4\t"), std::string::npos) << health.out;
  // The site deleted the session it no longer knows: the jar holds none for it.
  EXPECT_EQ(run({"cookies", "list", "127.0.0.1"}).out, "");

  importSession("again");
  const auto recovered = run({"round"});
  EXPECT_EQ(recovered.exitStatus, 0) << recovered.out << recovered.err;
  EXPECT_EQ(occurrences(recovered.out, printed("方案1（论坛）已恢复")), 1u) << recovered.out;
  EXPECT_NE(recovered.out.find(printed("有新文章：真")), std::string::npos) << recovered.out;
  const auto after = run({"round"});
  EXPECT_EQ(after.exitStatus, 0) << after.out;
  EXPECT_EQ(after.out.find(printed("已恢复")), std::string::npos) << after.out;
  EXPECT_EQ(site.sessionsSent().back(), "s2");
}

}  // namespace
}  // namespace zorvqi
