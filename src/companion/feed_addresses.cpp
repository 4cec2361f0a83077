/*
 * Maps between feed scopes and request paths, and builds the base addresses readers use. feedPath
 * and parseFeedPath are inverses: one writes "/feed/" plus a scope and an extension, while the
 * other peels prefixes off a path with consume and reads the id with idOf. feedCount bounds the n
 * parameter. The two base-address functions put the loopback address or each interface address in
 * front of the port and prefix.
 */
#include "companion/feed_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

#include "companion/feed_settings.h"
#include "text/number.h"

namespace zorvqi {

namespace {

constexpr std::string_view kFeedDirectory = "/feed/";
constexpr std::string_view kPlansOpmlPath = "/plans.opml";

std::string_view extensionOf(FeedFormat format) {
  return format == FeedFormat::Json ? ".json" : ".xml";
}

bool consume(std::string_view& text, std::string_view prefix) {
  // On a match the prefix is cut from the caller's view, so later steps see only what follows; on
  // a miss the view is left as it was.
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

std::optional<int> idOf(std::string_view digits) {
  // Nine digits keep the largest value, 999999999, below the int limit, so the running total never
  // overflows.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string loopbackBase(int port) {
  return "http://127.0.0.1:" + decimalText(port);
}

}  // namespace

std::string sharedPrefix(std::string_view token) {
  return "/s/" + std::string(token);
}

std::string feedPath(const FeedScope& scope, FeedFormat format) {
  std::string path(kFeedDirectory);
  switch (scope.kind) {
    case FeedScopeKind::All:
      path += "all";
      break;
    case FeedScopeKind::Plan:
      path += "plan/" + decimalText(scope.id);
      break;
    case FeedScopeKind::Category:
      path += "category/" + decimalText(scope.id);
      break;
  }
  return path + std::string(extensionOf(format));
}

std::string plansOpmlPath() {
  return std::string(kPlansOpmlPath);
}

std::optional<FeedRequest> parseFeedPath(std::string_view path) {
  if (path == kPlansOpmlPath) return FeedRequest{FeedFormat::Opml, {}};
  if (!consume(path, kFeedDirectory)) return std::nullopt;
  FeedRequest request;
  if (consume(path, "plan/")) {
    request.scope.kind = FeedScopeKind::Plan;
  } else if (consume(path, "category/")) {
    request.scope.kind = FeedScopeKind::Category;
  } else if (!consume(path, "all")) {
    return std::nullopt;
  }
  // The last dot splits the id from the extension. "/feed/plan/12.json" leaves "12.json", giving
  // id "12" and format Json. "1.2.xml" leaves id "1.2", which idOf rejects.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = path.substr(dot);
  if (extension == ".json") {
    request.format = FeedFormat::Json;
  } else if (extension != ".xml") {
    return std::nullopt;
  }
  const std::string_view id = path.substr(0, dot);
  // The all feed takes no id, so "/feed/all.xml" passes but "/feed/allx.xml" does not.
  if (request.scope.kind == FeedScopeKind::All) return id.empty() ? std::optional(request) : std::nullopt;
  const auto number = idOf(id);
  if (!number) return std::nullopt;
  request.scope.id = *number;
  return request;
}

std::optional<int> feedCount(std::string_view parameter) {
  if (parameter.empty()) return kDefaultFeedCount;
  // Leading zeros say nothing of the size: "0000000000" is zero, not a long number.
  while (parameter.size() > 1 && parameter.front() == '0') parameter.remove_prefix(1);
  // A number still longer than nine digits once its zeros are gone is above kMaxFeedCount. If it
  // is all digits it gives that limit, so "12345678901" gives 1000.
  if (parameter.size() > 9) {
    for (const char c : parameter)
      if (c < '0' || c > '9') return std::nullopt;
    return kMaxFeedCount;
  }
  const auto count = idOf(parameter);
  // Zero and anything with a sign or another character give nothing; "5000" gives 1000 and "0007"
  // gives 7.
  if (!count || *count < 1) return std::nullopt;
  return std::min(*count, kMaxFeedCount);
}

std::string feedBaseAddress(const FeedSettings& settings) {
  return loopbackBase(settings.port) + (settings.shared ? sharedPrefix(settings.token) : std::string());
}

std::vector<std::string> networkBaseAddresses(const FeedSettings& settings) {
  std::vector<std::string> addresses;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return addresses;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    // Only interfaces that are up, IPv4 and not loopback are listed; the memcpy below relies on
    // the family being AF_INET.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_LOOPBACK) != 0 || (entry->ifa_flags & IFF_UP) == 0) continue;
    sockaddr_in address{};
    std::memcpy(&address, entry->ifa_addr, sizeof address);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) == nullptr) continue;
    // Each address carries the shared prefix, whatever settings.shared says.
    addresses.push_back("http://" + std::string(text) + ":" + decimalText(settings.port) +
                        sharedPrefix(settings.token));
  }
  freeifaddrs(interfaces);
  return addresses;
}

}  // namespace zorvqi
