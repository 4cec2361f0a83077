// What a fetch reports besides the page, against loopback servers: which stack answered, the
// status, the final address and, for a page that could not be used, why.
#include "fetch/fetch_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "base/program_dir.h"
#include "support/gzip_bytes.h"
#include "support/page_server.h"
#include "support/raw_http_recorder.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using testing::okResponse;
using testing::PageServer;
using testing::RawHttpRecorder;

// The page body the passing cases serve; it opens with the start marker `<ul id="list">` those
// cases ask for, so a marker check on it succeeds.
constexpr const char* kList = "<ul id=\"list\"><li>a</li></ul>";

// Every request here sets gbkSwitch to 1, and a marker is set only when a case passes one.
PageRequest requestFor(const std::string& url, const std::string& startMarker = "") {
  PageRequest request;
  request.url = url;
  request.gbkSwitch = 1;
  request.startMarker = startMarker;
  return request;
}

// A 2 s connect limit and a 300 ms idle limit, so that the closed-port and silent-server cases
// fail within about a second.
FetchLimits shortLimits() {
  FetchLimits limits;
  limits.connectTimeout = std::chrono::milliseconds(2000);
  limits.idleTimeout = std::chrono::milliseconds(300);
  return limits;
}

// When the first stack succeeds, the report names WinHTTP as the stack, and bytes equals the
// length of the served body because it is returned unchanged.
TEST(FetchReport, AGoodPageIsTheFirstStacksWithItsStatusAndSize) {
  RawHttpRecorder server(okResponse(kList));
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list"), "<ul id=\"list\">"));
  EXPECT_EQ(report.text, kList);
  EXPECT_EQ(report.stack, "WinHTTP");
  EXPECT_EQ(report.httpStatus, 200);
  EXPECT_EQ(report.bytes, std::string(kList).size());
  EXPECT_EQ(report.finalAddress, server.url("/list"));
  EXPECT_EQ(report.problem, FetchProblem::None);
  EXPECT_EQ(report.cause, "");
  EXPECT_TRUE(report.startMarkerFound);
}

// Nothing listens on port 1, so both stacks fail. The report then names the stack tried last, and
// its cause joins each stack's own reason as "stack：reason" pairs separated by "；".
TEST(FetchReport, AClosedPortIsUnreachableAndTheCauseNamesBothStacks) {
  const FetchReport report = fetchPageWithReport(requestFor("http://127.0.0.1:1/list"), shortLimits());
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(report.stack, "WinINet");
  EXPECT_EQ(report.problem, FetchProblem::Unreachable);
  EXPECT_EQ(report.httpStatus, 0);
  EXPECT_EQ(report.cause, "WinHTTP：连接被拒绝；WinINet：连接被拒绝");
}

// The Silent recorder accepts the connection and never answers, so each stack ends at the 300 ms
// idle limit.
TEST(FetchReport, ASilentServerTimesOut) {
  RawHttpRecorder server("", RawHttpRecorder::Mode::Silent);
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list")), shortLimits());
  EXPECT_EQ(report.problem, FetchProblem::Unreachable);
  EXPECT_EQ(report.cause, "WinHTTP：访问超时；WinINet：访问超时");
}

// The body of a 404 still comes back as text. The expected cause is the bare status, with no stack
// names in it.
TEST(FetchReport, AnErrorStatusIsReportedWhileItsPageIsStillRead) {
  RawHttpRecorder server("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list")));
  EXPECT_EQ(report.text, "not found");
  EXPECT_EQ(report.httpStatus, 404);
  EXPECT_EQ(report.problem, FetchProblem::HttpError);
  EXPECT_EQ(report.cause, "HTTP 404");
}

// A 429 answer with an empty body: retryAfter holds the header value as text, and both stacks are
// named in the cause.
TEST(FetchReport, TooManyRequestsCarriesItsRetryAfter) {
  RawHttpRecorder server(
      "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list")));
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(report.httpStatus, 429);
  EXPECT_EQ(report.retryAfter, "1");
  EXPECT_EQ(report.problem, FetchProblem::HttpError);
  EXPECT_EQ(report.cause, "WinHTTP：HTTP 429，Retry-After: 1；WinINet：HTTP 429，Retry-After: 1");
}

