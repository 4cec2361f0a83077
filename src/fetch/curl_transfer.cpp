/*
 * Runs one libcurl easy transfer and turns it into a TransferOutcome. perform sets the shared
 * options, certificate checks, error buffer, cookie lines and header list, and points onBody,
 * onHeader and onProgress at this object before its single curl_easy_perform. Those callbacks
 * share state with perform: onBody fills body_ and capped_, noteHeaderLine fills the validator
 * strings, and shouldStop sets stopRequested_ or idleTimedOut_. Once the transfer returns, perform
 * reads these flags to choose the status, then moves the kept values into the outcome.
 */
#include "fetch/curl_transfer.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "base/cancel_flag.h"
#include "base/event_pump.h"
#include "base/netscape_cookies.h"
#include "fetch/user_cookie.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  // call_once runs curl_global_init once per process, before the first curl_easy_init, however
  // many threads construct transfers at once.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void applySharedOptions(CURL* handle, const FetchLimits& limits) {
  // libcurl uses no signals, since transfers run on several threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
  // An empty proxy string turns off every proxy, including one named by environment variables.
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  // With decoding off, body_ holds the bytes as the server sent them, so maxBodyBytes counts
  // compressed bytes.
  curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  // An in-memory cookie engine: what one leg sets goes with the next, nothing is read or kept.
  curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
  // TIMEOUT_MS bounds the whole transfer, every redirect leg included; the idle limit is kept
  // separately in shouldStop.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
}

// Whether a Retry-After value has the shape of one: digits, or an HTTP date (letters, digits,
// blanks, ',', ':' and '-', no longer than the longest date form). Anything else, a control
// byte above all, is not taken from the server.
bool isRetryAfterValue(std::string_view value) {
  constexpr std::size_t kLongestDate = 40;
  if (value.empty() || value.size() > kLongestDate) return false;
  return std::all_of(value.begin(), value.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' ||
           c == ',' || c == ':' || c == '-';
  });
}

// Whether a validator (ETag, Last-Modified) can be kept and sent back as it came.
bool isValidatorValue(std::string_view value) {
  constexpr std::size_t kLongest = 256;
  // Bytes from 0x7F up are refused too, so a kept validator always passes isSendable in
  // conditional_headers.cpp when it is sent back.
  if (value.empty() || value.size() > kLongest) return false;
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte >= 0x7F;
  });
}

// The value of `line` when it is a header named `lowerName` (given with its colon), blanks
// and line end trimmed; nullopt for another header.
std::optional<std::string_view> headerValue(std::string_view line, std::string_view lowerName) {
  if (line.size() < lowerName.size()) return std::nullopt;
  // Only the line's byte is lowered, so lowerName must already be lower case; "ETag:" and "etag:"
  // both match "etag:".
  for (std::size_t i = 0; i < lowerName.size(); ++i) {
    if (asciiLower(line[i]) != lowerName[i]) return std::nullopt;
  }
  // For example 'ETag:  "v1"\r\n' with "etag:" leaves '  "v1"\r\n'; the loop drops CR LF, then the
  // blanks are trimmed to '"v1"'.
  std::string_view value = line.substr(lowerName.size());
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
  return trimBlanks(value);
}

bool sameCookie(const JarCookie& a, const JarCookie& b) {
  // Only host, includeSubdomains, path, name and value are compared, so a user cookie the site
  // changed in any of them counts as the site's and goes to the jar.
  return asciiLowered(a.host) == asciiLowered(b.host) && a.includeSubdomains == b.includeSubdomains &&
         a.path == b.path && a.name == b.name && a.value == b.value;
}

}  // namespace

CurlTransfer::CurlTransfer() {
  initialiseCurlOnce();
  // handle_ stays null when curl_easy_init fails; perform then returns the default outcome.
  handle_ = curl_easy_init();
}

CurlTransfer::~CurlTransfer() {
  if (handle_) curl_easy_cleanup(handle_);
  // curl_slist_free_all does nothing with a null list, so a transfer without header lines frees
  // nothing.
  curl_slist_free_all(headers_);
}

void CurlTransfer::addHeaderLine(const std::string& line) {
  // curl_slist_append returns null on failure and leaves the list as it was, so headers_ moves on
  // only when the line was added.
  if (curl_slist* grown = curl_slist_append(headers_, line.c_str())) headers_ = grown;
}

void CurlTransfer::setUserCookie(std::string_view host, std::string_view cookie) {
  userCookieLines_ = cookieEngineLines(cookie, host);
}

