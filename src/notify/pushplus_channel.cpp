/*
 * Builds PushPlus's request: the digest as markdown within 20,000 bytes, posted as a JSON object
 * to base + "/send" with the "pushplus" token.
 */
#include "notify/pushplus_channel.h"

#include "notify/push_json.h"

namespace zorvqi {

PushPost PushPlusChannel::request(const PushSettings& push, const std::string& base,
                                  const RoundDigest& digest) const {
  const PushMessage message = composePushMessage(digest, PushFormat::Markdown, {20000});
  return {base + "/send",
          "application/json",
          jsonObject({{"token", jsonString(setting(push, "pushplus"))},
                      {"title", jsonString(message.title)},
                      {"content", jsonString(message.body)},
                      {"template", jsonString("markdown")}}),
          {}};
}

ReplyRule PushPlusChannel::replyRule() const {
  // The reply is judged on its "code" member against "200"; "msg" and "message" are the members
  // named for the cause.
  return {"code", {"200"}, "code", {"msg", "message"}};
}

}  // namespace zorvqi
