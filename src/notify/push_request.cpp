/*
 * Sends one HTTP(S) POST with libcurl and reports either the status and reply body (capped at 64
 * KiB) or a failure text. Each call creates and frees its own easy handle; `Transfer` collects the
 * body and, in the progress callback, aborts when the thread's cancel flag is set or the program
 * is stopping. `postForm` wraps it for form bodies, and `replySummary` turns a reply into a short
 * trimmed GBK text cut at whole UTF-8 characters, falling back to the status text.
 */
#include "notify/push_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <string_view>

#include "base/cancel_flag.h"
#include "base/curl_global.h"
#include "base/event_pump.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

constexpr std::size_t kReplyCap = 64 * 1024;
constexpr std::size_t kSummaryCap = 300;

struct Transfer {
  std::string body;
  CancelFlag* cancelFlag = nullptr;
  bool cancelled = false;

  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    // Appends only up to the 64 KiB cap but reports every byte as consumed, so libcurl continues
    // and the excess is discarded instead of failing the transfer.
    t->body.append(data, std::min(size * count, kReplyCap - std::min(kReplyCap, t->body.size())));
    return size * count;
  }
  static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    // Returning nonzero makes libcurl abort the transfer; `cancelled` lets the caller tell this
    // apart from a network error.
    t->cancelled = (t->cancelFlag && t->cancelFlag->isCancelled()) || programStopping();
    return t->cancelled ? 1 : 0;
  }
};

}  // namespace

PushReply postRequest(const PushPost& post, std::chrono::milliseconds limit) {
  initialiseCurlOnce();
  PushReply reply;
  CURL* handle = curl_easy_init();
  if (!handle) {
    reply.failure = "libcurl could not start";
    return reply;
  }
  Transfer transfer;
  transfer.cancelFlag = threadCancelFlag();
  char error[CURL_ERROR_SIZE] = {};
  curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + post.contentType).c_str());
  for (const std::string& line : post.headerLines) headers = curl_slist_append(headers, line.c_str());
  curl_easy_setopt(handle, CURLOPT_URL, post.address.c_str());
  // Restricts the transfer to http and https, for redirects too.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Tells libcurl not to use signals for timeouts, which libcurl requires when used from several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy string turns proxy use off, even one set through environment variables.
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limit.count()));
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "zorvqi");
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  // The body size is given explicitly, so libcurl does not compute it with strlen.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post.body.size()));
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, post.body.c_str());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  // Progress calls are off by default; without this the cancel callback would never run.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

  const CURLcode result = curl_easy_perform(handle);
  if (result == CURLE_OK) {
    // Any completed exchange counts as answered, whatever its HTTP status; judging the status is
    // left to the caller.
    reply.answered = true;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(transfer.body);
  } else if (transfer.cancelled) {
    reply.failure = "已取消";
  } else {
    // libcurl's detailed error buffer is preferred, with the generic text for the code as a
    // fallback.
    reply.failure = error[0] ? error : curl_easy_strerror(result);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(handle);
  return reply;
}

PushReply postForm(const std::string& address, const std::string& form, std::chrono::milliseconds limit) {
  return postRequest({address, "application/x-www-form-urlencoded", form, {}}, limit);
}

std::string httpStatusText(long status) {
  return "HTTP " + std::to_string(status);
}

std::string replySummary(const PushReply& reply) {
  std::string_view body = reply.body;
  while (!body.empty() && static_cast<unsigned char>(body.front()) <= ' ') body.remove_prefix(1);
  while (!body.empty() && static_cast<unsigned char>(body.back()) <= ' ') body.remove_suffix(1);
  if (body.empty()) return httpStatusText(reply.status);
  if (body.size() > kSummaryCap) {
    std::size_t end = kSummaryCap;
    while (end > 0 && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;
    body = body.substr(0, end);
  }
  return utf8ToGbk(body);
}

}  // namespace zorvqi