void CurlTransfer::useJarCookies(const std::vector<JarCookie>& cookies) {
  // Set even for an empty list, so perform still reports the engine's cookies and a site's first
  // cookies can reach the jar.
  jarInUse_ = true;
  jarCookieLines_.clear();
  for (const JarCookie& cookie : cookies) jarCookieLines_.push_back(netscapeCookieLine(cookie));
}

void CurlTransfer::trustCertificatesOf(const std::vector<std::string>& hosts) {
  // Replaces the earlier checks whole; they reach the handle only in perform.
  certificates_ = CertificateChecks(hosts);
}

TransferOutcome CurlTransfer::perform(const FetchLimits& limits) {
  if (!handle_) return {};
  limits_ = limits;
  // Taken on the calling thread, which is the one running onProgress during curl_easy_perform.
  cancelFlag_ = threadCancelFlag();
  // The idle time counts from the start of perform, not from construction.
  lastActivity_ = std::chrono::steady_clock::now();
  applySharedOptions(handle_, limits);
  certificates_.applyTo(handle_);
  // Emptied before the buffer is handed over, so curlWords can tell whether libcurl wrote words
  // for this transfer.
  errorText_[0] = '\0';
  curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorText_);
  // User lines go in before the jar's, so a jar cookie with the same host, path and name replaces
  // the user's in the engine.
  for (const std::string& line : userCookieLines_)
    curl_easy_setopt(handle_, CURLOPT_COOKIELIST, line.c_str());
  for (const std::string& line : jarCookieLines_) curl_easy_setopt(handle_, CURLOPT_COOKIELIST, line.c_str());
  curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
  curl_easy_setopt(handle_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
  curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, this);
  // Without this libcurl never calls onProgress, and neither cancelling nor the idle limit would
  // work.
  curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L);

  const CURLcode result = curl_easy_perform(handle_);
  TransferOutcome outcome;
  // httpStatus stays 0 when no response came.
  curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &outcome.httpStatus);
  if (const char* address = nullptr;
      curl_easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &address) == CURLE_OK && address)
    outcome.finalAddress = address;
  // These hold only the last response's values, since every status line clears them.
  outcome.retryAfter = std::move(retryAfter_);
  outcome.etag = std::move(etag_);
  outcome.lastModified = std::move(lastModified_);
  if (jarInUse_) {
    outcome.cookiesAfter = engineCookies();
    outcome.cookiesListed = true;
  }
  if (const char* type = nullptr;
      curl_easy_getinfo(handle_, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    outcome.contentType = type;
  // capped_ is checked before stopRequested_ because onBody's 0 makes curl_easy_perform fail;
  // without the flag a body cut at the cap would count as Failed. An idle time-out leaves
  // stopRequested_ false and falls through to failureOf.
  if (result == CURLE_OK) {
    outcome.status = TransferStatus::Complete;
  } else if (capped_) {
    outcome.status = TransferStatus::BodyCapped;
  } else if (stopRequested_) {
    outcome.status = TransferStatus::Cancelled;
  } else {
    outcome.status = TransferStatus::Failed;
    outcome.failure = failureOf(result);
    if (outcome.failure == TransferFailure::Certificate) outcome.curlMessage = curlWords(result);
    if (outcome.failure == TransferFailure::Other) outcome.curlMessage = curl_easy_strerror(result);
  }
  // Read before the move, so bodyBytes counts what arrived even when a failed or cancelled
  // transfer keeps no body.
  outcome.bodyBytes = body_.size();
  if (outcome.status == TransferStatus::Complete || outcome.status == TransferStatus::BodyCapped)
    outcome.body = std::move(body_);
  return outcome;
}

// The detailed words libcurl left for the failure, else its words for the code.
std::string CurlTransfer::curlWords(CURLcode result) const {
  return errorText_[0] != '\0' ? std::string(errorText_) : std::string(curl_easy_strerror(result));
}

TransferFailure CurlTransfer::failureOf(CURLcode result) const {
  // Checked first: an idle stop ends with libcurl's aborted-by-callback code, which the switch
  // would map to Other.
  if (idleTimedOut_) return TransferFailure::TimedOut;
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
      return TransferFailure::NameNotResolved;
    case CURLE_COULDNT_CONNECT:
      return TransferFailure::ConnectionRefused;
    case CURLE_OPERATION_TIMEDOUT:
      return TransferFailure::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return TransferFailure::Interrupted;
    case CURLE_PEER_FAILED_VERIFICATION:
      return TransferFailure::Certificate;
    case CURLE_TOO_MANY_REDIRECTS:
      return TransferFailure::TooManyRedirects;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return TransferFailure::Tls;
    default:
      return TransferFailure::Other;
  }
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  const std::size_t length = size * count;
  transfer->receivedBytes_ += length;
  if (transfer->body_.empty()) transfer->reserveAnnouncedBody();
  // room cannot underflow, since body_ never grows past maxBodyBytes. With a cap of 100, 90 bytes
  // held and a 30-byte chunk, room is 10: ten bytes are appended, capped_ is set and 0 stops
  // libcurl.
  const std::size_t room = transfer->limits_.maxBodyBytes - transfer->body_.size();
  transfer->body_.append(data, std::min(length, room));
  if (length <= room) return length;
  transfer->capped_ = true;
  return 0;  // ends the transfer; what fitted under the cap is kept
}

