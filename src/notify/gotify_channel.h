// Gotify, as a reminder channel ("gotify"): on with the application token in "gotify"; the
// server is the user's own, named in "gotify地址" (no default: without it nothing is sent).
//
// Contract: one JSON POST to "/message" with the header "X-Gotify-Key: " + token, and `title`,
// `message` (plain text, at most 20,000 bytes) and `priority` 5. Delivered on an HTTP 2xx; the
// reply's `errorDescription` (or `error`) is the cause otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class GotifyChannel : public PushServiceChannel {
 public:
  explicit GotifyChannel(const ReminderSettingsSlot& settings,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : PushServiceChannel(settings, {"gotify", "Gotify", "gotify", ""}, limit) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;
};

}  // namespace zorvqi
