#include "fetch/fetch_report.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "base/cancel_flag.h"
#include "fetch/conditional_headers.h"
#include "fetch/page_text_steps.h"
#include "fetch/request_address.h"
#include "fetch/transfer_cause.h"
#include "fetch/winhttp_client.h"
#include "fetch/wininet_client.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr long kFirstErrorStatus = 400;
constexpr long kNotModified = 304;

std::string httpCause(const TransferOutcome& transfer) {
  std::string cause = "HTTP " + decimalText(transfer.httpStatus);
  if (!transfer.retryAfter.empty()) cause += "，Retry-After: " + transfer.retryAfter;
  return cause;
}

// The body cap in the largest whole unit that states it exactly.
std::string sizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024;
  const auto text = [](std::size_t count) { return decimalText(static_cast<std::int64_t>(count)); };
  if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0) return text(bytes / (kKiB * kKiB)) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return text(bytes / kKiB) + " KiB";
  return text(bytes) + " 字节";
}

bool answeredNotModified(const TransferOutcome& transfer, const PageRequest& request) {
  return transfer.status == TransferStatus::Complete && transfer.httpStatus == kNotModified &&
         isConditional(request);
}

// What a transfer tells besides its page: the answer, its validators and the jar's cookies.
// A 304 that sends no validator again confirms the ones that were sent.
FetchReport answerOf(const char* stack, TransferOutcome& transfer, const PageRequest& request) {
  FetchReport report;
  report.stack = stack;
  report.httpStatus = transfer.httpStatus;
  report.bytes = transfer.bodyBytes;
  report.finalAddress = transfer.finalAddress;
  report.retryAfter = transfer.retryAfter;
  report.notModified = answeredNotModified(transfer, request);
  report.etag = std::move(transfer.etag);
  report.lastModified = std::move(transfer.lastModified);
  if (report.notModified && report.etag.empty()) report.etag = request.ifNoneMatch;
  if (report.notModified && report.lastModified.empty()) report.lastModified = request.ifModifiedSince;
  // A transfer that never started leaves the jar's cookies as they were sent.
  if (transfer.cookiesListed) {
    report.jarCookiesAfter = std::move(transfer.cookiesAfter);
  } else if (request.useCookieJar) {
    report.jarCookiesAfter = request.jarCookies;
  }
  return report;
}

// One stack's transfer and page text, judged.
FetchReport reportOf(const char* stack, TransferOutcome transfer, const PageRequest& request,
                     const FetchLimits& limits) {
  FetchReport report = answerOf(stack, transfer, request);
  if (report.notModified) return report;
  const PageText page = readPageIntoReport(transfer.body, request, report);

  if (transfer.status == TransferStatus::Cancelled) {
    report.problem = FetchProblem::Cancelled;
  } else if (transfer.status == TransferStatus::Failed) {
    report.problem = FetchProblem::Unreachable;
    report.cause = transferCause(transfer);
  } else if (transfer.httpStatus >= kFirstErrorStatus) {
    report.problem = FetchProblem::HttpError;
    report.cause = httpCause(transfer);
  } else if (page.startMarkerMissing) {
    report.problem = FetchProblem::NoStartMarker;
    report.cause = "页面中没有开始标记";
  } else if (report.text.empty()) {
    report.problem = FetchProblem::EmptyPage;
    report.cause = page.problem.empty() ? "页面为空" : page.problem;
  } else if (!page.problem.empty()) {
    report.cause = page.problem;
  } else if (transfer.status == TransferStatus::BodyCapped) {
    const std::string cap = sizeText(limits.maxBodyBytes);
    report.cause = "页面超过 " + cap + "，只读了前 " + cap;
  }
  return report;
}

// The limits of the second stack: what the first left of the fetch's time; none when nothing is left.
std::optional<FetchLimits> limitsLeft(const FetchLimits& limits,
                                      std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left <= std::chrono::milliseconds::zero()) return std::nullopt;
  FetchLimits rest = limits;
  rest.totalTimeout = left;
  rest.connectTimeout = std::min(limits.connectTimeout, left);
  return rest;
}

// The request the second stack sends: with the jar, the cookies as the first stack left them.
PageRequest secondRequest(const PageRequest& request, const FetchReport& first) {
  PageRequest second = request;
  if (request.useCookieJar) second.jarCookies = first.jarCookiesAfter;
  return second;
}

}  // namespace

FetchReport fetchPageWithReport(const PageRequest& request, const FetchLimits& limits) {
  const auto deadline = std::chrono::steady_clock::now() + limits.totalTimeout;
  FetchReport first = reportOf("WinHTTP", winHttpTransfer(request, limits), request, limits);
  if (!first.text.empty() || first.notModified || threadWorkAbandoned()) return first;
  const std::optional<FetchLimits> rest = limitsLeft(limits, deadline);
  if (!rest) return first;
  const PageRequest again = secondRequest(request, first);
  FetchReport second = reportOf("WinINet", winInetTransfer(again, *rest), again, limits);
  if (second.text.empty() && !first.cause.empty() && !second.cause.empty())
    second.cause = first.stack + "：" + first.cause + "；" + second.stack + "：" + second.cause;
  return second;
}

}  // namespace zorvqi
