// Reading a page through the renderer program, with small shell scripts standing in for
// zorvqi-render: what it is given, how its answer becomes the page, and how a renderer that
// hangs, fails or is abandoned is ended. The real renderer is tested in tests/render.
#include "fetch/render_page.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/cancel_flag.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

using std::chrono::milliseconds;
using testing::readFileBytes;
using testing::TempDir;

// A stand-in renderer: a shell script in a temporary directory.
class StandIn {
 public:
  // Writes the body as a /bin/sh script named renderer in its own temporary directory, executable
  // by the owner only; the scripts use $0 to put side files (.args, .input, .child, .busy) beside
  // it.
  explicit StandIn(const std::string& body) {
    testing::writeFileBytes(path(), "#!/bin/sh\n" + body + "\n");
    ::chmod(path().c_str(), 0700);
  }
  std::string path() const { return dir_.file("renderer"); }
  std::string file(const std::string& name) const { return dir_.file(name); }
  // Only the program is set, so every other limit keeps its default; the defaults show up in the
  // argument list checked below.
  RenderLimits limits() const {
    RenderLimits limits;
    limits.program = path();
    return limits;
  }

 private:
  TempDir dir_;
};

PageRequest requestFor(const std::string& url) {
  PageRequest request;
  request.url = url;
  return request;
}

// A jar cookie with a fixed nonzero expiry, which reappears as the expiry field of the jar line
// the renderer receives.
JarCookie jarCookie(const std::string& host, const std::string& name, const std::string& value) {
  JarCookie cookie;
  cookie.host = host;
  cookie.name = name;
  cookie.value = value;
  cookie.expiry = 4102444800;
  return cookie;
}

milliseconds elapsedSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
}

