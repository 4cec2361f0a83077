// ServerChan (Server酱), as a reminder channel ("serverchan"): on with the SendKey in "serverchan".
//
// Contract: one form POST to "/" + key + ".send" on "serverchan地址" (https://sctapi.ftqq.com),
// fields `title` and `desp` (the message in markdown, at most 20,000 bytes), UTF-8. Delivered
// when the reply's `code` is 0; its `message` is the cause otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class ServerChanChannel : public PushServiceChannel {
 public:
  explicit ServerChanChannel(const ReminderSettingsSlot& settings,
                             std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : PushServiceChannel(settings, {"serverchan", "Server酱", "serverchan", "https://sctapi.ftqq.com"},
                           limit) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;
};

}  // namespace zorvqi
