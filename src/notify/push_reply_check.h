// Whether a push service took a message, by what it answered: the HTTP status and the reply's
// own code.
//
// Contract: `judgeReply` is a success when the status is 2xx and, when the rule names a success
// member, the reply is a JSON object whose member of that name is one of the success values
// (its number literal, string or true/false). Anything else is a failure whose cause names
// what the service said: "HTTP " + status for a status outside 2xx, else the cause member and
// its value ("errcode 310000"), then "：" + the reply's message member when it has one (or,
// for a reply that is no JSON object, "回复无法识别：" + the reply's text). GBK.
// Thread safety: pure functions.
#pragma once

#include <string_view>
#include <vector>

#include "base/status.h"
#include "notify/push_request.h"

namespace zorvqi {

struct ReplyRule {
  std::string_view successMember;                // "errcode", "code", "ok"; empty: the status alone
  std::vector<std::string_view> successValues;   // "0", "200", "true"
  std::string_view causeMember;                  // names the failure: "errcode", "error_code"
  std::vector<std::string_view> messageMembers;  // the first present gives the words
};

Status judgeReply(const PushReply& reply, const ReplyRule& rule);

}  // namespace zorvqi
