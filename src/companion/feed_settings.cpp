/*
 * Keeps the feed service's port, sharing switch and path token in the config section of a
 * SettingsFile. readFeedSettings checks each stored value as it reads it, and falls back or
 * regenerates when a value fails the check. renewFeedToken and writeFeedSharing each store one
 * value. Tokens come from newFeedToken as 16 random bytes in hex.
 */
#include "companion/feed_settings.h"

#include <sys/random.h>

#include <cstdint>

#include "store/settings_file.h"
#include "text/number.h"

namespace zorvqi {

namespace {

constexpr const char* kPortKey = "订阅端口";
constexpr const char* kSharingKey = "订阅共享";
constexpr const char* kTokenKey = "订阅令牌";
constexpr std::size_t kTokenBytes = 16;

bool isToken(std::string_view text) {
  if (text.size() != kTokenBytes * 2) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

int portOf(std::string_view text) {
  const std::int64_t port = textToInt64(text);
  // The range is tested on the 64-bit value before narrowing, so "0" or "70000" give
  // kDefaultFeedPort instead of wrapping into an int.
  return port >= 1 && port <= 65535 ? static_cast<int>(port) : kDefaultFeedPort;
}

}  // namespace

std::string newFeedToken() {
  unsigned char bytes[kTokenBytes];
  std::size_t got = 0;
  // getrandom may return fewer bytes than asked, so each pass asks only for the rest, from offset
  // got; a non-positive return adds nothing and the loop retries.
  while (got < sizeof bytes) {
    const ssize_t read = getrandom(bytes + got, sizeof bytes - got, 0);
    if (read > 0) got += static_cast<std::size_t>(read);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : bytes) {
    // High nibble first, so byte 0x3C becomes "3c".
    token += kHex[byte >> 4];
    token += kHex[byte & 0x0F];
  }
  return token;
}

FeedSettings readFeedSettings(const SettingsFile& settings) {
  FeedSettings feed;
  feed.port = portOf(settings.read(kConfigSection, kPortKey));
  feed.shared = settings.read(kConfigSection, kSharingKey) == "1";
  feed.token = settings.read(kConfigSection, kTokenKey);
  if (!isToken(feed.token)) {
    feed.token = newFeedToken();
    // A failed write still leaves the fresh token serving this run, with tokenKept false.
    feed.tokenKept = settings.write(kConfigSection, kTokenKey, feed.token);
  }
  return feed;
}

Status renewFeedToken(const SettingsFile& settings, std::string& token) {
  std::string fresh = newFeedToken();
  if (!settings.write(kConfigSection, kTokenKey, fresh))
    return Status::failure("无法写入设置文件 zorvqi.ini");
  // The caller's token changes only once the new one is stored.
  token = std::move(fresh);
  return Status::success();
}

bool writeFeedSharing(const SettingsFile& settings, bool shared) {
  return settings.write(kConfigSection, kSharingKey, shared ? "1" : "0");
}

}  // namespace zorvqi
