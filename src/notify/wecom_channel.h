// The WeCom (企业微信) group robot, as a reminder channel ("wecom"): on with the robot's key in
// "企业微信".
//
// Contract: one JSON POST to "/cgi-bin/webhook/send?key=" + key on "企业微信地址"
// (https://qyapi.weixin.qq.com) with `msgtype` "markdown" and `markdown.content`: the title in
// bold, a line break, the message in markdown; the content at most 4,096 bytes. Delivered when
// the reply's `errcode` is 0; its `errmsg` is the cause otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class WecomChannel : public PushServiceChannel {
 public:
  explicit WecomChannel(const ReminderSettingsSlot& settings,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : PushServiceChannel(settings, {"wecom", "企业微信", "企业微信", "https://qyapi.weixin.qq.com"},
                           limit) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;

 private:
  static constexpr std::size_t kContentLimit = 4096;
};

}  // namespace zorvqi
