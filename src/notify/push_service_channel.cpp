/*
 * Gives every push-service channel one delivery path: take a settings snapshot, resolve and trim
 * the service's base address, have the subclass build the POST, send it, then judge an answered
 * reply by the subclass's rule or fail with libcurl's reason.
 */
#include "notify/push_service_channel.h"

#include "notify/push_json.h"
#include "text/charset.h"

namespace zorvqi {

std::int64_t systemUnixMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string PushServiceChannel::setting(const PushSettings& push, const char* key) {
  return gbkToUtf8(push.value(key));
}

bool PushServiceChannel::switchedOn(const ReminderSettings& settings) const {
  // Only emptiness matters here, so the value is read without the GBK-to-UTF-8 conversion that
  // `setting` does.
  return !settings.push.value(service_.key).empty();
}

Delivery PushServiceChannel::deliver(const RoundDigest& digest) const {
  // One snapshot serves the whole delivery, so a publish during the POST cannot mix two records.
  const auto s = settings_.current();
  std::string base = setting(s->push, (std::string(service_.key) + "地址").c_str());
  if (base.empty()) base = service_.defaultAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) {
    const std::string cause = "未设置" + std::string(service_.key) + "地址";
    return Delivery{Status::failure(cause), cause, {}};
  }
  const PushReply reply = postRequest(request(s->push, base, digest), limit_);
  if (!reply.answered) return Delivery{Status::failure(reply.failure), reply.failure, {}};
  return Delivery{judgeReply(reply, replyRule()), replySummary(reply), {}};
}

std::string jsonObject(std::initializer_list<std::pair<const char*, std::string>> members) {
  std::string out = "{";
  for (const auto& [name, value] : members) {
    // A comma goes before every member but the first: {{"a","1"},{"b","2"}} gives {"a":1,"b":2},
    // and an empty list gives "{}".
    if (out.size() > 1) out += ",";
    out += jsonString(name) + ":" + value;
  }
  return out + "}";
}

}  // namespace zorvqi
