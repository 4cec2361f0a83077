// Conditional requests: the validators a fetch sends back, what an answer's validators are,
// and a 304 taken as an unchanged page on either stack, against a loopback recorder.
#include "fetch/conditional_headers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fetch/fetch_report.h"
#include "support/raw_http_recorder.h"

namespace zorvqi {
namespace {

using testing::headerLines;
using testing::okResponse;
using testing::RawHttpRecorder;

constexpr const char* kEtag = "\"v1\"";
constexpr const char* kDate = "Wed, 21 Oct 2015 07:28:00 GMT";
constexpr const char* kNotModified = "HTTP/1.1 304 Not Modified\r\nConnection: close\r\n\r\n";

PageRequest conditionalRequest(const std::string& url) {
  PageRequest request;
  request.url = url;
  request.gbkSwitch = 1;
  request.ifNoneMatch = kEtag;
  request.ifModifiedSince = kDate;
  return request;
}

std::vector<std::string> linesNamed(const std::string& raw, const std::string& name) {
  std::vector<std::string> found;
  for (const std::string& line : headerLines(raw)) {
    std::string lowered = line.substr(0, name.size());
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lowered == name) found.push_back(line);
  }
  return found;
}

// The first stack takes "http://" addresses; an address without a scheme only the second does.
struct Stack {
  const char* name;
  bool withScheme;
};
constexpr Stack kStacks[] = {{"WinHTTP", true}, {"WinINet", false}};

std::string addressFor(const RawHttpRecorder& server, const Stack& stack) {
  const std::string url = server.url("/list");
  return stack.withScheme ? url : url.substr(std::string("http://").size());
}

TEST(ConditionalHeaders, ValidatorsGoOutUnlessTheHeaderTextNamesThemOrTheyCouldSplitTheRequest) {
  PageRequest request = conditionalRequest("http://a/");
  EXPECT_EQ(conditionalHeaderLines(request, {}),
            (std::vector<std::string>{"If-None-Match: \"v1\"", "If-Modified-Since: " + std::string(kDate)}));
  EXPECT_TRUE(isConditional(request));
  const std::vector<SentHeader> own = {{" if-none-match ", "\"mine\"", "if-none-match: \"mine\""}};
  EXPECT_EQ(conditionalHeaderLines(request, own),
            (std::vector<std::string>{"If-Modified-Since: " + std::string(kDate)}));
  request.ifNoneMatch = "\"v1\"\r\nX-Injected: 1";
  request.ifModifiedSince = "";
  EXPECT_TRUE(conditionalHeaderLines(request, {}).empty());
  EXPECT_FALSE(isConditional(request));
}

// On either stack: the validators are sent once each; a 304 is an unchanged page, no
// failure, and the second stack is not asked; a 304 that repeats no validator confirms those sent.
TEST(ConditionalHeaders, A304IsAnUnchangedPageOnEitherStack) {
  for (const Stack& stack : kStacks) {
    RawHttpRecorder server(kNotModified);
    const FetchReport report = fetchPageWithReport(conditionalRequest(addressFor(server, stack)));
    EXPECT_TRUE(report.notModified) << stack.name;
    EXPECT_EQ(report.problem, FetchProblem::None) << stack.name;
    EXPECT_EQ(report.cause, "") << stack.name;
    EXPECT_EQ(report.text, "") << stack.name;
    EXPECT_EQ(report.stack, stack.name);
    EXPECT_EQ(report.httpStatus, 304) << stack.name;
    EXPECT_EQ(report.etag, kEtag) << stack.name;
    EXPECT_EQ(report.lastModified, kDate) << stack.name;
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u) << stack.name << ": no second request";
    EXPECT_EQ(linesNamed(requests[0], "if-none-match:"), (std::vector<std::string>{"If-None-Match: \"v1\""}));
    EXPECT_EQ(linesNamed(requests[0], "if-modified-since:"),
              (std::vector<std::string>{"If-Modified-Since: " + std::string(kDate)}));
  }
}

// A changed page: read as always, its new validators reported for the next request.
TEST(ConditionalHeaders, AChangedPageIsReadWithItsNewValidators) {
  for (const Stack& stack : kStacks) {
    RawHttpRecorder server(
        okResponse("<li>new</li>", "ETag:  W/\"v2\" \r\nLast-Modified: Thu, 22 Oct 2015 08:00:00 GMT\r\n"));
    const FetchReport report = fetchPageWithReport(conditionalRequest(addressFor(server, stack)));
    EXPECT_FALSE(report.notModified) << stack.name;
    EXPECT_EQ(report.text, "<li>new</li>") << stack.name;
    EXPECT_EQ(report.etag, "W/\"v2\"") << stack.name;
    EXPECT_EQ(report.lastModified, "Thu, 22 Oct 2015 08:00:00 GMT") << stack.name;
  }
}

// A page without validators, fetched without any: nothing is sent, nothing reported; a page
// that changes with every request keeps being read.
TEST(ConditionalHeaders, APageWithoutValidatorsIsReadEveryTime) {
  RawHttpRecorder server(std::vector<std::string>{okResponse("<li>1</li>"), okResponse("<li>2</li>")});
  PageRequest request;
  request.url = server.url("/list");
  request.gbkSwitch = 1;
  for (const char* expected : {"<li>1</li>", "<li>2</li>"}) {
    const FetchReport report = fetchPageWithReport(request);
    EXPECT_EQ(report.text, expected);
    EXPECT_EQ(report.etag, "");
    EXPECT_EQ(report.lastModified, "");
    request.ifNoneMatch = report.etag;
    request.ifModifiedSince = report.lastModified;
  }
  for (const std::string& raw : server.requests()) {
    EXPECT_TRUE(linesNamed(raw, "if-none-match:").empty());
    EXPECT_TRUE(linesNamed(raw, "if-modified-since:").empty());
  }
}

// Only the answer to a conditional request is taken as unchanged: an odd 304 to a plain
// request is an empty page, as any empty answer.
TEST(ConditionalHeaders, A304ToAPlainRequestIsAnEmptyPage) {
  RawHttpRecorder server(kNotModified);
  PageRequest request;
  request.url = server.url("/list");
  const FetchReport report = fetchPageWithReport(request);
  EXPECT_FALSE(report.notModified);
  EXPECT_EQ(report.problem, FetchProblem::EmptyPage);
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace zorvqi