// A body that lacks the start marker is discarded, and each stack reports the same reason.
TEST(FetchReport, APageWithoutTheStartMarkerSaysSo) {
  RawHttpRecorder server(okResponse("<p>moved</p>"));
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list"), "<ul id=\"list\">"));
  EXPECT_EQ(report.text, "");
  EXPECT_FALSE(report.startMarkerFound);
  EXPECT_EQ(report.problem, FetchProblem::NoStartMarker);
  EXPECT_EQ(report.cause, "WinHTTP：页面中没有开始标记；WinINet：页面中没有开始标记");
}

// The marker writes `#引号` where the page has a double quote, yet it is found, so the marker is
// matched after that substitution. The body has no "</ul>" but does have "</li>", and the same
// request is fetched again with only the end marker changed.
TEST(FetchReport, MarkersAreLookedForAsTheRegionCutReadsThem) {
  RawHttpRecorder server(okResponse("<ul id=\"list\" class='x'><li>1</li>"));
  PageRequest request = requestFor(server.url("/list"), "<ul id=#引号list#引号 class='x'>");
  request.endMarker = "</ul>";
  const FetchReport report = fetchPageWithReport(request);
  EXPECT_TRUE(report.startMarkerFound);
  EXPECT_FALSE(report.endMarkerFound);
  request.endMarker = "</li>";
  EXPECT_TRUE(fetchPageWithReport(request).endMarkerFound);
}

// A compressed page that gives nothing says why instead of "页面为空": the module is missing,
// or the body is no stream it can read.
TEST(FetchReport, ACompressedPageThatCannotBeReadSaysWhy) {
  // A program directory that holds no gzip.dll.
  testing::TempDir empty;
  const struct {
    std::string programDir;
    std::string body;
    std::string cause;
  } cases[] = {
      {empty.path().string(), testing::gzipBytes("<p>page</p>"),
       "解压模块 gzip.dll 缺失或无法加载，页面无法解压"},
      {ZORVQI_BIN_DIR, std::string("\x1f\x8b\x08\x00broken", 10), "页面的压缩数据已损坏或不完整"},
  };
  // The program directory is set before each fetch, because decompression looks for its module
  // there.
  for (const auto& c : cases) {
    setProgramDir(c.programDir);
    RawHttpRecorder server(okResponse(c.body));
    const FetchReport report = fetchPageWithReport(requestFor(server.url("/list")));
    EXPECT_EQ(report.text, "");
    EXPECT_EQ(report.problem, FetchProblem::EmptyPage);
    EXPECT_EQ(report.cause, "WinHTTP：" + c.cause + "；WinINet：" + c.cause);
  }
  // The build directory is restored so that later tests find the module again.
  setProgramDir(ZORVQI_BIN_DIR);
}

// The body is 4 + 3000 + 5 = 3009 bytes. With a cap of 2048 it is kept, cut to exactly 2048 bytes
// (2 KiB). The cut is reported in the cause while problem stays None.
TEST(FetchReport, ABodyCutAtTheCapIsUsedAndSaysSo) {
  RawHttpRecorder server(okResponse("<ul>" + std::string(3000, 'x') + "</ul>"));
  FetchLimits limits;
  limits.maxBodyBytes = 2048;
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list")), limits);
  EXPECT_EQ(report.text.size(), 2048u);
  EXPECT_EQ(report.problem, FetchProblem::None);
  EXPECT_EQ(report.cause, "页面超过 2 KiB，只读了前 2 KiB");
}

// A list whose connection closes part way: the newest ids came, the rest did not.
constexpr const char* kCutList =
    "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n<ul id=\"list\"><li>9</li>";
// The same cut in chunked form: a chunk of 0xe = 14 bytes and one of 0xa = 10 bytes, with no
// closing zero-length chunk. That is the same 24 bytes the Content-Length form sends against a
// promised 500.
constexpr const char* kCutChunkedList =
    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
    "e\r\n<ul id=\"list\">\r\na\r\n<li>9</li>\r\n";
// 24 counts `<ul id="list">` (14 bytes) plus `<li>9</li>` (10 bytes), the part of the body that
// arrives before the close.
constexpr const char* kCutCause = "连接中断（已收到 24 字节）";

// One row per cut scenario. When responses holds a single entry, both stacks get it, as the first
// two rows show.
struct CutCase {
  const char* name;
  std::vector<std::string> responses;  // the first stack's, then the second's
  std::string text;
  std::string stack;
  FetchProblem problem;
  std::string cause;
};

// A plain parameterised fixture; each row of CutCase is one run.
class CutTransferTest : public ::testing::TestWithParam<CutCase> {};

