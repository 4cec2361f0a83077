/*
 * Builds ntfy's JSON POST for a round: topic from the settings, plain-text title and message
 * capped at 4,096 bytes, an optional `click` link, and a bearer token header when one is set. The
 * reply is judged on HTTP status alone, with `error` as the failure words.
 */
#include "notify/ntfy_channel.h"

#include "notify/push_json.h"

namespace zorvqi {

PushPost NtfyChannel::request(const PushSettings& push, const std::string& base,
                              const RoundDigest& digest) const {
  const PushMessage message = composePushMessage(digest, PushFormat::Plain, {4096});
  const std::string titled = jsonObject({{"topic", jsonString(setting(push, "ntfy"))},
                                         {"title", jsonString(message.title)},
                                         {"message", jsonString(message.body)}});
  // Drops the object's last character (its closing brace) and appends `click` before closing
  // again, so a test digest, which has no newest address, sends no `click`.
  const std::string body =
      message.newestAddress.empty()
          ? titled
          : titled.substr(0, titled.size() - 1) + ",\"click\":" + jsonString(message.newestAddress) + "}";
  const std::string token = setting(push, "ntfy令牌");
  std::vector<std::string> headers;
  if (!token.empty()) headers.push_back("Authorization: Bearer " + token);
  return {base + "/", "application/json", body, headers};
}

ReplyRule NtfyChannel::replyRule() const {
  // No success member: a 2xx status alone means delivered, and `error` supplies the words
  // otherwise.
  return {"", {}, "", {"error"}};
}

}  // namespace zorvqi
