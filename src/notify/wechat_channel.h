// The WeChat push of a round through the push service keyed by the user's WeChat key, as a
// reminder channel ("wechat").
//
// Contract: on with the WeChat switch; a round sends when its digest holds an article. The
// delivery is one form POST (push_request.h) to the push address (the "推送服务器" host, path
// "/" + key + ".send") with the fields `title` = "发现 " + the stored count + " 篇新文章" and
// `content` = the WeChat text ("\r\n* %[" + title + "%]%(" + address + "%)" per article), both
// UTF-8; a test digest sends its notice as both. Delivered on an HTTP 2xx: "已发微信提醒"; else
// "微信提醒失败：" + the reason. Without a push server nothing is sent and the line is
// "微信提醒未发送：未设置推送服务器". Never queued or retried.
// Thread safety: every member may be called from any thread; the slot must outlive the channel.
#pragma once

#include <chrono>

#include "notify/reminder_channel.h"

namespace zorvqi {

// The WeChat text of a digest's articles.
std::string wechatText(const RoundDigest& digest);

class WechatChannel : public ReminderChannel {
 public:
  explicit WechatChannel(const ReminderSettingsSlot& settings,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : settings_(settings), limit_(limit) {}

  std::string name() const override { return "wechat"; }
  bool switchedOn(const ReminderSettings& settings) const override { return settings.wechat; }
  bool sends(const ReminderSettings&, const RoundDigest& digest) const override {
    return !digest.articles.empty();
  }
  Delivery deliver(const RoundDigest& digest) const override;

 private:
  const ReminderSettingsSlot& settings_;
  std::chrono::milliseconds limit_;
};

}  // namespace zorvqi
