// The DingTalk (钉钉) group robot, as a reminder channel ("dingtalk"): on with the robot's access
// token in "钉钉".
//
// Contract: one JSON POST to "/robot/send?access_token=" + token on "钉钉地址"
// (https://oapi.dingtalk.com); with a signing secret in "钉钉密钥" the address also carries
// "&timestamp=" + the time in milliseconds + "&sign=" + the signature (hmac_signature.h). The
// body has `msgtype` "markdown" and `markdown` with `title` and `text` (a heading of the title,
// then the message in markdown, at most 20,000 bytes). Delivered when the reply's `errcode` is 0;
// its `errmsg` is the cause otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class DingtalkChannel : public PushServiceChannel {
 public:
  explicit DingtalkChannel(const ReminderSettingsSlot& settings,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(15000),
                           UnixMillis now = systemUnixMillis)
      : PushServiceChannel(settings, {"dingtalk", "钉钉", "钉钉", "https://oapi.dingtalk.com"}, limit),
        now_(now) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;

 private:
  UnixMillis now_;
};

}  // namespace zorvqi
