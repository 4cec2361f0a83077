// A Telegram bot, as a reminder channel ("telegram"): on with the bot token in "telegram"; the
// chat it writes to is "telegram会话".
//
// Contract: one JSON POST to "/bot" + token + "/sendMessage" on "telegram地址"
// (https://api.telegram.org) with `chat_id`, `text` (the title, a line break and the message as
// plain text, at most 4,096 characters counted in UTF-16 units as Telegram counts them) and
// `disable_web_page_preview` true. Delivered when the reply's `ok` is true; its `error_code`
// and `description` are the cause otherwise.
// Thread safety: as PushServiceChannel.
#pragma once

#include "notify/push_service_channel.h"

namespace zorvqi {

class TelegramChannel : public PushServiceChannel {
 public:
  explicit TelegramChannel(const ReminderSettingsSlot& settings,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : PushServiceChannel(settings, {"telegram", "Telegram", "telegram", "https://api.telegram.org"},
                           limit) {}

 protected:
  PushPost request(const PushSettings& push, const std::string& base,
                   const RoundDigest& digest) const override;
  ReplyRule replyRule() const override;

 private:
  static constexpr std::size_t kTextLimit = 4096;
};

}  // namespace zorvqi
