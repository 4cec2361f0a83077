// The Feishu / Lark (飞书) group robot, as a reminder channel ("feishu"): on with the hook id in
// "飞书".
//
// Contract: one JSON POST to "/open-apis/bot/v2/hook/" + id on "飞书地址"
// (https://open.feishu.cn) with `msg_type` "text" and `content.text`: the title, a line break and
// the message as plain text (at most 20,000 bytes); with a signing secret in "飞书密钥" also
// `timestamp` (seconds, as text) and `sign` (hmac_signature.h). Delivered when the reply's
// `code` is 0; its `msg` is the cause otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class FeishuChannel : public PushServiceChannel {
 public:
  explicit FeishuChannel(const ReminderSettingsSlot& settings,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(15000),
                         UnixMillis now = systemUnixMillis)
      : PushServiceChannel(settings, {"feishu", "飞书", "飞书", "https://open.feishu.cn"}, limit),
        now_(now) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;

 private:
  UnixMillis now_;
};

}  // namespace zorvqi
