/*
 * Builds the Feishu robot's POST: the hook address from the percent-encoded id and a text body;
 * with a signing secret set, the body also carries a timestamp in seconds and its signature beside
 * msg_type and content.
 */
#include "notify/feishu_channel.h"

#include "notify/hmac_signature.h"
#include "notify/push_json.h"
#include "text/url_encode.h"

namespace zorvqi {

PushPost FeishuChannel::request(const PushSettings& push, const std::string& base,
                                const RoundDigest& digest) const {
  const std::string address =
      base + "/open-apis/bot/v2/hook/" + urlEncode(setting(push, "飞书"), {.keepUnreserved = true});
  // The content object is built once and shared by both bodies: the title, a line break and the
  // plain message, cut at 20,000 bytes.
  const std::string content =
      jsonObject({{"text", jsonString(titledText(digest, PushFormat::Plain, {20000}, "", "\n"))}});
  const std::string secret = setting(push, "飞书密钥");
  if (secret.empty())
    return {address,
            "application/json",
            jsonObject({{"msg_type", jsonString("text")}, {"content", content}}),
            {}};
  // Feishu signs whole seconds, so the milliseconds are dropped: 1,700,000,000,999 ms gives
  // 1,700,000,000.
  const std::int64_t seconds = now_() / 1000;
  return {address,
          "application/json",
          jsonObject({{"timestamp", jsonString(std::to_string(seconds))},
                      {"sign", jsonString(feishuSignature(seconds, secret))},
                      {"msg_type", jsonString("text")},
                      {"content", content}}),
          {}};
}

ReplyRule FeishuChannel::replyRule() const {
  return {"code", {"0"}, "code", {"msg", "StatusMessage"}};
}

}  // namespace zorvqi
