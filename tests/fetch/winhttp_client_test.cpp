/*
 * Tests winHttpFetch against loopback servers that record the raw request, checking which request
 * line, headers and body each PageRequest produces and what the fetch returns. The exchange helper
 * runs one fetch against a canned response and gives back both the raw request and the body. The
 * cases cover header completion and order, cookies, GET with data, POST forms, accepted schemes,
 * redirects, a trusted host's self-signed certificate, an unreachable port and the total time
 * limit.
 */
#include "fetch/winhttp_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "support/page_server.h"
#include "support/raw_http_recorder.h"
#include "support/recorded_exchange.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using testing::headerLines;
using testing::okResponse;
using testing::PageServer;
using testing::RawHttpRecorder;
using testing::requestBody;
using testing::requestLine;
using Lines = std::vector<std::string>;

// Sent when the header text gives no User-Agent; as the header table shows, it comes last, after
// the added Accept, Referer and Accept-Language.
constexpr const char* kDefaultUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

using testing::Exchange;

// Runs winHttpFetch through recordExchange against a server that answers with response, by default
// a 200 with the body "page".
Exchange exchange(const PageRequest& request, const std::string& response = okResponse("page")) {
  return testing::recordExchange([](const PageRequest& r) { return winHttpFetch(r); }, request, response);
}

// The first header line is taken to be Host, whose value ends in the server's port.
std::string hostLine(const std::string& raw) {
  return headerLines(raw).at(0);
}

// A lower-case user-agent from the header text is sent capitalised and keeps its place before the
// added Accept, a Referer equal to the request URL, and Accept-Language; a GET without data has no
// body.
TEST(WinHttpFetch, SendsTheExampleHeadersInOrder) {
  PageRequest request;
  request.headerText = "user-agent: X";
  const Exchange sent = exchange(request);
  EXPECT_EQ(sent.body, "page");
  EXPECT_EQ(requestLine(sent.raw), "GET /list HTTP/1.1");
  // Rebuilds the request URL from the digits after the Host line's last colon, because the
  // expected Referer must equal it.
  const std::string url =
      "http://127.0.0.1:" + hostLine(sent.raw).substr(hostLine(sent.raw).rfind(':') + 1) + "/list";
  EXPECT_EQ(headerLines(sent.raw), (Lines{hostLine(sent.raw), "User-Agent: X", "Accept: */*",
                                          "Referer: " + url, "Accept-Language: zh-cn"}));
  EXPECT_EQ(requestBody(sent.raw), "");
}

// One row of the header table: the header text, the cookie field, and the header lines expected
// after Host.
struct HeaderCase {
  const char* name;
  const char* headerText;
  const char* cookie;
  Lines expectedAfterHost;  // "{U}" stands for the request URL
};

class WinHttpHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WinHttpHeaderTest, SendsTheCompletedHeaderText) {
  const HeaderCase& c = GetParam();
  PageRequest request;
  request.headerText = c.headerText;
  request.cookie = c.cookie;
  const Exchange sent = exchange(request);
  Lines lines = headerLines(sent.raw);
  ASSERT_FALSE(lines.empty());
  // substr(6) drops "Host: ", leaving host:port to build the URL the Referer placeholder stands
  // for.
  const std::string url = "http://" + lines[0].substr(6) + "/list";
  lines.erase(lines.begin());
  Lines expected = c.expectedAfterHost;
  // Only the exact placeholder line is replaced, so a row whose header text sets its own Referer
  // keeps that value.
  for (std::string& line : expected) {
    if (line == "Referer: {U}") line = "Referer: " + url;
  }
  EXPECT_EQ(lines, expected);
}

// Given lines are sent in their own order and the defaults are added after them only when absent,
// so an own Accept or referer replaces the default, the referer capitalised. A line without a
// colon is dropped, and Connection: keep-alive is left out while X-Connection is sent. A cookie
// with or without a Cookie: prefix becomes one Cookie line. Lines end at CRLF or a lone LF,
// full-width spaces are trimmed from names and values, and an empty value still sends its name.
INSTANTIATE_TEST_SUITE_P(
    Headers, WinHttpHeaderTest,
    ::testing::Values(
        HeaderCase{"EmptyText",
                   "",
                   "",
                   {"Accept: */*", "Referer: {U}", "Accept-Language: zh-cn", kDefaultUserAgent}},
        HeaderCase{"OwnAcceptKept",
                   "Accept: text/html",
                   "",
                   {"Accept: text/html", "Referer: {U}", "Accept-Language: zh-cn", kDefaultUserAgent}},
        HeaderCase{
            "LineWithoutColonDropped",
            "X-A: 1\r\nbroken line\r\nX-B: 2",
            "",
            {"X-A: 1", "X-B: 2", "Accept: */*", "Referer: {U}", "Accept-Language: zh-cn", kDefaultUserAgent}},
        // The cookie engine writes the cookies itself: trimmed, longer names first.
        HeaderCase{
            "CookiePrefixRemoved",
            "",
            "Cookie: a=1",
            {"Cookie: a=1", "Accept: */*", "Referer: {U}", "Accept-Language: zh-cn", kDefaultUserAgent}},
        HeaderCase{"BareCookie",
                   "",
                   " b=2;sid=abc ",
                   {"Cookie: sid=abc; b=2", "Accept: */*", "Referer: {U}", "Accept-Language: zh-cn",
                    kDefaultUserAgent}},
        HeaderCase{"KeepAliveSkippedOtherConnectionSent",
                   "Connection: keep-alive\r\nX-Connection: keep-alive\r\nreferer: R",
                   "",
                   {"X-Connection: keep-alive", "Referer: R", "Accept: */*", "Accept-Language: zh-cn",
                    kDefaultUserAgent}},
        // Names are capitalised before they are trimmed: the leading space takes the capital.
        HeaderCase{"TrimmedNamesAndValuesEmptyValueSent",
                   " x-a　: 　v　 \r\nX-Empty:  ",
                   "",
                   {"x-A: v", "X-Empty:", "Accept: */*", "Referer: {U}", "Accept-Language: zh-cn",
                    kDefaultUserAgent}},
        HeaderCase{"LoneLineFeedEndsALine",
                   "X-A: 1\nX-B: 2\r\nX-C: 3",
                   "",
                   {"X-A: 1", "X-B: 2", "X-C: 3", "Accept: */*", "Referer: {U}", "Accept-Language: zh-cn",
                    kDefaultUserAgent}}),
    [](const auto& info) { return std::string(info.param.name); });