// A body of announced length is taken into one buffer instead of one grown and copied as it
// comes. What the length announces is only believed up to the body cap and 16 MiB.
void CurlTransfer::reserveAnnouncedBody() {
  // Stays -1 when no length is known, as with a chunked body, and then nothing is reserved.
  curl_off_t announced = -1;
  if (curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK ||
      announced <= 0)
    return;
  constexpr std::size_t kLargestReserve = 16 * 1024 * 1024;
  // An announced 200 MiB under the 64 MiB cap reserves 16 MiB; an announced 5000 bytes reserves
  // 5000.
  body_.reserve(std::min({static_cast<std::size_t>(announced), limits_.maxBodyBytes, kLargestReserve}));
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  // Header bytes count as activity for the idle limit.
  transfer->receivedBytes_ += size * count;
  transfer->noteHeaderLine(std::string_view(data, size * count));
  return size * count;
}

// Keeps the Retry-After, ETag and Last-Modified values of the response under way; a new
// status line starts a response.
void CurlTransfer::noteHeaderLine(std::string_view line) {
  // Each redirect leg and each interim response starts with a status line, so validators of an
  // earlier leg never reach the outcome.
  if (line.starts_with("HTTP/")) {
    retryAfter_.clear();
    etag_.clear();
    lastModified_.clear();
    return;
  }
  // A later line of the same name overwrites the value; a malformed one is skipped and keeps the
  // earlier value.
  if (const auto value = headerValue(line, "retry-after:"); value && isRetryAfterValue(*value))
    retryAfter_ = std::string(*value);
  if (const auto value = headerValue(line, "etag:"); value && isValidatorValue(*value))
    etag_ = std::string(*value);
  if (const auto value = headerValue(line, "last-modified:"); value && isValidatorValue(*value))
    lastModified_ = std::string(*value);
}

// What the cookie engine holds now, less the user's cookies where they are still as given.
std::vector<JarCookie> CurlTransfer::engineCookies() const {
  std::vector<JarCookie> userCookies;
  // The user's lines are parsed back, so they compare in the same form as the engine's list.
  for (const std::string& line : userCookieLines_) {
    if (std::optional<JarCookie> cookie = parseNetscapeCookieLine(line))
      userCookies.push_back(std::move(*cookie));
  }
  curl_slist* list = nullptr;
  std::vector<JarCookie> cookies;
  // When the list cannot be read, no cookies are returned, though perform still marks them as
  // listed.
  if (curl_easy_getinfo(handle_, CURLINFO_COOKIELIST, &list) != CURLE_OK) return cookies;
  for (const curl_slist* item = list; item; item = item->next) {
    std::optional<JarCookie> cookie = parseNetscapeCookieLine(item->data);
    if (!cookie) continue;
    const bool users = std::any_of(userCookies.begin(), userCookies.end(),
                                   [&](const JarCookie& user) { return sameCookie(user, *cookie); });
    if (!users) cookies.push_back(std::move(*cookie));
  }
  curl_slist_free_all(list);
  return cookies;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  // A nonzero return makes libcurl abort the transfer.
  return static_cast<CurlTransfer*>(self)->shouldStop(uploaded) ? 1 : 0;
}

bool CurlTransfer::shouldStop(curl_off_t uploaded) {
  if ((cancelFlag_ && cancelFlag_->isCancelled()) || programStopping()) {
    stopRequested_ = true;
    return true;
  }
  const auto now = std::chrono::steady_clock::now();
  // Activity is received bytes plus uploaded bytes; any change restarts the idle clock.
  const std::size_t activity = receivedBytes_ + static_cast<std::size_t>(uploaded);
  if (activity != lastActivityBytes_) {
    lastActivityBytes_ = activity;
    lastActivity_ = now;
    return false;
  }
  // With idleTimeout 50 s, the first progress call at least 50 s after the last change stops the
  // transfer.
  idleTimedOut_ = now - lastActivity_ >= limits_.idleTimeout;
  return idleTimedOut_;
}

}  // namespace zorvqi
