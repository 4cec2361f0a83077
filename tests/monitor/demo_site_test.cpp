// The demo forum's pages, read as the monitor reads them.
#include "demo_site.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "base/program_dir.h"
#include "fetch/fetch_page.h"
#include "monitor/plan_worker.h"
#include "monitor/program_state.h"
#include "monitor/recording_view.h"
#include "store/plan.h"
#include "support/cli_process.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "text/template_refs.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;

// Starts a fresh DemoSite for each test with two articles, ids 1001 and 1002. fetch reads its
// pages through fetchPage, as the monitor does.
class DemoSiteTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(site.start()); }
  // The request is taken by value, so a caller's cookie, post data or marker rides along with the
  // URL set here. gbkSwitch is 1 for every path without "news" and 0 for the UTF-8 news pages.
  std::string fetch(const std::string& path, PageRequest request = {}) {
    request.url = site.baseUrl() + path;
    request.gbkSwitch = path.find("news") == std::string::npos ? 1 : 0;
    return fetchPage(request);
  }

  demo::DemoSite site{demo::DemoSiteOptions{0, 2, std::chrono::seconds(0), 50ms}};
};

// With two articles at start, 1002 must come before 1001. publish(1) adds one more, making 1003
// the newest, and it shows on the news list.
TEST_F(DemoSiteTest, ListsNewestFirstInGbkAndUtf8) {
  const std::string gbk = fetch("/forum/list.php");
  EXPECT_LT(gbk.find("tid=1002"), gbk.find("tid=1001"));
  EXPECT_NE(gbk.find("演示论坛"), std::string::npos);
  site.publish(1);
  EXPECT_EQ(site.newestId(), 1003);
  const std::string utf8 = fetch("/news/list.html");  // converted to GBK by the fetch
  EXPECT_NE(utf8.find("第1003帖"), std::string::npos);
}

// Without a cookie the member page answers with its login notice, and the cookie sid=demo opens
// it. The API list is read with a POST of page=1.
TEST_F(DemoSiteTest, MemberPageNeedsTheCookieAndTheApiAPost) {
  EXPECT_NE(fetch("/member/list.php").find("请先登录"), std::string::npos);
  PageRequest withCookie;
  withCookie.cookie = "sid=demo";
  EXPECT_NE(fetch("/member/list.php", withCookie).find("会员专区"), std::string::npos);
  PageRequest post;
  post.postSwitch = 1;
  post.postData = "page=1";
  EXPECT_NE(fetch("/api/list", post).find("接口列表"), std::string::npos);
}

// The changed page lacks the <ul id="list"> start, so fetchPage returns an empty string. The forum
// page, given the same marker, still yields text.
TEST_F(DemoSiteTest, ChangedLayoutLacksTheStartMarker) {
  PageRequest request;
  request.startMarker = "<ul id=\"list\">";
  EXPECT_TRUE(fetch("/changed/list.php", request).empty());
  EXPECT_FALSE(fetch("/forum/list.php", request).empty());
}

TEST_F(DemoSiteTest, AnswersGzipWhenAsked) {
  // The program dir is pointed at the build output while the decompressor is needed, and set back
  // to executableDir() at the end so later tests see the usual dir.
  setProgramDir(ZORVQI_BIN_DIR);  // where gzip.dll is built
  PageRequest request;
  request.headerText = "Accept-Encoding: gzip";
  // A gzip body is decompressed whether or not the switch asks for it.
  for (int gzipSwitch : {1, 0}) {
    request.gzipSwitch = gzipSwitch;
    EXPECT_NE(fetch("/forum/list.php", request).find("tid=1002"), std::string::npos) << gzipSwitch;
  }
  setProgramDir(executableDir());
}