// Whether the process is gone or dead within a second (a zombie waits for whoever adopted it).
bool endedSoon(pid_t pid) {
  // Polls /proc/<pid>/stat up to 100 times, 10 ms apart. The state letter follows the last ") "
  // because the command name in parentheses may contain one itself. An empty read means the
  // process is gone, and state Z means it has died.
  for (int i = 0; i < 100; ++i) {
    const std::string stat = readFileBytes("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t state = stat.rfind(") ");
    if (stat.empty() || (state != std::string::npos && stat.compare(state + 2, 1, "Z") == 0)) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

// The address is percent-encoded as UTF-8 into the last argument, after the default options. On
// standard input each header becomes a "header" line with a space after its colon. A Cookie header
// in the header text and the cookie field, its prefix stripped, each become a "cookie" line. A
// line break in the post data is escaped as \n, and each trusted host gets a "trust" line. Jar
// cookies go out only once useCookieJar is set, as one tab-separated "jar" line.
TEST(RenderPage, GivesTheRendererTheRequestOnItsInputAndTheAddressAsItsArgument) {
  StandIn renderer("echo \"$@\" > \"$0.args\"; cat > \"$0.input\"; echo '<p>ok</p>'");
  PageRequest request = requestFor("http://127.0.0.1:1/列表 页?q=1");
  request.headerText = "Referer: http://a/\r\nX-Plan:中\r\nCookie: h=1";
  request.cookie = "Cookie: s=1; t=2";
  request.postSwitch = 1;
  request.postData = "a=1\nb=2";
  request.trustedHosts = {"127.0.0.1"};
  request.jarCookies = {jarCookie("example.org", "jar", "v")};

  FetchReport withoutJar = renderPageWithReport(request, renderer.limits());
  EXPECT_EQ(withoutJar.problem, FetchProblem::None) << withoutJar.cause;
  EXPECT_EQ(
      readFileBytes(renderer.path() + ".args"),
      "--quiet 1000 --settle 15000 --report-fd 3 http://127.0.0.1:1/%E5%88%97%E8%A1%A8%20%E9%A1%B5?q=1\n");
  EXPECT_EQ(readFileBytes(renderer.path() + ".input"),
            "header Referer: http://a/\n"
            "header X-Plan: 中\n"
            "cookie h=1\n"
            "cookie s=1; t=2\n"
            "post a=1\\nb=2\n"
            "trust 127.0.0.1\n");

  request.useCookieJar = true;
  renderPageWithReport(request, renderer.limits());
  EXPECT_NE(readFileBytes(renderer.path() + ".input")
                .find("jar example.org\tFALSE\t/\tFALSE\t4102444800\tjar\tv\n"),
            std::string::npos);
}

// Standard output carries the HTML and descriptor 3 the report: a final address, a status and jar
// lines. The text is the normalised HTML, with its line breaks and indentation collapsed, and the
// stack is named zorvqi-render. Jar cookies come back only while useCookieJar is on.
TEST(RenderPage, TakesTheHtmlAsAnyUtf8PageAndReadsTheReport) {
  StandIn renderer("printf '" + testing::utf8(u8"<ul>\\n  <li>新文章</li>\\n</ul>") +
                   "'\n"
                   "printf 'final http://127.0.0.1/after\\nstatus 200\\n"
                   "jar 127.0.0.1\\tFALSE\\t/\\tFALSE\\t0\\tsid\\tnew\\n' >&3");
  PageRequest request = requestFor("http://127.0.0.1/list");
  request.useCookieJar = true;
  const FetchReport report = renderPageWithReport(request, renderer.limits());
  EXPECT_EQ(report.problem, FetchProblem::None) << report.cause;
  EXPECT_EQ(report.stack, "zorvqi-render");
  EXPECT_EQ(report.text, "<ul> <li>新文章</li></ul>");
  EXPECT_EQ(report.finalAddress, "http://127.0.0.1/after");
  ASSERT_EQ(report.jarCookiesAfter.size(), 1u);
  EXPECT_EQ(report.jarCookiesAfter[0].name, "sid");
  EXPECT_EQ(report.jarCookiesAfter[0].value, "new");

  request.useCookieJar = false;
  EXPECT_TRUE(renderPageWithReport(request, renderer.limits()).jarCookiesAfter.empty());
}

// The rendered page is judged by the report's status and by the printed page itself: a 404 gives
// HttpError even though a page was printed, a missing start marker gives NoStartMarker, and
// nothing printed gives EmptyPage, each with its own cause text.
TEST(RenderPage, JudgesTheRenderedPageAsAFetchedOne) {
  struct Case {
    const char* name;
    std::string printed;
    std::string report;
    std::string startMarker;
    FetchProblem problem;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"an HTTP error page is still read", "<p>gone</p>", "status 404", "", FetchProblem::HttpError,
       "HTTP 404"},
      {"no start marker", "<p>list</p>", "", "<ul", FetchProblem::NoStartMarker, "页面中没有开始标记"},
      {"nothing printed", "", "", "", FetchProblem::EmptyPage, "页面为空"},
  };
  for (const Case& each : cases) {
    // printf '%s' prints the page without a trailing newline, and the report line goes to
    // descriptor 3; each value is pasted inside single quotes, so no value may contain one.
    StandIn renderer("printf '%s' '" + each.printed + "'; printf '%s\\n' '" + each.report + "' >&3");
    PageRequest request = requestFor("http://127.0.0.1/list");
    request.startMarker = each.startMarker;
    const FetchReport report = renderPageWithReport(request, renderer.limits());
    EXPECT_EQ(report.problem, each.problem) << each.name;
    EXPECT_EQ(report.cause, each.cause) << each.name;
  }
}

// A nonzero exit makes the last line of standard error the cause, after a prefix, while earlier
// lines such as the engine log are dropped; the problem is Unreachable and not a time-out.
TEST(RenderPage, ARendererThatFailsGivesItsLastWordsAsTheCause) {
  // The renderer writes UTF-8.
  StandIn renderer("echo 'engine: some log line' >&2; echo '" +
                   testing::utf8(u8"无法打开 http://x/：ERR_CONNECTION_REFUSED（-102）") + "' >&2; exit 1");
  const FetchReport report = renderPageWithReport(requestFor("http://x/"), renderer.limits());
  EXPECT_EQ(report.problem, FetchProblem::Unreachable);
  EXPECT_EQ(report.cause, "渲染失败：无法打开 http://x/：ERR_CONNECTION_REFUSED（-102）");
  EXPECT_FALSE(isRenderTimeout(report));
}

// A program path that does not exist gives Unreachable, with a cause that starts with the
// failed-launch text.
TEST(RenderPage, AMissingRendererIsToldWithWhereItWasLookedFor) {
  RenderLimits limits;
  limits.program = "/nonexistent/zorvqi-render";
  const FetchReport report = renderPageWithReport(requestFor("http://x/"), limits);
  EXPECT_EQ(report.problem, FetchProblem::Unreachable);
  EXPECT_EQ(report.cause.rfind("无法启动 zorvqi-render：", 0), 0u) << report.cause;
}

// The renderer and what it started are killed at the limit, and the caller learns it was a time-out.
TEST(RenderPage, ARendererPastItsLimitIsKilledWithEverythingItStarted) {
  // The script starts a background sleep, writes its pid to renderer.child and waits on it, so
  // killing only the script would leave the sleep running; endedSoon checks that the sleep went
  // too.
  StandIn renderer("sleep 600 & echo $! > \"$0.child\"; wait");
  RenderLimits limits = renderer.limits();
  limits.killAfter = milliseconds(500);
  const auto start = std::chrono::steady_clock::now();
  const FetchReport report = renderPageWithReport(requestFor("http://x/"), limits);
  const milliseconds took = elapsedSince(start);
  // The kill comes no sooner than the 500 ms limit and well under two seconds, scaled for slow
  // machines. The cause states the limit in whole seconds, so 500 ms shows as 1.
  EXPECT_GE(took, milliseconds(500));
  EXPECT_LT(took, milliseconds(2000 * testing::kTimeScale));
  EXPECT_EQ(report.problem, FetchProblem::Unreachable);
  EXPECT_TRUE(isRenderTimeout(report)) << report.cause;
  EXPECT_EQ(report.cause, "渲染超时（zorvqi-render 1 秒内没有完成，已被结束）");

  const std::string child = readFileBytes(renderer.path() + ".child");
  EXPECT_TRUE(endedSoon(std::stoi(child))) << "the renderer's child " << child << " outlived it";
}

TEST(RenderPage, ACancelledWorkerStopsWaitingForTheRenderer) {
  // exec makes the shell become the sleep, a single process that never ends by itself.
  StandIn renderer("exec sleep 600");
  CancelFlag flag;
  FetchReport report;
  const auto start = std::chrono::steady_clock::now();
  std::thread worker([&] {
    const ScopedThreadCancelFlag scoped(&flag);
    report = renderPageWithReport(requestFor("http://x/"), renderer.limits());
  });
  std::this_thread::sleep_for(milliseconds(300));
  // After 300 ms the flag that ScopedThreadCancelFlag set for the worker thread is cancelled, and
  // the call must return with Cancelled long before the sleep would end.
  flag.cancel();
  worker.join();
  EXPECT_LT(elapsedSince(start), milliseconds(5000 * testing::kTimeScale));
  EXPECT_EQ(report.problem, FetchProblem::Cancelled);
}

// Three threads render at once. The script takes a directory as a lock with mkdir and prints
// "overlap" if it already exists, which would change the page text. So each report being exactly
// <p>done</p> shows that the 0.3 s runs never overlapped.
TEST(RenderPage, RendersOneAtATime) {
  StandIn renderer(
      "dir=\"$0.busy\"; mkdir \"$dir\" 2>/dev/null || echo overlap; sleep 0.3; rmdir \"$dir\"; echo "
      "'<p>done</p>'");
  std::vector<FetchReport> reports(3);
  std::vector<std::thread> callers;
  for (FetchReport& report : reports) {
    callers.emplace_back([&] { report = renderPageWithReport(requestFor("http://x/"), renderer.limits()); });
  }
  for (std::thread& caller : callers) caller.join();
  for (const FetchReport& report : reports) EXPECT_EQ(report.text, "<p>done</p>");
}

// A page larger than the cap is cut, and the renderer writing it is never left blocked.
TEST(RenderPage, CutsTheHtmlAtItsCap) {
  // The script writes 3,000,000 bytes of "a" against a 1000-byte cap: the HTML is the first 1000
  // bytes, the cause says the page was cut, and the problem stays None. The call returning at all
  // shows the renderer was not left blocked on its output.
  StandIn renderer("head -c 3000000 /dev/zero | tr '\\000' a");
  RenderLimits limits = renderer.limits();
  limits.maxHtmlBytes = 1000;
  const RenderedHtml rendered = renderHtml(requestFor("http://x/"), limits);
  EXPECT_EQ(rendered.problem, FetchProblem::None) << rendered.cause;
  EXPECT_EQ(rendered.html, std::string(1000, 'a'));
  EXPECT_EQ(rendered.cause, "页面超过 1000 字节，只读了前 1000 字节");
}

}  // namespace
}  // namespace zorvqi
