/*
 * Builds and performs one libcurl transfer for a PageRequest in the first stack's manner.
 * winHttpTransfer refuses a URL that is not http or https with an Other failure, then sets the
 * address, the method and body, the header lines and cookie from winHttpRequestHeaders, the jar
 * cookies when the request uses the jar, and the trusted hosts, and performs the transfer under
 * the limits; winHttpFetch keeps only its body.
 */
#include "fetch/winhttp_client.h"

#include "fetch/conditional_headers.h"
#include "fetch/curl_header_line.h"
#include "fetch/curl_transfer.h"
#include "fetch/header_text.h"
#include "fetch/request_address.h"
#include "fetch/sent_headers.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

bool hasHttpScheme(std::string_view url) {
  const std::string lowered = asciiLowered(url.substr(0, 8));
  return lowered.starts_with("http://") || lowered.starts_with("https://");
}

void setMethodAndBody(CURL* handle, const PageRequest& request) {
  if (request.isPost()) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
  } else if (!request.postData.empty()) {
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
  } else {
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    return;
  }
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postData.size()));
  // libcurl keeps this pointer rather than a copy, so the request's postData must stay alive until
  // the transfer is performed.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.postData.c_str());
}

std::vector<SentHeader> headerTextLines(const PageRequest& request, const std::string& address) {
  const std::string headerText =
      capitaliseHeaderNames(completeHeaders(request.headerText, address, request.isPost()));
  std::vector<SentHeader> headers;
  for (HeaderField& field : headerFields(headerText)) {
    // Fields for which curlHeaderLine gives no line are dropped.
    if (auto line = curlHeaderLine(field.name, field.value)) {
      headers.push_back(SentHeader{std::move(field.name), std::move(field.value), std::move(*line)});
    }
  }
  return headers;
}

}  // namespace

WinHttpRequestHeaders winHttpRequestHeaders(const PageRequest& request) {
  const std::string address = winHttpAddress(request.url);
  std::vector<SentHeader> headers = headerTextLines(request, address);
  WinHttpRequestHeaders built;
  // The cookie from settleHeaders wins; only when it is empty does the request's own cookie text,
  // cleaned and trimmed, take its place.
  built.cookie = settleHeaders(headers, request.gzipSwitch == 1);
  if (built.cookie.empty()) built.cookie = trimSpaces(cleanedCookie(request.cookie));
  bool hasContentType = false;
  for (const SentHeader& header : headers) {
    built.lines.push_back(header.line);
    hasContentType = hasContentType || asciiLowered(header.name) == "content-type";
  }
  // libcurl would label any body as a form; only the header text names a body's type.
  if (!hasContentType && !request.postData.empty()) built.lines.push_back("Content-Type:");
  for (std::string& line : conditionalHeaderLines(request, headers)) built.lines.push_back(std::move(line));
  // A bare "Expect:" stops libcurl from adding its own Expect header, so a body goes out without
  // waiting for a 100-continue.
  built.lines.push_back("Expect:");
  return built;
}

std::string winHttpFetch(const PageRequest& request, const FetchLimits& limits) {
  return winHttpTransfer(request, limits).body;
}

TransferOutcome winHttpTransfer(const PageRequest& request, const FetchLimits& limits) {
  TransferOutcome refused;
  refused.failure = TransferFailure::Other;
  refused.curlMessage = "只能访问 http/https 地址";
  if (!hasHttpScheme(request.url)) return refused;
  CurlTransfer transfer;
  if (!transfer.handle()) return {};
  const std::string address = winHttpAddress(request.url);
  curl_easy_setopt(transfer.handle(), CURLOPT_URL, address.c_str());
  setMethodAndBody(transfer.handle(), request);
  const WinHttpRequestHeaders headers = winHttpRequestHeaders(request);
  for (const std::string& line : headers.lines) transfer.addHeaderLine(line);
  transfer.setUserCookie(addressHost(address), headers.cookie);
  if (request.useCookieJar) transfer.useJarCookies(request.jarCookies);
  transfer.trustCertificatesOf(request.trustedHosts);
  return transfer.perform(limits);
}

}  // namespace zorvqi