// One article and a one-second interval. The loop polls every 50ms up to 200 times the time scale,
// which is 10 seconds at scale 1, stopping once tid=1002 appears.
TEST(DemoSiteTiming, PublishesOnItsInterval) {
  demo::DemoSite site{demo::DemoSiteOptions{0, 1, std::chrono::seconds(1), 50ms}};
  ASSERT_TRUE(site.start());
  EXPECT_EQ(site.articleCount(), 1);
  PageRequest request;
  request.url = site.baseUrl() + "/forum/list.php";
  request.gbkSwitch = 1;
  // The next article comes on the site's own clock (and shows on the next request after it):
  // watch for it rather than guess when.
  bool published = false;
  for (int i = 0; i < 200 * testing::kTimeScale && !published; ++i) {
    std::this_thread::sleep_for(50ms);
    published = fetchPage(request).find("tid=1002") != std::string::npos;
  }
  EXPECT_TRUE(published);
  EXPECT_EQ(site.articleCount(), 2);
}

// Each search resumes one byte after the previous match's start, so overlapping matches count:
// "aaa" holds "aa" twice.
int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Reads the page with a plain httplib client rather than fetchPage, so tests see the raw bytes and
// their size. A failed request gives an empty string.
std::string listBody(const demo::DemoSite& site) {
  httplib::Client client("127.0.0.1", site.port());
  const auto answer = client.Get("/forum/list.php");
  return answer ? answer->body : std::string();
}

// Five articles and no padding options give five <li> entries, no nav block and under 2000 bytes.
TEST(DemoSite, PlainListShowsEveryArticleWithoutPadding) {
  demo::DemoSite site(demo::DemoSiteOptions{0, 5, std::chrono::seconds(0)});
  ASSERT_TRUE(site.start());
  const std::string page = listBody(site);
  EXPECT_EQ(countOf(page, "<li>"), 5);
  EXPECT_EQ(page.find("id=\"nav\""), std::string::npos);
  EXPECT_LT(page.size(), 2000u);
}

// Thirty articles, listLimit 20 and padding of 200 KiB must give between 204800 and 215040 bytes,
// listing only 1030 down to 1011.
TEST(DemoSite, PaddedPageWeighsWhatWasAskedAndListsOnlyTheNewest) {
  demo::DemoSiteOptions options{0, 30, std::chrono::seconds(0)};
  options.listLimit = 20;
  options.padding = 200 * 1024;
  demo::DemoSite site(options);
  ASSERT_TRUE(site.start());
  const std::string page = listBody(site);
  EXPECT_GE(page.size(), 200u * 1024);
  EXPECT_LT(page.size(), 210u * 1024);
  EXPECT_EQ(countOf(page, "<li>"), 20);
  // newest first: 1030 down to 1011; the ten oldest are off the page
  EXPECT_LT(page.find("tid=1030"), page.find("tid=1011"));
  EXPECT_EQ(page.find("tid=1010\""), std::string::npos);
  // the padding sits before the list, so the list's markers still frame the articles
  EXPECT_LT(page.find("id=\"nav\""), page.find("<ul id=\"list\">"));
}

// Runs the plan worker over the padded page. Rule group 1 is the href, 2 the title and 3 the id.
// With lastId 1028, the worker must report 20 articles fetched, two of them new (1029 and 1030),
// and move lastId to 1030.
TEST(DemoSite, AWorkerFindsTheListOfAPaddedPage) {
  demo::DemoSiteOptions options{0, 30, std::chrono::seconds(0)};
  options.listLimit = 20;
  options.padding = 200 * 1024;
  demo::DemoSite site(options);
  ASSERT_TRUE(site.start());
  zorvqi::testing::TempDir dir;
  zorvqi::testing::createSqliteFile(
      dir.file("zorv.db"), zorvqi::testing::shippedSchema() + "INSERT INTO rule (id, name) VALUES (1, 'p');");
  ProgramState state;
  ASSERT_TRUE(state.database.openStore(dir.file("zorv.db")));
  auto plan = std::make_shared<Plan>();
  plan->id = 1;
  plan->url = site.baseUrl() + "/forum/list.php";
  plan->gbk = true;
  plan->rule = "<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>";
  plan->startMarker = "<ul id=\"list\">";
  plan->endMarker = "</ul>";
  plan->urlTemplate = site.baseUrl() + "[1]";
  plan->urlRefs = scanTemplateRefs(plan->urlTemplate);
  plan->titleField = 2;
  plan->idField = 3;
  plan->detectMode = 8;
  plan->lastId = 1028;
  zorvqi::testing::RecordingView view;
  runPlanWorker(plan, state, view);
  EXPECT_NE(view.status().find(" 取到 20 篇文章"), std::string::npos) << view.status();
  EXPECT_NE(view.status().find("新文章数：2----"), std::string::npos);
  EXPECT_EQ(plan->lastId, 1030);
}

}  // namespace
}  // namespace zorvqi

