/*
 * Builds Bark's push request from a round's digest and tells how Bark's reply is read.
 */
#include "notify/bark_channel.h"

#include "notify/push_json.h"

namespace zorvqi {

PushPost BarkChannel::request(const PushSettings& push, const std::string& base,
                              const RoundDigest& digest) const {
  const PushMessage message = composePushMessage(digest, PushFormat::Plain, {3500});
  const std::string keyed = jsonObject({{"device_key", jsonString(setting(push, "bark"))},
                                        {"title", jsonString(message.title)},
                                        {"body", jsonString(message.body)},
                                        {"group", jsonString("zorvqi")}});
  // The url field is spliced in by dropping the object's closing brace and adding it back after
  // the field. With no newest address, as for a test, the field is left out.
  const std::string body =
      message.newestAddress.empty()
          ? keyed
          : keyed.substr(0, keyed.size() - 1) + ",\"url\":" + jsonString(message.newestAddress) + "}";
  return {base + "/push", "application/json", body, {}};
}

ReplyRule BarkChannel::replyRule() const {
  return {"code", {"200"}, "code", {"message"}};
}

}  // namespace zorvqi
