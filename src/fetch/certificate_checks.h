// How a transfer checks the certificates of the https hosts it reaches.
//
// Contract: every https leg of a transfer, each leg of a redirect on its own, has its
// certificate checked against the machine's CA certificates and the leg's host. A host the user
// trusts as it is (`信任证书主机`) is taken with whatever certificate it shows: self-signed,
// expired, or made out to another name. Hosts are compared as libcurl reads an address's host
// (request_address.h: lower case, IDN form, an IPv6 address without brackets), so a trusted
// "Example.COM" is example.com on any port. Without trusted hosts libcurl's own checks run
// as they are. With some, the host is checked here for each new connection: libcurl's name
// check is left to OpenSSL's, set for the leg's host, and a trusted host's chain is accepted;
// a libcurl whose TLS library offers no such hook keeps its own checks for every host.
// `applyTo` sets the handle's options; the object must outlive the transfer.
// Thread safety: one object per transfer; `applyTo` on the transfer's thread.
#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>
#include <vector>

namespace zorvqi {

class CertificateChecks {
 public:
  // `trustedHosts` as the settings hold them (GBK).
  explicit CertificateChecks(const std::vector<std::string>& trustedHosts = {});

  bool trusts(std::string_view host) const;
  void applyTo(CURL* handle) const;

 private:
  static CURLcode onNewTlsContext(CURL* handle, void* sslContext, void* self);

  std::vector<std::string> hosts_;
};

}  // namespace zorvqi
