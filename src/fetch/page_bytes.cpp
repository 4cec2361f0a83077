/*
 * Fetches a page's raw bytes by trying the WinHTTP transfer first and the WinINet transfer only
 * when the first yields no usable body, decompressing a gzip body and passing any other through.
 * The result carries the winning transfer's final address, falling back to the request URL, and
 * its Content-Type. When neither transfer gives a body, it carries both stacks' causes joined.
 */
#include "fetch/page_bytes.h"

#include "base/cancel_flag.h"
#include "fetch/gunzip_body.h"
#include "fetch/transfer_cause.h"
#include "fetch/winhttp_client.h"
#include "fetch/wininet_client.h"

namespace zorvqi {
namespace {

// The stack's body, decompressed when it is gzip; nothing for a transfer that failed.
std::string usableBody(const TransferOutcome& transfer) {
  // A body cut at the cap still counts as usable.
  if (transfer.status != TransferStatus::Complete && transfer.status != TransferStatus::BodyCapped) return {};
  // Only gzip is decompressed here, not zlib; a body that decompresses to nothing then counts as
  // no body.
  return startsLikeGzip(transfer.body) ? gunzipBody(transfer.body) : transfer.body;
}

std::string emptyCause(const TransferOutcome& transfer) {
  const std::string cause = transferCause(transfer);
  // Covers a transfer that reports no cause of its own yet gave an empty body.
  return cause.empty() ? std::string("页面为空") : cause;
}

PageBytes pageOf(TransferOutcome transfer, std::string body, const PageRequest& request) {
  PageBytes page;
  page.bytes = std::move(body);
  page.address = transfer.finalAddress.empty() ? request.url : std::move(transfer.finalAddress);
  page.contentType = std::move(transfer.contentType);
  return page;
}

}  // namespace

PageBytes fetchPageBytes(const PageRequest& request, const FetchLimits& limits) {
  TransferOutcome first = winHttpTransfer(request, limits);
  std::string body = usableBody(first);
  if (!body.empty()) return pageOf(std::move(first), std::move(body), request);
  const std::string firstCause = emptyCause(first);
  // An abandoned worker skips the second stack and reports only the first cause.
  if (threadWorkAbandoned()) return {{}, request.url, {}, firstCause};
  TransferOutcome second = winInetTransfer(request, limits);
  body = usableBody(second);
  if (!body.empty()) return pageOf(std::move(second), std::move(body), request);
  // Address and Content-Type of a failed fetch come from the second transfer.
  PageBytes none = pageOf(second, {}, request);
  none.cause = "WinHTTP：" + firstCause + "；WinINet：" + emptyCause(second);
  return none;
}

}  // namespace zorvqi
