/*
 * Builds the DingTalk robot's POST: the address with the percent-encoded access token, plus a
 * millisecond timestamp and its signature when a secret is set; a markdown JSON body; and the
 * reply rule the base channel checks the answer against.
 */
#include "notify/dingtalk_channel.h"

#include "notify/hmac_signature.h"
#include "notify/push_json.h"
#include "text/url_encode.h"

namespace zorvqi {

PushPost DingtalkChannel::request(const PushSettings& push, const std::string& base,
                                  const RoundDigest& digest) const {
  const PushMessage message = composePushMessage(digest, PushFormat::Markdown, {});
  std::string address =
      base + "/robot/send?access_token=" + urlEncode(setting(push, "钉钉"), {.keepUnreserved = true});
  const std::string secret = setting(push, "钉钉密钥");
  if (!secret.empty()) {
    const std::int64_t now = now_();
    // The same `now` goes into the query and into the signature; dingtalkSignature already
    // percent-encodes, so its result is appended as is.
    address += "&timestamp=" + std::to_string(now) + "&sign=" + dingtalkSignature(now, secret);
  }
  return {address,
          "application/json",
          jsonObject({{"msgtype", jsonString("markdown")},
                      {"markdown", jsonObject({{"title", jsonString(message.title)},
                                               {"text", jsonString(titledText(digest, PushFormat::Markdown,
                                                                              {20000}, "#### ", "\n"))}})}}),
          {}};
}

ReplyRule DingtalkChannel::replyRule() const {
  return {"errcode", {"0"}, "errcode", {"errmsg"}};
}

}  // namespace zorvqi
