/*
 * Builds the single JSON POST for a round. The token goes into the path, the chat setting becomes
 * chat_id, and the text is the title, a line break and the plain message, capped by UTF-16 units.
 * Delivery is judged by ok being true.
 */
#include "notify/telegram_channel.h"

#include "notify/push_json.h"

namespace zorvqi {

PushPost TelegramChannel::request(const PushSettings& push, const std::string& base,
                                  const RoundDigest& digest) const {
  return {base + "/bot" + setting(push, "telegram") + "/sendMessage",
          "application/json",
          jsonObject({{"chat_id", jsonString(setting(push, "telegram会话"))},
                      {"text", jsonString(titledText(digest, PushFormat::Plain,
                                                     {kTextLimit, PushMeasure::Utf16Units}, "", "\n"))},
                      {"disable_web_page_preview", "true"}}),
          {}};
}

ReplyRule TelegramChannel::replyRule() const {
  return {"ok", {"true"}, "error_code", {"description"}};
}

}  // namespace zorvqi