// Exactly two requests: a cut on the first stack always sends the second stack to try. Each stack
// asks once, with no retry of its own.
TEST_P(CutTransferTest, ACutBodyIsNeverThePage) {
  const CutCase& c = GetParam();
  RawHttpRecorder server(c.responses);
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list"), "<ul id=\"list\">"));
  EXPECT_EQ(report.text, c.text);
  EXPECT_EQ(report.stack, c.stack);
  EXPECT_EQ(report.problem, c.problem);
  EXPECT_EQ(report.cause, c.cause);
  EXPECT_EQ(server.requests().size(), 2u);
}

// In the third row the second stack's whole page is used with no problem and an empty cause. In
// the fourth row the problem follows the second stack's cut, even though the first stack failed
// only on the marker.
INSTANTIATE_TEST_SUITE_P(
    BothStacks, CutTransferTest,
    ::testing::Values(CutCase{"CutOnBothStacks",
                              {kCutList},
                              "",
                              "WinINet",
                              FetchProblem::Unreachable,
                              std::string("WinHTTP：") + kCutCause + "；WinINet：" + kCutCause},
                      CutCase{"ChunkedCutOnBothStacks",
                              {kCutChunkedList},
                              "",
                              "WinINet",
                              FetchProblem::Unreachable,
                              std::string("WinHTTP：") + kCutCause + "；WinINet：" + kCutCause},
                      CutCase{"CutOnTheFirstWholeOnTheSecond",
                              {kCutList, okResponse(kList)},
                              kList,
                              "WinINet",
                              FetchProblem::None,
                              ""},
                      CutCase{"NoMarkerOnTheFirstCutOnTheSecond",
                              {okResponse("<p>busy</p>"), kCutList},
                              "",
                              "WinINet",
                              FetchProblem::Unreachable,
                              std::string("WinHTTP：页面中没有开始标记；WinINet：") + kCutCause}),
    [](const auto& info) { return std::string(info.param.name); });

// A cut body still reports the 24 bytes that arrived and the 200 status, but gives no text.
TEST(FetchReport, ACutBodyCountsTheBytesThatCame) {
  RawHttpRecorder server(kCutList);
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list")));
  EXPECT_EQ(report.bytes, 24u);
  EXPECT_EQ(report.httpStatus, 200);
  EXPECT_EQ(report.text, "");
}

// A server that sends a byte now and then keeps each stack's idle limit from ending it.
TEST(FetchReport, OneTimeLimitBoundsBothStacksTogether) {
  // Trickle mode sends a byte now and then, so no idle limit ever fires and only totalTimeout can
  // end the fetch.
  RawHttpRecorder server(okResponse(std::string(1000, 'x')), RawHttpRecorder::Mode::Trickle);
  FetchLimits limits;
  limits.totalTimeout = std::chrono::seconds(1);
  const auto start = std::chrono::steady_clock::now();
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list")), limits);
  // 1900 ms is under two full seconds, so the 1 s limit must cover both stacks together rather
  // than 1 s each.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900) * testing::kTimeScale);
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(report.problem, FetchProblem::Unreachable);
  EXPECT_NE(report.cause.find("访问超时"), std::string::npos) << report.cause;
}

// /a and /b redirect to each other forever, so only the redirect count can end the fetch.
TEST(FetchReport, ARedirectLoopSaysSoInTheProgramsWords) {
  PageServer server;
  server.redirect("/a", "/b");
  server.redirect("/b", "/a");
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/a")));
  EXPECT_EQ(report.problem, FetchProblem::Unreachable);
  EXPECT_EQ(report.text, "");
  // The tenth redirect leads back to /a, whose answer redirects once too often.
  const std::string cause = "重定向超过 10 次，可能是循环重定向（最后到 " + server.url("/a") + "）";
  EXPECT_EQ(report.cause, "WinHTTP：" + cause + "；WinINet：" + cause);
}

// The report follows the redirect to the login page and flags its password input, while the status
// is the login page's 200.
TEST(FetchReport, ARedirectToALoginFormEndsThereWithItsPasswordField) {
  PageServer server;
  server.redirect("/list", "/login.php");
  server.serve("/login.php", "<form><input type='password' name=pw></form>");
  const FetchReport report = fetchPageWithReport(requestFor(server.url("/list")));
  EXPECT_EQ(report.finalAddress, server.url("/login.php"));
  EXPECT_TRUE(report.passwordForm);
  EXPECT_EQ(report.httpStatus, 200);
}

}  // namespace
}  // namespace zorvqi
