#include "notify/mail_account.h"

#include <algorithm>
#include <string_view>

#include "notify/mail_presets.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

constexpr std::string_view kClearScheme = "smtp://";

// Whether `address` opens with "smtp://", ASCII case ignored.
bool namesClearScheme(const std::string& address) {
  return address.size() >= kClearScheme.size() &&
         asciiLowered(address.substr(0, kClearScheme.size())) == kClearScheme;
}

std::optional<int> portNumber(const std::string& text) {
  // At most five digits keeps stoi from overflowing; "0" and "65536" then fail the range check.
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int port = std::stoi(text);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

// Host and port of "host", "host:port", "[v6]", "[v6]:port" or a bare IPv6 address.
std::optional<std::pair<std::string, int>> hostAndPort(const std::string& address) {
  std::string host = address;
  std::optional<std::string> port;
  // front() needs a non-empty address, which mailServer checks before calling.
  if (address.front() == '[') {
    const std::size_t close = address.find(']');
    if (close == std::string::npos) return std::nullopt;
    host = address.substr(1, close - 1);
    const std::string rest = address.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
  } else if (std::count(address.begin(), address.end(), ':') == 1) {
    const std::size_t colon = address.find(':');
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  if (!port) return std::make_pair(host, kMailPort);
  const std::optional<int> number = portNumber(*port);
  if (!number) return std::nullopt;
  return std::make_pair(host, *number);
}

}  // namespace

std::optional<SmtpServer> mailServer(const std::string& serverAddress, const std::string& domain,
                                     const std::string& certificateFile) {
  std::string address = std::string(trimBlanks(serverAddress));
  if (address.empty()) return SmtpServer{mailServerFor(domain), kMailPort, certificateFile};
  const bool inClear = namesClearScheme(address);
  if (inClear) address.erase(0, kClearScheme.size());
  if (address.empty()) return std::nullopt;
  const auto parts = hostAndPort(address);
  if (!parts) return std::nullopt;
  return SmtpServer{parts->first, parts->second, certificateFile, inClear};
}

std::string senderAddress(const std::string& account, const std::string& domain) {
  // An account that already holds "@" is used as the full address.
  if (gbkContains(account, "@")) return account;
  return account + "@" + domain;
}

}  // namespace zorvqi
