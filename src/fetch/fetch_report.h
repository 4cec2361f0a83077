// A page fetch with what it found out on the way: which stack answered, the HTTP status, the
// byte count, the final address and, when no usable page came, why.
//
// Contract: `fetchPageWithReport` does exactly what `fetchPage` does (fetch_page.h) and
// returns its text together with a report. The report is the one of the stack whose text is
// returned: the first stack's when it gave a usable page or when the fetch's time limit left
// nothing for the second, else the second's, whose cause then names both
// ("WinHTTP：...；WinINet：..."). A problem is set even when the page was used: an HTTP
// status of 400 or more is `HttpError` (error pages are read like any page). A transfer that
// broke off part way gave no page: it is `Unreachable`, with `bytes` counting the body bytes
// that came before the break. Causes are the program's words (GBK): the name not resolved,
// the connection refused, a time-out, a TLS failure, a refused certificate ("证书无效：" with
// libcurl's reason and the host whose certificate it was), the connection broken off
// ("连接中断（已收到 N 字节）"), a redirect loop ("重定向超过 10 次，可能是循环重定向（最后到
// address）"), the body cap reached, "HTTP NNN" with its Retry-After value,
// no start marker, an empty page. A conditional request (the request's validators,
// conditional_headers.h) answered 304 is no failure: `notModified`, problem None, no text,
// and the second stack is not tried. Every answer's ETag and Last-Modified are reported (a
// 304 that repeats none confirms those sent), for the caller to keep once the page has been
// used. With `useCookieJar`, `jarCookiesAfter` is the transfer's cookie engine at its end
// (curl_transfer.h), for the caller to write back to the jar; the report of the second
// stack carries that stack's. Thread safety: as `fetchPage`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/jar_cookie.h"

#include "fetch/fetch_limits.h"
#include "fetch/page_request.h"

namespace zorvqi {

enum class FetchProblem { None, Unreachable, HttpError, NoStartMarker, EmptyPage, Cancelled };

struct FetchReport {
  std::string text;               // what fetchPage returns
  std::string stack;              // "WinHTTP" or "WinINet"
  long httpStatus = 0;            // 0: no response
  std::size_t bytes = 0;          // the body bytes received, of a transfer that broke off too
  std::string finalAddress;       // after redirects
  std::string retryAfter;         // the Retry-After value of the response, if any
  bool passwordForm = false;      // the page holds <input type="password"
  bool startMarkerFound = false;  // the start marker is empty or in the normalised page
  bool endMarkerFound = false;    // the end marker is empty or after the start marker
  FetchProblem problem = FetchProblem::None;
  std::string cause;         // empty when nothing went wrong
  bool notModified = false;  // a 304 answer to a conditional request: no text, no problem
  std::string etag;          // the answer's validators, empty when none
  std::string lastModified;
  std::vector<JarCookie> jarCookiesAfter;  // the cookie engine after the transfer (useCookieJar only)
};

FetchReport fetchPageWithReport(const PageRequest& request, const FetchLimits& limits = {});

}  // namespace zorvqi
