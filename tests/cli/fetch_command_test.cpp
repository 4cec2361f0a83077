/*
 * Runs zorvqi-cli fetch as a child process against servers inside the test. RawHttpRecorder
 * answers every request with one fixed response and keeps the raw request text, so tests can check
 * what went on the wire. PageServer serves paths, redirects and login-gated pages, optionally over
 * HTTPS with a self-signed certificate. The tests cover how the page is normalised, the headers,
 * cookie and POST body sent, gzip, a cookie kept across a redirect to HTTPS, certificate trust set
 * in zorvqi.ini, a missing start marker and usage errors.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/cli_process.h"
#include "support/gzip_bytes.h"
#include "support/page_server.h"
#include "support/raw_http_recorder.h"
#include "support/temp_dir.h"
#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

using testing::headerLines;
using testing::okResponse;
using testing::PageServer;
using testing::RawHttpRecorder;
using testing::requestBody;
using testing::requestLine;
using testing::runCli;
using testing::TempDir;
using testing::utf8;
using testing::writeFileBytes;

// Matched as a substring of stderr on misuse and as the whole of stdout, plus a newline, for
// --help.
constexpr const char* kUsage =
    "usage: zorvqi-cli fetch [--gbk] [--gzip] [--header LINE]... [--cookie C] [--post DATA] [--start M] "
    "[--end M] "
    "URL";

TEST(FetchCommand, PrintsTheNormalisedGbkPageAsUtf8) {
  // The CR LF and indentation between tags collapse to one space and the quotes around t are
  // dropped, as the expected line shows; a trailing newline is added.
  RawHttpRecorder server(okResponse("<ul>\r\n  <li class='t'>新文章</li>\r\n</ul>"));
  const auto result = runCli({"fetch", "--gbk", server.url("/list")});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, utf8(u8"<ul> <li class=t>新文章</li> </ul>\n"));
}

TEST(FetchCommand, SendsHeadersCookieAndPostData) {
  RawHttpRecorder server(okResponse("ok"));
  // --cookie takes a whole header line and sends it once. --post makes the request a POST, and
  // header names go out capitalised (user-agent becomes User-Agent).
  const auto result = runCli({"fetch", "--header", utf8(u8"user-agent: 机器"), "--header", "x-a: 1",
                              "--cookie", "Cookie: s=1", "--post", utf8(u8"q=中"), server.url("/list")});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string raw = server.requests()[0];
  EXPECT_EQ(requestLine(raw), "POST /list HTTP/1.1");
  EXPECT_EQ(requestBody(raw), "q=中");  // GBK on the wire
  const auto lines = headerLines(raw);
  for (const char* expected : {"Cookie: s=1", "User-Agent: 机器", "X-A: 1"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  }
}

TEST(FetchCommand, DecompressesWithGzip) {
  RawHttpRecorder server(okResponse(testing::gzipBytes(utf8(u8"<p>压缩</p>"))));
  const auto result = runCli({"fetch", "--gzip", server.url("/list")});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, utf8(u8"<p>压缩</p>\n"));
}

// A program directory whose zorvqi.ini trusts the certificates of the loopback host.
class TrustingDirectory {
 public:
  // Holds the TempDir so the directory lives as long as the object; --dir points fetch at it.
  TrustingDirectory() { writeFileBytes(dir_.file("zorvqi.ini"), "[配置]\r\n信任证书主机=<127.0.0.1>\r\n"); }
  std::string path() const { return dir_.path().string(); }

 private:
  TempDir dir_;
};

// A logged-in plan whose site sends http visitors to https still reads the logged-in page.
TEST(FetchCommand, CookieFollowsTheRedirectFromHttpToHttpsOfTheSameHost) {
  // The plain server only redirects to the HTTPS one, so the welcome page shows that the cookie,
  // given by --cookie or as a Cookie header line, was sent again after the redirect.
  PageServer secure(PageServer::Scheme::HttpsSelfSigned);
  secure.serveLoggedIn("/list", "sid=abc", "<p>welcome back</p>", "<form>log in</form>");
  PageServer plain;
  plain.redirect("/list", secure.url("/list"));
  const TrustingDirectory dir;
  const auto loggedIn = runCli({"--dir", dir.path(), "fetch", "--cookie", "sid=abc", plain.url("/list")});
  EXPECT_EQ(loggedIn.exitStatus, 0) << loggedIn.err;
  EXPECT_EQ(loggedIn.out, "<p>welcome back</p>\n");
  const auto viaHeader =
      runCli({"--dir", dir.path(), "fetch", "--header", "Cookie: sid=abc", plain.url("/list")});
  EXPECT_EQ(viaHeader.out, "<p>welcome back</p>\n");
  const auto loggedOut = runCli({"--dir", dir.path(), "fetch", plain.url("/list")});
  EXPECT_EQ(loggedOut.out, "<form>log in</form>\n");
}

// Without the trust setting, fetch exits 1 with nothing on stdout, and stderr gives the
// certificate cause once for each of its two fetch attempts. No request reaches the server.
TEST(FetchCommand, ASelfSignedPageFailsWithItsCauseUntilTheDirectoryTrustsItsHost) {
  PageServer secure(PageServer::Scheme::HttpsSelfSigned);
  secure.serve("/list", "<p>secure</p>");
  TempDir bare;
  const auto refused = runCli({"--dir", bare.path().string(), "fetch", secure.url("/list")});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.out, "");
  const std::string cause =
      utf8(u8"证书无效：SSL certificate problem: self-signed certificate（主机 127.0.0.1）");
  EXPECT_EQ(refused.err, utf8(u8"源码为空或无效，请检查网络或有效标记！ WinHTTP：") + cause +
                             utf8(u8"；WinINet：") + cause + "\n");
  EXPECT_TRUE(secure.requests().empty());

  const TrustingDirectory trusting;
  const auto read = runCli({"--dir", trusting.path(), "fetch", secure.url("/list")});
  EXPECT_EQ(read.exitStatus, 0) << read.err;
  EXPECT_EQ(read.out, "<p>secure</p>\n");
}

// A page without the start marker counts as a failed fetch. Two requests arrive, one for each
// attempt whose cause the message lists.
TEST(FetchCommand, PageWithoutItsStartMarkerFails) {
  RawHttpRecorder server(okResponse("maintenance"));
  const auto result = runCli({"fetch", "--start", "<ul>", server.url("/list")});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, utf8(u8"源码为空或无效，请检查网络或有效标记！ "
                             u8"WinHTTP：页面中没有开始标记；WinINet：页面中没有开始标记\n"));
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(FetchCommand, MisuseIsAUsageError) {
  // No URL, an option without its value, an unknown option and two URLs are all usage errors.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"fetch"},
                                               {"fetch", "--header"},
                                               {"fetch", "--bogus", "http://127.0.0.1/"},
                                               {"fetch", "http://127.0.0.1/a", "http://127.0.0.1/b"}}) {
    const auto result = runCli(args);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(kUsage), std::string::npos);
  }
  const auto help = runCli({"fetch", "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_EQ(help.out, std::string(kUsage) + "\n");
}

}  // namespace
}  // namespace zorvqi
