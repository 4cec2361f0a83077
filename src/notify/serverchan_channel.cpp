/*
 * Builds the single form POST for a round and names the reply fields that judge it. The markdown
 * message is composed within a 20000 limit, and the reply counts as delivered when its code reads
 * 0.
 */
#include "notify/serverchan_channel.h"

#include "text/url_encode.h"

namespace zorvqi {

PushPost ServerChanChannel::request(const PushSettings& push, const std::string& base,
                                    const RoundDigest& digest) const {
  const PushMessage message = composePushMessage(digest, PushFormat::Markdown, {20000});
  // The key and both form fields are URL-encoded, so reserved characters in a key cannot change
  // the request path.
  const auto field = [](const std::string& utf8) { return urlEncode(utf8, {.keepUnreserved = true}); };
  return {base + "/" + field(setting(push, "serverchan")) + ".send",
          "application/x-www-form-urlencoded",
          "title=" + field(message.title) + "&desp=" + field(message.body),
          {}};
}

ReplyRule ServerChanChannel::replyRule() const {
  return {"code", {"0"}, "code", {"message", "msg"}};
}

}  // namespace zorvqi
