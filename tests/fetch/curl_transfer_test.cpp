// The Retry-After value a transfer takes from a server, against a raw loopback server.
#include "fetch/curl_transfer.h"

#include <gtest/gtest.h>

#include <string>

#include "fetch/fetch_report.h"
#include "support/raw_http_recorder.h"

namespace zorvqi {
namespace {

struct RetryAfterCase {
  const char* sent;
  const char* taken;
};

class RetryAfterValues : public ::testing::TestWithParam<RetryAfterCase> {};

// Only digits or an HTTP date are taken; anything else (a terminal escape above all) is as if
// the server had sent none, so it reaches no status line, health cause or terminal.
TEST_P(RetryAfterValues, AreTakenOnlyInTheirOwnShape) {
  const RetryAfterCase& c = GetParam();
  testing::RawHttpRecorder server(std::string("HTTP/1.1 503 Service Unavailable\r\nRetry-After: ") + c.sent +
                                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  PageRequest request;
  request.url = server.url("/list");
  request.gbkSwitch = 1;
  const FetchReport report = fetchPageWithReport(request);
  EXPECT_EQ(report.httpStatus, 503);
  EXPECT_EQ(report.retryAfter, c.taken) << c.sent;
  EXPECT_EQ(report.cause.find('\x1b'), std::string::npos) << report.cause;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetryAfterValues,
    ::testing::Values(RetryAfterCase{"120", "120"}, RetryAfterCase{"  7 ", "7"},
                      RetryAfterCase{"Wed, 21 Oct 2015 07:28:00 GMT", "Wed, 21 Oct 2015 07:28:00 GMT"},
                      RetryAfterCase{"Sunday, 06-Nov-94 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT"},
                      RetryAfterCase{"Sun Nov  6 08:49:37 1994", "Sun Nov  6 08:49:37 1994"},
                      RetryAfterCase{"\x1b[2J60", ""}, RetryAfterCase{"60\x07", ""},
                      RetryAfterCase{"60\x7f", ""}, RetryAfterCase{"60; rm", ""},
                      RetryAfterCase{"12345678901234567890123456789012345678901", ""}));

}  // namespace
}  // namespace zorvqi
