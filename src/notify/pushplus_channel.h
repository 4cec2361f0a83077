// PushPlus, as a reminder channel ("pushplus"): on with the token in "pushplus".
//
// Contract: one JSON POST to "/send" on "pushplus地址" (https://www.pushplus.plus) with `token`,
// `title`, `content` (the message in markdown, at most 20,000 bytes) and `template` "markdown".
// Delivered when the reply's `code` is 200; its `msg` is the cause otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class PushPlusChannel : public PushServiceChannel {
 public:
  explicit PushPlusChannel(const ReminderSettingsSlot& settings,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : PushServiceChannel(settings, {"pushplus", "PushPlus", "pushplus", "https://www.pushplus.plus"},
                           limit) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;
};

}  // namespace zorvqi
