// Pages built by script, read through the real zorvqi-render from loopback servers: a list
// that a script fills from a JSON request after the load, a page that never goes quiet, and
// one whose script hangs the renderer.
#include "fetch/render_page.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "base/program_dir.h"
#include "fetch/fetch_report.h"
#include "support/cli_process.h"
#include "support/page_server.h"
#include "support/time_scale.h"
#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

using std::chrono::milliseconds;
using testing::PageServer;
using testing::utf8;

// A list page as news columns make them now: empty in the HTML, filled by a script from a
// JSON request a moment after the load, which also leaves a cookie of its own.
const std::string kScriptedList = utf8(
    u8R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>列表</title></head>
<body><ul id="list"></ul>
<script>
setTimeout(function () {
  fetch('/articles.json').then(function (r) { return r.json(); }).then(function (items) {
    var list = document.getElementById('list');
    items.forEach(function (item) {
      var li = document.createElement('li');
      var a = document.createElement('a');
      a.href = item.url;
      a.textContent = item.title;
      li.appendChild(a);
      list.appendChild(li);
    });
    document.cookie = 'seen=1; max-age=3600; path=/';
  });
}, 300);
</script></body></html>)");

const std::string kArticles =
    utf8(u8R"([{"title":"第一篇文章","url":"/a/1"},{"title":"第二篇文章","url":"/a/2"}])");

// A page that asks for something new every 200 ms for as long as it is open.
const std::string kNeverQuiet = R"(<html><body><p id="start">ticking</p><ol id="ticks"></ol>
<script>
setInterval(function () {
  fetch('/tick.json?' + Date.now()).then(function (r) { return r.text(); }).then(function () {
    var li = document.createElement('li');
    li.textContent = 'tick';
    document.getElementById('ticks').appendChild(li);
  });
}, 200);
</script></body></html>)";

// A script that never gives the renderer back.
const std::string kHangsTheRenderer =
    "<html><body><p>before</p><script>while (true) {}</script></body></html>";

JarCookie jarCookie(const std::string& name, const std::string& value) {
  JarCookie cookie;
  cookie.host = "127.0.0.1";
  cookie.name = name;
  cookie.value = value;
  cookie.expiry = 4102444800;
  return cookie;
}

PageRequest requestFor(const std::string& url) {
  PageRequest request;
  request.url = url;
  return request;
}

const testing::ServedRequest* requestOf(const std::vector<testing::ServedRequest>& requests,
                                        const std::string& path) {
  const auto found =
      std::find_if(requests.begin(), requests.end(),
                   [&](const testing::ServedRequest& request) { return request.path == path; });
  return found == requests.end() ? nullptr : &*found;
}

bool holdsCookie(const std::vector<JarCookie>& cookies, const std::string& name) {
  return std::any_of(cookies.begin(), cookies.end(),
                     [&](const JarCookie& cookie) { return cookie.name == name; });
}

milliseconds elapsedSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

// The renderer is found in the module directory, here the build's program directory.
class RenderedPage : public ::testing::Test {
 protected:
  void SetUp() override { setProgramDir(ZORVQI_BIN_DIR); }
};

TEST_F(RenderedPage, ReadsTheArticlesAScriptAddsAfterTheLoadWithThePlansHeadersAndCookies) {
  PageServer server;
  server.serve("/list", kScriptedList, "text/html; charset=utf-8");
  server.serve("/articles.json", kArticles, "application/json");
  PageRequest request = requestFor(server.url("/list"));
  request.headerText = "X-Plan: yes";
  request.cookie = "sid=abc";
  request.useCookieJar = true;
  request.jarCookies = {jarCookie("jarred", "1")};

  const FetchReport rendered = renderPageWithReport(request);
  EXPECT_EQ(rendered.problem, FetchProblem::None) << rendered.cause;
  EXPECT_NE(rendered.text.find("第一篇文章"), std::string::npos) << rendered.text;
  EXPECT_NE(rendered.text.find("第二篇文章"), std::string::npos) << rendered.text;
  EXPECT_EQ(rendered.finalAddress, server.url("/list"));

  const auto requests = server.requests();
  const testing::ServedRequest* json = requestOf(requests, "/articles.json");
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(json->header("X-Plan"), "yes");
  EXPECT_NE(json->header("Cookie").find("sid=abc"), std::string::npos) << json->header("Cookie");
  EXPECT_NE(json->header("Cookie").find("jarred=1"), std::string::npos) << json->header("Cookie");

  // The cookie the page left goes back to the jar with the jar's own; the plan's own does not.
  EXPECT_TRUE(holdsCookie(rendered.jarCookiesAfter, "seen"));
  EXPECT_TRUE(holdsCookie(rendered.jarCookiesAfter, "jarred"));
  EXPECT_FALSE(holdsCookie(rendered.jarCookiesAfter, "sid"));

  // Fetched as it comes from the server, the list is empty.
  const FetchReport fetched = fetchPageWithReport(requestFor(server.url("/list")));
  EXPECT_EQ(fetched.text.find("第一篇文章"), std::string::npos);
}

