// What the push services' channels share: on when the service's key in section "推送" is set,
// a round sends when its digest holds an article, one POST per delivery to the service's
// address (its "…地址" key, else the service's own), the outcome judged by the service's reply.
//
// Contract: a subclass names its service (`PushService`) and gives the request for a digest
// (`request`: path, key placement, body, headers, the message composed by push_message.h within
// the service's limit) and the rule its reply is judged by (push_reply_check.h). `deliver`
// reads the settings in force, sends within the channel's limit (15 s unless given) and returns
// the outcome with its cause and the service's answer; it writes no status line itself (the
// round's carry does, carried_channel.h). Without an address (a self-hosted service with none
// set) nothing is sent and the cause says so. The label is the service's name in status lines.
// Thread safety: `deliver` may be called from any thread, from several at once; the slot must
// outlive the channel.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "notify/push_message.h"
#include "notify/push_reply_check.h"
#include "notify/push_request.h"
#include "notify/reminder_channel.h"

namespace zorvqi {

struct PushService {
  const char* name;            // its name in notify-test: "dingtalk"
  const char* label;           // its name in status lines: "钉钉"
  const char* key;             // the key of section "推送" that switches it on: "钉钉"
  const char* defaultAddress;  // "https://oapi.dingtalk.com"; "" when the user must name one
};

// Milliseconds since 1970-01-01 UTC, as the signing services expect them.
using UnixMillis = std::int64_t (*)();
std::int64_t systemUnixMillis();

class PushServiceChannel : public ReminderChannel {
 public:
  PushServiceChannel(const ReminderSettingsSlot& settings, PushService service,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
      : settings_(settings), service_(service), limit_(limit) {}

  std::string name() const override { return service_.name; }
  std::string label() const { return service_.label; }
  bool switchedOn(const ReminderSettings& settings) const override;
  bool sends(const ReminderSettings&, const RoundDigest& digest) const override {
    return !digest.articles.empty();
  }
  Delivery deliver(const RoundDigest& digest) const override;

 protected:
  // The POST for the digest; `base` is the service's address without a trailing "/", every
  // setting and the result UTF-8 where the service reads text.
  virtual PushPost request(const PushSettings& push, const std::string& base,
                           const RoundDigest& digest) const = 0;
  virtual ReplyRule replyRule() const = 0;
  // A setting of the service's, as UTF-8.
  static std::string setting(const PushSettings& push, const char* key);

 private:
  const ReminderSettingsSlot& settings_;
  PushService service_;
  std::chrono::milliseconds limit_;
};

// A JSON object of members already written as JSON values: {"name":value,...}.
std::string jsonObject(std::initializer_list<std::pair<const char*, std::string>> members);

}  // namespace zorvqi
