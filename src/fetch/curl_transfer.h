// One libcurl transfer with the settings both HTTP stacks share.
//
// Contract: a `CurlTransfer` owns one easy handle and its header list. The stack sets its
// own options on `handle()` and adds header lines, then calls `perform` once. Shared
// settings: HTTP/1.1, redirects followed (at most 10, http and https only), no proxy (a
// direct connection, whatever the environment says), certificates checked on every https leg
// except those of the hosts given to `trustCertificatesOf` (certificate_checks.h), no
// automatic content decoding, no signals, the limits of `FetchLimits`, and a cookie engine
// of its own in memory: cookies a response sets go with the later legs of the same
// transfer; nothing is read from or written to disk, nothing outlives the transfer. The
// user's cookie joins that engine as host-only cookies of the request's host
// (user_cookie.h), so it merges with the site's into one Cookie line. Given the cookie
// jar's cookies (`useJarCookies`), the engine holds them too, after the user's (a jar cookie
// of the same host, path and name is the fresher and wins), and the outcome's
// `cookiesAfter` is what the engine holds once the transfer is over (the site's new and
// renewed cookies in, the ones it deleted or let expire out), less the user's own cookies
// as the user gave them, which are the plan's and not the jar's. The transfer ends
// early when the calling thread's cancel flag is set or the program begins to stop, within
// about a second. The body is kept up to `maxBodyBytes`; a longer body ends the transfer
// with what was read up to the cap. Only a complete body, or one cut at the cap, is kept: a
// transfer that fails or is cancelled part way keeps none, since what came before the break
// is not the page (a body shorter than its Content-Length or a chunked body without its last
// chunk is such a failure); `bodyBytes` still tells how much of it arrived. The outcome also
// tells what answered: the last response's HTTP status, Retry-After, ETag and Last-Modified
// values, the address of
// the last leg, and how the transfer failed (`TransferFailure`, with libcurl's own words for
// a refused certificate and for anything else; the last leg's address is then the one whose
// certificate was refused).
// Thread safety: one object per request and thread; objects on different threads are
// independent.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/jar_cookie.h"
#include "fetch/certificate_checks.h"
#include "fetch/fetch_limits.h"

namespace zorvqi {

class CancelFlag;

enum class TransferStatus { Complete, BodyCapped, Failed, Cancelled };

// Why a transfer failed. `Interrupted`: the connection broke off once the request was out,
// before the response was whole.
// `Certificate`: a leg's certificate failed its check. `TooManyRedirects`: the answers went
// on redirecting past kMaxRedirects legs (a loop, mostly).
enum class TransferFailure {
  None,
  NameNotResolved,
  ConnectionRefused,
  TimedOut,
  Tls,
  Certificate,
  Interrupted,
  TooManyRedirects,
  Other
};

inline constexpr long kMaxRedirects = 10;

struct TransferOutcome {
  TransferStatus status = TransferStatus::Failed;
  std::string body;
  std::size_t bodyBytes = 0;            // the body bytes that arrived, kept or not
  long httpStatus = 0;                  // of the last response; 0 when none came
  std::string retryAfter;               // the last response's Retry-After value, blanks trimmed; empty
                                        // unless digits or an HTTP date's characters
  std::string finalAddress;             // the address of the last leg
  std::string contentType;              // the last response's Content-Type value, as sent
  std::string etag;                     // the last response's ETag and Last-Modified values, blanks
  std::string lastModified;             // trimmed; empty when absent or holding a control byte
  std::vector<JarCookie> cookiesAfter;  // the engine after the transfer, with jar cookies only
  bool cookiesListed = false;           // cookiesAfter was read from the engine
  TransferFailure failure = TransferFailure::None;
  std::string curlMessage;  // libcurl's words for a failure of kind Certificate or Other
};

class CurlTransfer {
 public:
  CurlTransfer();
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Null when libcurl could not make a handle; `perform` then fails.
  CURL* handle() const { return handle_; }
  // Adds one raw header line, given in libcurl's form ("Name: value", "Name;" to send an
  // empty value, "Name:" to suppress a header libcurl would add).
  void addHeaderLine(const std::string& line);
  // The user's cookie text, sent to `host` on every leg that stays there.
  void setUserCookie(std::string_view host, std::string_view cookie);
  // The cookie jar's cookies for this request; `cookiesAfter` is filled only after this.
  void useJarCookies(const std::vector<JarCookie>& cookies);
  // The hosts whose certificates are taken as they are (GBK, as the settings hold them).
  void trustCertificatesOf(const std::vector<std::string>& hosts);

  TransferOutcome perform(const FetchLimits& limits);

 private:
  void reserveAnnouncedBody();
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
  void noteHeaderLine(std::string_view line);
  std::vector<JarCookie> engineCookies() const;
  TransferFailure failureOf(CURLcode result) const;
  std::string curlWords(CURLcode result) const;
  static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);
  bool shouldStop(curl_off_t uploaded);

  CURL* handle_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::vector<std::string> userCookieLines_;
  std::vector<std::string> jarCookieLines_;
  bool jarInUse_ = false;
  std::string etag_;
  std::string lastModified_;
  CertificateChecks certificates_;
  char errorText_[CURL_ERROR_SIZE] = {};
  FetchLimits limits_;
  std::string body_;
  bool capped_ = false;
  bool stopRequested_ = false;
  bool idleTimedOut_ = false;
  std::string retryAfter_;
  CancelFlag* cancelFlag_ = nullptr;
  std::size_t receivedBytes_ = 0;
  std::size_t lastActivityBytes_ = 0;
  std::chrono::steady_clock::time_point lastActivity_;
};

}  // namespace zorvqi
