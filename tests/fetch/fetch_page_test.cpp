/*
 * Runs fetchPage against a loopback recorder that replays canned answers and keeps each raw
 * request. Tests can thus check both the text returned and how many requests arrived and from
 * which stack. A fetch tries the first stack and asks the second again when the answer is empty or
 * lacks the start marker; an address without a scheme goes to the second stack only. The text
 * comes back normalised and in GBK, and decompression depends on a module looked up in the program
 * directory.
 */
#include "fetch/fetch_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/program_dir.h"
#include "support/gzip_bytes.h"
#include "support/raw_http_recorder.h"
#include "support/temp_dir.h"
#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

using testing::gzipBytes;
using testing::headerLines;
using testing::okResponse;
using testing::RawHttpRecorder;
using testing::utf8;

// The first stack sends its User-Agent after the other lines of an empty header text; the
// second sends its agent string right after Host.
bool sentByFirstStack(const std::string& raw) {
  const auto lines = headerLines(raw);
  const auto agent = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.rfind("User-Agent:", 0) == 0; });
  const auto accept = std::find(lines.begin(), lines.end(), "Accept: */*");
  return agent != lines.end() && accept != lines.end() && agent > accept;
}

// SetUp and TearDown both reset the program directory to the build output. A test that points it
// elsewhere, as the missing-module test does, therefore cannot affect the next test.
class FetchPageTest : public ::testing::Test {
 protected:
  void SetUp() override { setProgramDir(ZORVQI_BIN_DIR); }
  void TearDown() override { setProgramDir(ZORVQI_BIN_DIR); }

  // Only the address is set; the gbk and gzip switches keep their defaults.
  static PageRequest requestFor(const RawHttpRecorder& server) {
    PageRequest request;
    request.url = server.url("/list");
    return request;
  }
};

TEST_F(FetchPageTest, GbkPageIsNormalised) {
  // "\r\n  " and the tab each collapse to one space, "&lt;a&gt;" becomes "<a>", and class='x'
  // loses its quotes.
  RawHttpRecorder server(okResponse("<li>\r\n  标题&lt;a&gt;</li>\t<p class='x'>"));
  PageRequest request = requestFor(server);
  request.gbkSwitch = 1;
  EXPECT_EQ(fetchPage(request), "<li> 标题<a></li> <p class=x>");
  EXPECT_EQ(server.requests().size(), 1u);
}

// An emoji, which GBK lacks, keeps its GB18030 code (94 39 FC 36).
TEST_F(FetchPageTest, Utf8PageBecomesGbk) {
  RawHttpRecorder server(okResponse(utf8(u8"<b>新文章 😀</b>")));
  EXPECT_EQ(fetchPage(requestFor(server)), "<b>新文章 \x94\x39\xFC\x36</b>");
}

TEST_F(FetchPageTest, GzipBodyIsDecompressedWhateverTheSwitch) {
  // The 20000 spaces make the page far larger than its compressed body and collapse to a single
  // space in the result.
  const std::string page = "<ul>" + std::string(20000, ' ') + "压缩页</ul>";
  RawHttpRecorder server(okResponse(gzipBytes(page), "Content-Encoding: gzip\r\n"));
  PageRequest request = requestFor(server);
  request.gbkSwitch = 1;
  // With a Content-Encoding: gzip header, the body is decompressed with the switch at 0 or 1
  // alike.
  for (int gzipSwitch : {0, 1}) {
    request.gzipSwitch = gzipSwitch;
    EXPECT_EQ(fetchPage(request), "<ul> 压缩页</ul>") << gzipSwitch;
  }
  EXPECT_EQ(server.requests().size(), 2u);
}

// Only the switch makes a zlib body be read as one: "x" followed by such a byte may be text.
TEST_F(FetchPageTest, ZlibBodyIsDecompressedWithTheSwitchOnly) {
  // The body is sent without any Content-Encoding header, so only the switch makes it be unpacked.
  const std::string packed = gzipBytes("<p>zlib</p>", true);
  RawHttpRecorder server(okResponse(packed));
  PageRequest request = requestFor(server);
  request.gbkSwitch = 1;
  request.gzipSwitch = 1;
  EXPECT_EQ(fetchPage(request), "<p>zlib</p>");
  request.gzipSwitch = 0;
  EXPECT_NE(fetchPage(request), "<p>zlib</p>");
}

