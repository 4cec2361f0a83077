#include "fetch/certificate_checks.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>

#include "fetch/request_address.h"
#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// A listed host as libcurl would read it from an address: "Host:8443", "[::1]" and "::1" each
// give the bare host.
std::string listedHost(std::string_view gbkHost) {
  const std::string host = gbkToUtf8(trimBlanks(gbkHost));
  if (host.empty()) return {};
  const bool bareIpv6 = std::count(host.begin(), host.end(), ':') > 1 && host.front() != '[';
  return addressHost("https://" + (bareIpv6 ? "[" + host + "]" : host) + "/");
}

bool isIpAddress(const std::string& host) {
  in6_addr buffer{};
  return ::inet_pton(AF_INET, host.c_str(), &buffer) == 1 ||
         ::inet_pton(AF_INET6, host.c_str(), &buffer) == 1;
}

int acceptAsItIs(X509_STORE_CTX* /*store*/, void* /*arg*/) {
  return 1;
}

}  // namespace

CertificateChecks::CertificateChecks(const std::vector<std::string>& trustedHosts) {
  for (const std::string& listed : trustedHosts) {
    std::string host = listedHost(listed);
    if (!host.empty()) hosts_.push_back(std::move(host));
  }
}

bool CertificateChecks::trusts(std::string_view host) const {
  return std::find(hosts_.begin(), hosts_.end(), host) != hosts_.end();
}

void CertificateChecks::applyTo(CURL* handle) const {
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (hosts_.empty()) return;
  const curl_ssl_ctx_callback hook = &CertificateChecks::onNewTlsContext;
  if (curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, hook) != CURLE_OK) return;
  curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
  // The name is checked by OpenSSL for each leg's host instead (onNewTlsContext).
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
}

// libcurl makes a new TLS context for every connection and calls this before the handshake,
// with the address of the leg being connected as its effective address.
CURLcode CertificateChecks::onNewTlsContext(CURL* handle, void* sslContext, void* self) {
  const char* address = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &address) != CURLE_OK || !address)
    return CURLE_SSL_CERTPROBLEM;
  const std::string host = addressHost(address);
  if (host.empty()) return CURLE_SSL_CERTPROBLEM;
  auto* context = static_cast<SSL_CTX*>(sslContext);
  if (static_cast<const CertificateChecks*>(self)->trusts(host)) {
    SSL_CTX_set_cert_verify_callback(context, &acceptAsItIs, nullptr);
    return CURLE_OK;
  }
  X509_VERIFY_PARAM* checks = SSL_CTX_get0_param(context);
  const int named = isIpAddress(host) ? X509_VERIFY_PARAM_set1_ip_asc(checks, host.c_str())
                                      : X509_VERIFY_PARAM_set1_host(checks, host.c_str(), 0);
  return named == 1 ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

}  // namespace zorvqi
