// The cookie jar fed from the browser box's cookie store, through the stand-in ewe.dll that
// plays the store's changes, on a real zorv.db: which cookies reach the jar, removals and
// renewals, a login made before its plan took the jar, a failed write, the hosts of the jar plans.
#include <QtTest>

#include "main_window_fixture.h"
#include "store/cookie_jar.h"
#include "ui/browser/browser_cookie_feed.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::JarCookie;
using zorvqi::testing::MainWindowFixture;

namespace {

constexpr std::int64_t kNextYear = 4102444800;  // 2100-01-01

// A change as the store reports it: the domain with its leading dot when shared.
struct StoreCookie {
  std::string domain;
  std::string name;
  std::string value;
  std::int64_t expiry = kNextYear;

  wkeCookie told() const { return {domain.c_str(), "/", name.c_str(), value.c_str(), expiry, 0, 1}; }
};

// "name=value" of every cookie in the jar, by host, path and name.
QStringList jarContents(zorvqi::Database& database) {
  QStringList contents;
  for (const JarCookie& cookie : zorvqi::listJarCookies(database, ""))
    contents << QString::fromStdString(cookie.host + " " + cookie.name + "=" + cookie.value);
  return contents;
}

std::shared_ptr<zorvqi::Plan> planAt(int id, const std::string& url, bool cookieJar) {
  auto plan = std::make_shared<zorvqi::Plan>();
  plan->id = id;
  plan->url = url;
  plan->options.cookieJar = cookieJar;
  return plan;
}

}  // namespace

class BrowserCookieFeedTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<MainWindowFixture> f_;
  std::vector<std::string> hosts_;
  std::unique_ptr<zorvqi::ui::BrowserCookieFeed> feed_;

  void open(std::vector<std::string> hosts) {
    f_ = std::make_unique<MainWindowFixture>("");
    hosts_ = std::move(hosts);
    feed_ = std::make_unique<zorvqi::ui::BrowserCookieFeed>(
        f_->browser, f_->database, [this] { return hosts_; }, f_->window);
  }
  void change(const StoreCookie& cookie, bool removed = false) {
    f_->journal->changeCookie(cookie.told(), removed);
  }
  QStringList jar() { return jarContents(f_->database); }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void cleanup() {
    feed_.reset();
    f_.reset();
  }

  void onlyTheCookiesThatReachAJarHostAreKept() {
    open({"bbs.example.com", "127.0.0.1"});
    QCOMPARE(f_->journal->lines(), std::vector<std::string>{"wkeWatchCookies SET"});
    const StoreCookie cookies[] = {
        {"bbs.example.com", "own", "1"},        // the host's own
        {".example.com", "shared", "2"},        // shared with the parent's subdomains
        {"127.0.0.1", "ip", "3"},               // a plan on an address
        {"example.com", "parentOnly", "4"},     // the parent's own: never sent to bbs
        {".ample.com", "notALabel", "5"},       // "ample.com" only ends the name, no label of it
        {"sub.bbs.example.com", "child", "6"},  // a subdomain's own
        {"other.org", "stranger", "7"},
    };
    for (const StoreCookie& cookie : cookies) change(cookie);
    QCOMPARE(jar(), (QStringList{"127.0.0.1 ip=3", "bbs.example.com own=1", "example.com shared=2"}));
    const std::vector<JarCookie> shared = zorvqi::jarCookiesForHost(f_->database, "bbs.example.com");
    QCOMPARE(shared.size(), std::size_t{2});
    feed_.reset();
    QCOMPARE(f_->journal->lines().back(), std::string("wkeWatchCookies NONE"));
  }

  void aRenewedCookieReplacesItsPredecessorAndARemovedOneLeaves() {
    open({"bbs.example.com"});
    change({"bbs.example.com", "sid", "old"});
    // The store removes a replaced cookie before it adds its successor.
    change({"bbs.example.com", "sid", "old"}, true);
    change({"bbs.example.com", "sid", "new"});
    QCOMPARE(jar(), QStringList{"bbs.example.com sid=new"});
    change({"bbs.example.com", "sid", "new"}, true);
    QCOMPARE(jar(), QStringList{});
  }

  void aLoginMadeBeforeThePlanTookTheJarCountsOnceItDoes() {
    open({});
    change({"bbs.example.com", "sid", "1"});
    change({"bbs.example.com", "gone", "2"});
    change({"bbs.example.com", "gone", "2"}, true);
    change({"other.org", "stranger", "3"});
    QCOMPARE(jar(), QStringList{});
    hosts_ = {"bbs.example.com"};
    feed_->jarHostsChanged();
    QCOMPARE(jar(), QStringList{"bbs.example.com sid=1"});
  }

  void aFailedWriteIsSaidOnceUntilAWriteSucceeds() {
    open({"bbs.example.com"});
    f_->database.closeStore();
    change({"bbs.example.com", "a", "1"});
    change({"bbs.example.com", "b", "2"});
    QCOMPARE(f_->status().count(QStringLiteral("浏览器登录的Cookie未能存入：")), 1);
    QVERIFY(f_->database.openStore(f_->file("zorv.db")));
    change({"bbs.example.com", "c", "3"});
    QCOMPARE(jar(), QStringList{"bbs.example.com c=3"});
    f_->database.closeStore();
    change({"bbs.example.com", "d", "4"});
    QCOMPARE(f_->status().count(QStringLiteral("浏览器登录的Cookie未能存入：")), 2);
  }

  void theJarHostsAreThoseOfThePlansOnTheJar() {
    zorvqi::PlanTable table(9);
    table.put(planAt(1, "http://BBS.Example.com:8080/list.php?x=1", true));
    table.put(planAt(2, "https://bbs.example.com/other", true));  // the same host once
    table.put(planAt(3, "http://news.example.com/", false));      // not on the jar
    table.put(planAt(4, "http://127.0.0.1:9/list", true));
    table.put(planAt(9, "", true));  // no host to speak of
    QCOMPARE(zorvqi::ui::jarPlanHosts(table), (std::vector<std::string>{"bbs.example.com", "127.0.0.1"}));
  }
};

QTEST_MAIN(BrowserCookieFeedTest)
#include "browser_cookie_feed_test.moc"