// A server may ignore the request for gzip: its plain page is the page.
TEST_F(FetchPageTest, PlainBodyWithTheSwitchIsThePage) {
  RawHttpRecorder server(okResponse("<p>plain</p>"));
  PageRequest request = requestFor(server);
  request.gzipSwitch = 1;
  EXPECT_EQ(fetchPage(request), "<p>plain</p>");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FetchPageTest, GzipWithoutTheModuleGivesNothingFromEitherStack) {
  testing::TempDir empty;
  setProgramDir(empty.path().string());
  // Without the module, both switches give empty text. Each fetch asks both stacks, which is why
  // four requests arrive.
  RawHttpRecorder server(okResponse(gzipBytes("page")));
  PageRequest request = requestFor(server);
  for (int gzipSwitch : {0, 1}) {
    request.gzipSwitch = gzipSwitch;
    EXPECT_EQ(fetchPage(request), "") << gzipSwitch;
  }
  EXPECT_EQ(server.requests().size(), 4u);
}

// A site that wants its query in GBK answers the first stack's UTF-8 query with a page
// lacking its list; the second stack sends the GBK bytes and gets it.
TEST_F(FetchPageTest, GbkQueryIsServedByTheSecondStack) {
  RawHttpRecorder server({okResponse("no such article"), okResponse("<ul>搜索结果</ul>")});
  PageRequest request = requestFor(server);
  // The first stack percent-encodes the query in UTF-8. Its answer lacks "<ul>", so the second
  // stack sends the GBK bytes instead.
  request.url = server.url("/search?q=中文");
  request.gbkSwitch = 1;
  request.startMarker = "<ul>";
  EXPECT_EQ(fetchPage(request), "<ul>搜索结果</ul>");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(testing::requestLine(requests[0]), "GET /search?q=%E4%B8%AD%E6%96%87 HTTP/1.1");
  EXPECT_EQ(testing::requestLine(requests[1]), "GET /search?q=%D6%D0%CE%C4 HTTP/1.1");
}

TEST_F(FetchPageTest, MissingStartMarkerSendsTheRequestThroughTheSecondStack) {
  RawHttpRecorder server({okResponse("maintenance"), okResponse("<div id=list>a</div>")});
  PageRequest request = requestFor(server);
  request.startMarker = "<div id=list>";
  EXPECT_EQ(fetchPage(request), "<div id=list>a</div>");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // The first request carries the first stack's header order and the second does not.
  EXPECT_TRUE(sentByFirstStack(requests[0]));
  EXPECT_FALSE(sentByFirstStack(requests[1]));
}

TEST_F(FetchPageTest, MarkerMissingOnBothStacksGivesNothing) {
  RawHttpRecorder server(okResponse("maintenance"));
  PageRequest request = requestFor(server);
  request.startMarker = "<div id=list>";
  // The first answer is not kept as a fallback: both lack the marker, so the result is empty after
  // two requests.
  EXPECT_EQ(fetchPage(request), "");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(FetchPageTest, MarkerIsLookedForInTheNormalisedText) {
  RawHttpRecorder server(okResponse("<div  class='list'>x</div>"));
  PageRequest request = requestFor(server);
  // The raw page has two spaces and quotes, so this marker matches only in the normalised text,
  // and one request is enough.
  request.startMarker = "<div class=list>";
  EXPECT_EQ(fetchPage(request), "<div class=list>x</div>");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FetchPageTest, WithBothMarkersThePageIsNotChecked) {
  RawHttpRecorder server(okResponse("no markers here"));
  PageRequest request = requestFor(server);
  request.startMarker = "<ul>";
  request.endMarker = "</ul>";
  // With both markers set there is no start-marker check, so text without markers is returned
  // after one request.
  EXPECT_EQ(fetchPage(request), "no markers here");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FetchPageTest, EmptyBodyFromTheFirstStackIsFetchedAgain) {
  // An empty body from the first stack counts as a failure and sends the request to the second.
  RawHttpRecorder server({okResponse(""), okResponse("second")});
  EXPECT_EQ(fetchPage(requestFor(server)), "second");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(FetchPageTest, UrlWithoutSchemeReachesTheSecondStack) {
  RawHttpRecorder server(okResponse("page"));
  PageRequest request = requestFor(server);
  request.url = request.url.substr(std::string("http://").size());
  EXPECT_EQ(fetchPage(request), "page");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(sentByFirstStack(requests[0]));
}

TEST_F(FetchPageTest, NothingReachableGivesNothing) {
  PageRequest request;
  // Nothing listens on this port, so fetchPage returns empty text.
  request.url = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/list";
  EXPECT_EQ(fetchPage(request), "");
}

}  // namespace
}  // namespace zorvqi
