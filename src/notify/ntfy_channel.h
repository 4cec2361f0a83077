// ntfy, as a reminder channel ("ntfy"): on with the topic in "ntfy".
//
// Contract: one JSON POST to "/" on "ntfy地址" (https://ntfy.sh) with `topic`, `title`,
// `message` (plain text, at most 4,096 bytes, ntfy's own limit) and `click` the newest article's
// address (none for a test); with an access token in "ntfy令牌" the header
// "Authorization: Bearer " + token. Delivered on an HTTP 2xx; the reply's `error` is the cause
// otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class NtfyChannel : public PushServiceChannel {
 public:
  explicit NtfyChannel(const ReminderSettingsSlot& settings,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : PushServiceChannel(settings, {"ntfy", "ntfy", "ntfy", "https://ntfy.sh"}, limit) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;
};

}  // namespace zorvqi
