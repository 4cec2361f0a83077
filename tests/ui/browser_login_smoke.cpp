// A login made in the real browser box (ewe.dll on Qt WebEngine, offscreen) reaches the cookie
// jar, and a plan's fetch with the jar reads the page behind the login: a loopback forum whose
// login form sets a session cookie and whose list answers only to that cookie.
#include <httplib.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <chrono>
#include <memory>
#include <thread>

#include "base/program_dir.h"
#include "fetch/fetch_report.h"
#include "store/cookie_jar.h"
#include "store/database.h"
#include "support/store_files.h"
#include "text/charset.h"
#include "ui/browser/browser_cookie_feed.h"
#include "ui/browser/browser_environment.h"
#include "ui/browser/browser_view.h"

namespace {

// The session value the login hands out; /list only answers with the articles when the request's
// Cookie header contains "sid=" followed by it, and the test expects the jar to hold exactly this
// value.
constexpr const char* kSession = "s3cret";

// Keeps every status line, converted from GBK to UTF-8; the test expects none, so a failed jar
// write reported here fails it.
class RecordedStatus : public zorvqi::StatusLines {
 public:
  void appendStatus(const std::string& text) override { lines.push_back(zorvqi::gbkToUtf8(text)); }
  std::vector<std::string> lines;
};

// The forum: GET /login the form, POST /login the session cookie and a redirect to /list,
// /list the articles to the session and the form to everyone else.
class LoginSite {
 public:
  // Routes are registered before binding; bind_to_any_port picks a free loopback port, and the
  // constructor spins until the listener runs so the browser's first load cannot reach a closed
  // port.
  LoginSite() {
    server_.Get("/login", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(loginForm(), "text/html");
    });
    // A wrong password gets the form back with no cookie; pw=pass sets a host-only, HttpOnly
    // cookie lasting a day and redirects, so the browser carries the cookie into /list.
    server_.Post("/login", [](const httplib::Request& request, httplib::Response& response) {
      if (request.get_param_value("pw") != "pass") {
        response.set_content(loginForm(), "text/html");
        return;
      }
      response.set_header("Set-Cookie", std::string("sid=") + kSession + "; Path=/; Max-Age=86400; HttpOnly");
      response.set_redirect("/list");
    });
    // A substring search of the Cookie header, so other cookies sent beside sid do not matter.
    server_.Get("/list", [](const httplib::Request& request, httplib::Response& response) {
      const bool in =
          request.get_header_value("Cookie").find(std::string("sid=") + kSession) != std::string::npos;
      response.set_content(in ? "<html><title>list</title><ul><li>article one</li></ul></html>" : loginForm(),
                           "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop makes listen_after_bind return, so the join ends; destroying a joinable std::thread would
  // terminate the program.
  ~LoginSite() {
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  static std::string loginForm() {
    return "<html><title>login</title><form id=f method=post action=/login>"
           "<input name=user><input type=password name=pw><button>go</button></form></html>";
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace

class BrowserLoginSmoke : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dataDir_;
  zorvqi::Database database_;
  RecordedStatus status_;

 private slots:
  // The data directory is a fresh temporary one and the modules come from the build's bin
  // directory; zorv.db is created with the schema before the store opens it.
  void initTestCase() {
    QVERIFY(dataDir_.isValid());
    zorvqi::setProgramDirs(dataDir_.path().toStdString(), ZORVQI_BIN_DIR);
    const std::string db = dataDir_.path().toStdString() + "/zorv.db";
    zorvqi::testing::createSqliteFile(db, zorvqi::testing::shippedSchema());
    QVERIFY(database_.openStore(db));
  }

  void aLoginInTheBoxIsWhatThePlansFetchSends() {
    LoginSite site;
    QWidget host;
    host.resize(480, 360);
    host.show();
    zorvqi::ui::BrowserView view;
    QVERIFY(view.create(&host));
    const zorvqi::ui::BrowserCookieFeed feed(
        view, database_, [] { return std::vector<std::string>{"127.0.0.1"}; }, status_);
    auto* web = qobject_cast<QWebEngineView*>(view.viewWindow());
    QVERIFY(web);

    QSignalSpy finished(web, &QWebEngineView::loadFinished);
    view.loadUrl(site.url("/login"));
    QVERIFY(finished.wait(60000));
    QTRY_COMPARE_WITH_TIMEOUT(web->title(), QStringLiteral("login"), 20000);
    // The user types the password and submits the form.
    web->page()->runJavaScript(QStringLiteral(
        "document.querySelector('[name=user]').value='me';"
        "document.querySelector('[name=pw]').value='pass';document.getElementById('f').submit();"));
    // The title turns to "list" only once the POST succeeded and the redirect's request carried
    // the session cookie.
    QTRY_COMPARE_WITH_TIMEOUT(web->title(), QStringLiteral("list"), 60000);

    std::vector<zorvqi::JarCookie> jar;
    // Cookie reports arrive after the page load, so the assignment inside the retry condition
    // polls the jar for up to 20 seconds until it holds something.
    QTRY_VERIFY_WITH_TIMEOUT(!(jar = zorvqi::jarCookiesForHost(database_, "127.0.0.1")).empty(), 20000);
    QCOMPARE(jar.size(), std::size_t{1});
    QCOMPARE(jar[0].name, std::string("sid"));
    QCOMPARE(jar[0].value, std::string(kSession));
    QVERIFY(jar[0].httpOnly);
    // No Domain attribute was sent, so the cookie is host-only; Max-Age 86400 puts its expiry well
    // past an hour from now.
    QVERIFY(!jar[0].includeSubdomains);
    QVERIFY(jar[0].expiry > zorvqi::unixSecondsNow() + 3600);
    QVERIFY(status_.lines.empty());

    // The fetch runs outside the browser and is given only the jar's cookies, so finding the
    // article proves the jar alone carries the login.
    zorvqi::PageRequest request;
    request.url = site.url("/list");
    request.useCookieJar = true;
    request.jarCookies = jar;
    const zorvqi::FetchReport report = zorvqi::fetchPageWithReport(request);
    QVERIFY2(report.text.find("article one") != std::string::npos, report.text.c_str());
  }
};

int main(int argc, char** argv) {
  // Runs before the QApplication is constructed, which QTEST_MAIN would not allow, hence this
  // hand-written main.
  zorvqi::ui::prepareForBrowserLibrary();
  QApplication app(argc, argv);
  BrowserLoginSmoke test;
  return QTest::qExec(&test, argc, argv);
}

#include "browser_login_smoke.moc"
