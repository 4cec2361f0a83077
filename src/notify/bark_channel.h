// Bark, as a reminder channel ("bark"): on with the device key in "bark".
//
// Contract: one JSON POST to "/push" on "bark地址" (https://api.day.app) with `device_key`,
// `title`, `body` (the message as plain text, at most 3,500 bytes, so the notification stays
// within the 4 KB a push may hold), `group` "zorvqi" and `url` the newest article's address (none
// for a test). Delivered when the reply's `code` is 200; its `message` is the cause otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class BarkChannel : public PushServiceChannel {
 public:
  explicit BarkChannel(const ReminderSettingsSlot& settings,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : PushServiceChannel(settings, {"bark", "Bark", "bark", "https://api.day.app"}, limit) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;
};

}  // namespace zorvqi
