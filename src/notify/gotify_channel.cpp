/*
 * Builds the Gotify POST to the user's own server: title and plain message in JSON, the token in a
 * header rather than the address, and a reply rule with no success field, so success is judged by
 * the HTTP status.
 */
#include "notify/gotify_channel.h"

#include "notify/push_json.h"

namespace zorvqi {

PushPost GotifyChannel::request(const PushSettings& push, const std::string& base,
                                const RoundDigest& digest) const {
  const PushMessage message = composePushMessage(digest, PushFormat::Plain, {20000});
  return {
      base + "/message",
      "application/json",
      jsonObject(
          {{"title", jsonString(message.title)}, {"message", jsonString(message.body)}, {"priority", "5"}}),
      {"X-Gotify-Key: " + setting(push, "gotify")}};
}

ReplyRule GotifyChannel::replyRule() const {
  return {"", {}, "", {"errorDescription", "error"}};
}

}  // namespace zorvqi