// postData without postSwitch keeps the method GET yet still sends the data as the body, with
// neither a Content-Type nor an Expect header.
TEST(WinHttpFetch, GetWithPostDataSendsTheBodyWithoutAContentType) {
  PageRequest request;
  request.postData = "a=1";
  const Exchange sent = exchange(request);
  EXPECT_EQ(requestLine(sent.raw), "GET /list HTTP/1.1");
  EXPECT_EQ(requestBody(sent.raw), "a=1");
  for (const std::string& line : headerLines(sent.raw)) {
    EXPECT_NE(line.rfind("Content-Type", 0), 0u) << line;
    EXPECT_NE(line.rfind("Expect", 0), 0u) << line;
  }
}

// postSwitch makes it a POST; the data goes byte for byte, non-ASCII included, with exactly one
// form-encoded Content-Type header.
TEST(WinHttpFetch, PostSendsTheDataAsAForm) {
  PageRequest request;
  request.postSwitch = 1;
  request.postData = "q=中文&p=2";
  const Exchange sent = exchange(request);
  EXPECT_EQ(requestLine(sent.raw), "POST /list HTTP/1.1");
  EXPECT_EQ(requestBody(sent.raw), "q=中文&p=2");
  const Lines lines = headerLines(sent.raw);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Content-Type: application/x-www-form-urlencoded"),
            lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Content-Type", 0) == 0; }),
            1);
}

// A POST with no data still states Content-Length: 0.
TEST(WinHttpFetch, PostWithoutDataSendsAnEmptyBody) {
  PageRequest request;
  request.postSwitch = 1;
  const Exchange sent = exchange(request);
  EXPECT_EQ(requestLine(sent.raw), "POST /list HTTP/1.1");
  const Lines lines = headerLines(sent.raw);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Content-Length: 0"), lines.end());
}

// A 404's body is returned as the page, and a body marked gzip comes back undecompressed; no
// Accept-Encoding header is sent.
TEST(WinHttpFetch, ErrorStatusBodyIsUsedAndNothingIsDecoded) {
  const std::string gzipped = "\x1f\x8b\x08\x00garbage";
  EXPECT_EQ(
      exchange({}, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found").body,
      "not found");
  const Exchange sent = exchange({}, okResponse(gzipped, "Content-Encoding: gzip\r\n"));
  EXPECT_EQ(sent.body, gzipped);
  for (const std::string& line : headerLines(sent.raw))
    EXPECT_NE(line.rfind("Accept-Encoding", 0), 0u) << line;
}

TEST(WinHttpFetch, OnlyHttpAndHttpsAreAccepted) {
  RawHttpRecorder server;
  const std::string address = server.url("/list").substr(std::string("http://").size());
  for (const std::string& url : Lines{address, "ftp://" + address, "file:///etc/hostname", std::string()}) {
    PageRequest request;
    request.url = url;
    EXPECT_EQ(winHttpFetch(request), "") << url;
  }
  EXPECT_TRUE(server.requests().empty());
  PageRequest upper;
  upper.url = "HTTP://" + address;
  EXPECT_EQ(winHttpFetch(upper), "ok");
}

// The redirect is followed with a second request, whose path is /new.
TEST(WinHttpFetch, FollowsRedirects) {
  PageServer server;
  server.serve("/new", "moved page");
  server.redirect("/old", "/new");
  PageRequest request;
  request.url = server.url("/old");
  EXPECT_EQ(winHttpFetch(request), "moved page");
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].path, "/new");
}

TEST(WinHttpFetch, AcceptsTheSelfSignedCertificateOfATrustedHost) {
  PageServer server(PageServer::Scheme::HttpsSelfSigned);
  server.serve("/list", "secure page");
  PageRequest request;
  request.url = server.url("/list");
  request.cookie = "s=1";
  request.trustedHosts = {"127.0.0.1"};
  EXPECT_EQ(winHttpFetch(request), "secure page");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("Cookie"), "s=1");
}

// Nothing listens on the port, so the result is an empty string.
TEST(WinHttpFetch, UnreachableServerGivesNothing) {
  PageRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/";
  EXPECT_EQ(winHttpFetch(request), "");
}

TEST(WinHttpFetch, TrickleEndsAtTheTotalLimit) {
  // A response sent a byte at a time keeps the idle limit happy.
  RawHttpRecorder server(okResponse(std::string(1000, 'x')), RawHttpRecorder::Mode::Trickle);
  PageRequest request;
  request.url = server.url("/list");
  FetchLimits limits;
  // The 500 ms total limit covers the whole exchange: the 1000 bytes, sent one at a time, do not
  // all arrive in time, so the result is empty. Five seconds, scaled by kTimeScale, bounds how
  // long the fetch may take to give up.
  limits.totalTimeout = std::chrono::milliseconds(500);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(winHttpFetch(request, limits), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5) * testing::kTimeScale);
}

}  // namespace
}  // namespace zorvqi