TEST_F(RenderedPage, AnErrorPageIsReadAndAnUnreachableHostIsTold) {
  PageServer server;
  const FetchReport missing = renderPageWithReport(requestFor(server.url("/nowhere")));
  EXPECT_EQ(missing.problem, FetchProblem::HttpError);
  EXPECT_EQ(missing.cause, "HTTP 404");
  EXPECT_NE(missing.text.find("missing"), std::string::npos);

  const std::string closedPort = [] {
    const PageServer gone;
    return gone.url("/list");
  }();
  const FetchReport refused = renderPageWithReport(requestFor(closedPort));
  EXPECT_EQ(refused.problem, FetchProblem::Unreachable);
  EXPECT_EQ(refused.cause.rfind("渲染失败：无法打开 ", 0), 0u) << refused.cause;
  EXPECT_FALSE(isRenderTimeout(refused));
}

// A page that never stops asking is taken as it stands once the settle limit has passed.
TEST_F(RenderedPage, APageThatNeverGoesQuietIsTakenAtFifteenSeconds) {
  PageServer server;
  server.serve("/ticking", kNeverQuiet);
  server.serve("/tick.json", "{}", "application/json");
  const auto start = std::chrono::steady_clock::now();
  const FetchReport rendered = renderPageWithReport(requestFor(server.url("/ticking")));
  const milliseconds took = elapsedSince(start);
  EXPECT_EQ(rendered.problem, FetchProblem::None) << rendered.cause;
  EXPECT_NE(rendered.text.find("ticking"), std::string::npos);
  EXPECT_NE(rendered.text.find("<li>tick</li>"), std::string::npos);
  EXPECT_GE(took, milliseconds(15000));
  EXPECT_LT(took, milliseconds(30000 * testing::kTimeScale));
}

// A renderer whose page never gives it back is killed at 30 s, and the next render goes on.
TEST_F(RenderedPage, ARendererHungByItsPageIsKilledAtThirtySecondsAndTheNextRenderGoesOn) {
  PageServer server;
  server.serve("/hang", kHangsTheRenderer);
  server.serve("/list", kScriptedList, "text/html; charset=utf-8");
  server.serve("/articles.json", kArticles, "application/json");
  const auto start = std::chrono::steady_clock::now();
  const FetchReport hung = renderPageWithReport(requestFor(server.url("/hang")));
  const milliseconds took = elapsedSince(start);
  EXPECT_TRUE(isRenderTimeout(hung)) << hung.cause;
  EXPECT_TRUE(hung.text.empty());
  EXPECT_GE(took, milliseconds(30000));
  EXPECT_LT(took, milliseconds(35000 * testing::kTimeScale));

  const FetchReport next = renderPageWithReport(requestFor(server.url("/list")));
  EXPECT_EQ(next.problem, FetchProblem::None) << next.cause;
  EXPECT_NE(next.text.find("第一篇文章"), std::string::npos);
}

// Run by root, the renderer turns the engine's sandbox off; run by anyone else, it keeps it.
TEST_F(RenderedPage, RendersForAUserWithTheSandboxOn) {
  constexpr const char* kSetpriv = "/usr/bin/setpriv";
  if (::geteuid() != 0 || ::access(kSetpriv, X_OK) != 0)
    GTEST_SKIP() << "needs root and setpriv to become a user";
  const std::string renderer = std::string(ZORVQI_BIN_DIR) + "/zorvqi-render";
  const std::vector<std::string> asUser{"--reuid=65534", "--regid=65534", "--clear-groups"};
  std::vector<std::string> reach = asUser;
  reach.insert(reach.end(), {"/usr/bin/test", "-x", renderer});
  if (testing::runProgram(kSetpriv, reach).exitStatus != 0)
    GTEST_SKIP() << "the build directory is closed to other users (a checkout in a private directory)";
  PageServer server;
  server.serve("/list", kScriptedList, "text/html; charset=utf-8");
  server.serve("/articles.json", kArticles, "application/json");
  const auto result = testing::runProgram(
      kSetpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/env", "-u",
                 "QTWEBENGINE_DISABLE_SANDBOX", "HOME=/tmp", renderer, server.url("/list")});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find(utf8(u8"第一篇文章")), std::string::npos) << result.out;
}

}  // namespace
}  // namespace zorvqi
