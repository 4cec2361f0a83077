// The fields of one page fetch, as a plan or the plan editor holds them.
//
// Contract: every text is GBK. The switches are integers as stored with a plan: only the
// value 1 turns a switch on. Markers may be empty; they only serve the start-marker check
// that decides whether the second HTTP stack is tried. `trustedHosts` are the hosts whose
// certificates the user takes as they are (`信任证书主机` of the settings in force; the
// certificate of any other https host is checked, certificate_checks.h); the caller fills
// them. `ifNoneMatch` / `ifModifiedSince` are the validators of the page's last answer,
// sent back so an unchanged page answers 304 (fetch_report.h). With `useCookieJar`,
// `jarCookies` (the jar's cookies for the request's host, store/cookie_jar.h) go through the
// transfer's cookie engine beside the plan's own cookie (curl_transfer.h).
// Thread safety: a plain value.
#pragma once

#include <string>
#include <vector>

#include "base/jar_cookie.h"

namespace zorvqi {

struct PageRequest {
  std::string url;
  int postSwitch = 0;  // 1: POST, otherwise GET
  std::string postData;
  std::string cookie;
  std::string headerText;  // lines "Name:value" separated by "\r\n"
  int gbkSwitch = 0;       // 1: the page is GBK, otherwise UTF-8
  int gzipSwitch = 0;      // 1: a zlib body is decompressed too, and deflate may be asked for
  std::string startMarker;
  std::string endMarker;
  std::vector<std::string> trustedHosts;
  std::string ifNoneMatch;      // sent as If-None-Match when not empty
  std::string ifModifiedSince;  // sent as If-Modified-Since when not empty
  bool useCookieJar = false;    // the jar's cookies go through libcurl's cookie engine
  std::vector<JarCookie> jarCookies;

  bool isPost() const { return postSwitch == 1; }
};

}  // namespace zorvqi
