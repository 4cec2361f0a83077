/*
 * Decides from a push service's HTTP reply and the service's `ReplyRule` whether a message was
 * taken, and builds a GBK failure cause from the status, the cause member and the first non-empty
 * message member.
 */
#include "notify/push_reply_check.h"

#include <algorithm>

#include "notify/json_reply.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

// A missing member, a null or a composite value all read as empty text.
std::string memberText(const JsonMembers& members, std::string_view name) {
  const auto found = members.find(std::string(name));
  if (found == members.end() || found->second.kind == JsonMember::Kind::Null ||
      found->second.kind == JsonMember::Kind::Composite)
    return {};
  return found->second.text;
}

std::string serviceWords(const JsonMembers& members, const ReplyRule& rule) {
  for (std::string_view name : rule.messageMembers) {
    const std::string words = memberText(members, name);
    // Only the first non-empty message member is used, prefixed with "：" and converted to GBK.
    if (!words.empty()) return "：" + utf8ToGbk(words);
  }
  return {};
}

}  // namespace

Status judgeReply(const PushReply& reply, const ReplyRule& rule) {
  const std::optional<JsonMembers> members = jsonObjectMembers(reply.body);
  const bool http2xx = reply.status >= 200 && reply.status < 300;
  if (!http2xx)
    return Status::failure(httpStatusText(reply.status) + (members ? serviceWords(*members, rule) : ""));
  if (rule.successMember.empty()) return Status::success();
  if (!members) return Status::failure("回复无法识别：" + replySummary(reply));
  const std::string value = memberText(*members, rule.successMember);
  if (std::find(rule.successValues.begin(), rule.successValues.end(), value) != rule.successValues.end())
    return Status::success();
  // Without a cause member, the success member names the failure, e.g. "errcode 310000" when
  // errcode held 310000.
  const std::string_view causeName = rule.causeMember.empty() ? rule.successMember : rule.causeMember;
  std::string cause = utf8ToGbk(causeName) + " " + utf8ToGbk(memberText(*members, causeName));
  return Status::failure(cause + serviceWords(*members, rule));
}

}  // namespace zorvqi
