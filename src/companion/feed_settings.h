// The settings of the feed service, in section "配置" of the settings file.
//
// Contract: "订阅端口" is the port (1 to 65535; anything else reads as kDefaultFeedPort),
// "订阅共享" "1" shares the feeds on the network (anything else: loopback only), "订阅令牌" the
// secret of the shared paths: 32 lower-case hex digits of 128 random bits. `readFeedSettings`
// makes and keeps a token when none (or a malformed one) is stored; a token it could not keep
// still serves this run, and `tokenKept` says so. `renewFeedToken` stores a new token and gives
// it, or a failure when the file cannot be written. `writeFeedSharing` stores the switch.
// Thread safety: as SettingsFile: the thread that owns the settings file.
#pragma once

#include <string>

#include "base/status.h"

namespace zorvqi {

class SettingsFile;

inline constexpr int kDefaultFeedPort = 18930;

struct FeedSettings {
  int port = kDefaultFeedPort;
  bool shared = false;
  std::string token;
  bool tokenKept = true;
};

FeedSettings readFeedSettings(const SettingsFile& settings);
Status renewFeedToken(const SettingsFile& settings, std::string& token);
bool writeFeedSharing(const SettingsFile& settings, bool shared);
// 128 random bits from the kernel's generator (getrandom), as 32 hex digits.
std::string newFeedToken();

}  // namespace zorvqi
