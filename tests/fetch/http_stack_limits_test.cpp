// The limits and the cancel flag as both HTTP stacks honour them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/cancel_flag.h"
#include "fetch/winhttp_client.h"
#include "fetch/wininet_client.h"
#include "support/raw_http_recorder.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using testing::okResponse;
using testing::RawHttpRecorder;

// One HTTP stack as two entry points: fetch gives only the body text, and transfer gives the
// fuller TransferOutcome with its status, failure kind and byte count.
struct HttpStack {
  const char* name;
  std::string (*fetch)(const PageRequest&, const FetchLimits&);
  TransferOutcome (*transfer)(const PageRequest&, const FetchLimits&);
};

// Responses whose connection closes after the headers and part of the body.
struct CutResponse {
  // Each entry is one server answer cut short, with the number of body bytes the client receives
  // before the connection closes.
  const char* name;
  const char* response;
  std::size_t bytesBeforeTheCut;
};

// The bytes before the cut: "<ul><li>9</li>" is 14, the chunked form sends two 7-byte chunks with
// no final zero chunk (14), and the headers-only answer sends 0.
const CutResponse kCutResponses[] = {
    {"ShorterThanItsContentLength",
     "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n<ul><li>9</li>", 14},
    {"ChunkedWithoutTheLastChunk",
     "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
     "7\r\n<ul><li\r\n7\r\n>9</li>\r\n",
     14},
    {"HeadersOnlyWithAContentLength", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\nConnection: close\r\n\r\n",
     0},
};

// Each test runs once per stack, and the stack is taken from GetParam.
class HttpStackLimitsTest : public ::testing::TestWithParam<HttpStack> {
 protected:
  // The request carries only the url, so every other field keeps its default.
  static PageRequest requestFor(const RawHttpRecorder& server) {
    PageRequest request;
    request.url = server.url("/list");
    return request;
  }
  // With no limits given, the stack's default limits apply.
  static std::string fetch(const RawHttpRecorder& server, const FetchLimits& limits = {}) {
    return GetParam().fetch(requestFor(server), limits);
  }
};

// A cut body yields an empty body, yet bodyBytes still counts what arrived and the 200 status is
// kept. The plain fetch also gives "".
TEST_P(HttpStackLimitsTest, BodyCutAfterItsHeadersGivesNothing) {
  for (const CutResponse& cut : kCutResponses) {
    RawHttpRecorder server(cut.response);
    const TransferOutcome outcome = GetParam().transfer(requestFor(server), {});
    EXPECT_EQ(outcome.status, TransferStatus::Failed) << cut.name;
    EXPECT_EQ(outcome.failure, TransferFailure::Interrupted) << cut.name;
    EXPECT_EQ(outcome.body, "") << cut.name;
    EXPECT_EQ(outcome.bodyBytes, cut.bytesBeforeTheCut) << cut.name;
    EXPECT_EQ(outcome.httpStatus, 200) << cut.name;
    EXPECT_EQ(fetch(server), "") << cut.name;
  }
}

// The same bodies, whole, are pages: only the cut makes them fail.
TEST_P(HttpStackLimitsTest, WholeBodiesOfTheSameFormsArePages) {
  // Content-Length 14 matches the body exactly, and the chunked form ends with its zero chunk.
  // Both must come back whole.
  RawHttpRecorder lengthServer(
      "HTTP/1.1 200 OK\r\nContent-Length: 14\r\nConnection: close\r\n\r\n<ul><li>9</li>");
  EXPECT_EQ(fetch(lengthServer), "<ul><li>9</li>");
  RawHttpRecorder chunkedServer(
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
      "7\r\n<ul><li\r\n7\r\n>9</li>\r\n0\r\n\r\n");
  EXPECT_EQ(fetch(chunkedServer), "<ul><li>9</li>");
}

// The 5 s bound is far above the 300 ms idle limit, so it only catches a stack that ignores that
// limit.
TEST_P(HttpStackLimitsTest, SilentServerEndsAtTheIdleLimit) {
  RawHttpRecorder server("", RawHttpRecorder::Mode::Silent);
  FetchLimits limits;
  limits.idleTimeout = std::chrono::milliseconds(300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch(server, limits), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5) * testing::kTimeScale);
}

// A cap below the body length returns the prefix. A cap equal to the length returns the whole
// body, so reaching the cap exactly is not a cut.
TEST_P(HttpStackLimitsTest, LongBodyIsCutAtTheCap) {
  const std::string body(100000, 'b');
  RawHttpRecorder server(okResponse(body));
  FetchLimits limits;
  limits.maxBodyBytes = 5000;
  EXPECT_EQ(fetch(server, limits), body.substr(0, 5000));
  limits.maxBodyBytes = body.size();
  EXPECT_EQ(fetch(server, limits), body);
}

// The cancel flag is installed only on the worker thread through ScopedThreadCancelFlag. The main
// thread waits until the recorder has seen the request, so the cancel lands in the middle of a
// transfer.
TEST_P(HttpStackLimitsTest, CancelFlagEndsTheTransferWithinASecond) {
  RawHttpRecorder server("", RawHttpRecorder::Mode::Silent);
  CancelFlag flag;
  std::string body = "unset";
  std::chrono::steady_clock::duration took{};
  std::thread worker([&] {
    ScopedThreadCancelFlag scoped(&flag);
    const auto start = std::chrono::steady_clock::now();
    body = fetch(server);
    took = std::chrono::steady_clock::now() - start;
  });
  while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto cancelledAt = std::chrono::steady_clock::now();
  flag.cancel();
  worker.join();
  EXPECT_EQ(body, "");
  EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt,
            std::chrono::milliseconds(1500) * testing::kTimeScale);
  // A positive duration shows the worker really ran the fetch before join returned.
  EXPECT_GT(took, std::chrono::milliseconds(0));
}

// The suite name uses each stack's name, so failures read as BothStacks/...WinHttp or ...WinInet.
INSTANTIATE_TEST_SUITE_P(BothStacks, HttpStackLimitsTest,
                         ::testing::Values(HttpStack{"WinHttp", &winHttpFetch, &winHttpTransfer},
                                           HttpStack{"WinInet", &winInetFetch, &winInetTransfer}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvqi
