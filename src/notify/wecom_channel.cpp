/*
 * Builds the single JSON POST for a round to the group robot webhook. The URL-encoded key goes in
 * the query, and markdown.content holds the bold title and the markdown message within 4096. A
 * zero errcode counts as delivered.
 */
#include "notify/wecom_channel.h"

#include "notify/push_json.h"
#include "text/url_encode.h"

namespace zorvqi {

PushPost WecomChannel::request(const PushSettings& push, const std::string& base,
                               const RoundDigest& digest) const {
  return {
      base + "/cgi-bin/webhook/send?key=" + urlEncode(setting(push, "企业微信"), {.keepUnreserved = true}),
      "application/json",
      jsonObject(
          {{"msgtype", jsonString("markdown")},
           {"markdown", jsonObject({{"content", jsonString(titledText(digest, PushFormat::Markdown,
                                                                      {kContentLimit}, "**", "**\n"))}})}}),
      {}};
}

ReplyRule WecomChannel::replyRule() const {
  return {"errcode", {"0"}, "errcode", {"errmsg"}};
}

}  // namespace zorvqi