namespace {

// exitCode stays -1 when the pipe cannot open or the program does not exit normally.
struct ProgramRun {
  int exitCode = -1;
  std::string output;
};

// Runs the demo site program with `arguments`, its stdout (and stderr when asked) read back.
ProgramRun runDemoSiteProgram(const std::string& arguments, bool withErrors) {
  // stderr is either merged into the captured output or sent to /dev/null.
  const std::string command =
      std::string(ZORVQI_BIN_DIR "/zorvqi-demo-site ") + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
  // pclose gives a wait status, and only a normal exit yields a code. An end by signal leaves -1.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

// "--port 1 --help" shows that help wins even after a valid option. Each form must exit 0 with
// output starting with the usage line.
TEST(DemoSiteProgram, HelpPrintsTheUsageInsteadOfServing) {
  for (const char* help : {"--help", "-h", "--port 1 --help"}) {
    const ProgramRun run = runDemoSiteProgram(help, false);
    EXPECT_EQ(run.exitCode, 0) << help;
    EXPECT_EQ(run.output.rfind("usage: zorvqi-demo-site", 0), 0u) << help << ": " << run.output;
  }
}

// A bare --port and a trailing --interval lack their values. Each case must exit 2 with the usage
// in the merged output.
TEST(DemoSiteProgram, AnUnknownOptionOrAMissingValueIsRefusedWithTheUsage) {
  for (const char* wrong : {"--bogus 1", "--port", "--port 1 --interval"}) {
    const ProgramRun run = runDemoSiteProgram(wrong, true);
    EXPECT_EQ(run.exitCode, 2) << wrong;
    EXPECT_NE(run.output.find("usage: zorvqi-demo-site"), std::string::npos) << wrong;
  }
}

TEST(DemoSiteProgram, APortOutsideItsRangeOrAValueThatIsNoNumberIsRefused) {
  // 65536 is one past the largest port and -1 is below zero, while 80x and ten are not whole
  // numbers. Each must exit 2 with the range message.
  for (const char* wrong : {"--port 70000", "--port 65536", "--port -1", "--port 80x", "--interval ten"}) {
    const ProgramRun run = runDemoSiteProgram(wrong, true);
    EXPECT_EQ(run.exitCode, 2) << wrong;
    EXPECT_NE(run.output.find("needs a whole number from 0 to"), std::string::npos)
        << wrong << ": " << run.output;
  }
}

TEST(DemoSite, ASecondSiteOnAPortInUseIsRefused) {
  zorvqi::demo::DemoSite first;
  ASSERT_TRUE(first.start());
  // The second site asks for the first site's port, so start() must report false.
  zorvqi::demo::DemoSite second(zorvqi::demo::DemoSiteOptions{first.port()});
  EXPECT_FALSE(second.start());
}

// The program on a port in use ends at once with the reason, instead of serving beside the
// site already there.
TEST(DemoSiteProgram, APortInUseIsRefused) {
  zorvqi::demo::DemoSite first;
  ASSERT_TRUE(first.start());
  const std::string port = std::to_string(first.port());
  // Runs the real program on the taken port and waits up to ten seconds. If it is still running
  // then, it went on serving.
  zorvqi::testing::CliProcess second(ZORVQI_BIN_DIR "/zorvqi-demo-site", {"--port", port}, {}, {});
  const std::optional<zorvqi::testing::CliResult> ended = second.waitFor(std::chrono::seconds(10));
  ASSERT_TRUE(ended) << "a second demo site serves on port " << port;
  // Exit status 1 here, apart from the 2 given for bad arguments.
  EXPECT_EQ(ended->exitStatus, 1);
  EXPECT_NE(ended->err.find("cannot listen on 127.0.0.1:" + port), std::string::npos) << ended->err;
}
