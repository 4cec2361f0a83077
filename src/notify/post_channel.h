// The POST of a round's new articles to the user's own address, as a reminder channel ("post").
//
// Contract: on with the POST switch; a round sends when its digest holds an article. The
// delivery is one form POST (push_request.h) to "posturl", the field `data` holding the JSON
// array of the articles (push_json.h; a test digest's notice as the one title, with an empty
// address), never queued or retried. Delivered when the reply holds "zorvqi_ok": "已POST提醒";
// else "POST提醒失败：" + the reason (no address set, no reply, or a reply without the mark).
// Thread safety: every member may be called from any thread; the slot must outlive the channel.
#pragma once

#include <chrono>

#include "notify/reminder_channel.h"

namespace zorvqi {

class PostChannel : public ReminderChannel {
 public:
  explicit PostChannel(const ReminderSettingsSlot& settings,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : settings_(settings), limit_(limit) {}

  std::string name() const override { return "post"; }
  bool switchedOn(const ReminderSettings& settings) const override { return settings.post; }
  bool sends(const ReminderSettings&, const RoundDigest& digest) const override {
    return !digest.articles.empty();
  }
  Delivery deliver(const RoundDigest& digest) const override;

 private:
  const ReminderSettingsSlot& settings_;
  std::chrono::milliseconds limit_;
};

}  // namespace zorvqi
