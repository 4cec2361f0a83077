/*
 * Decodes the stored "提醒方式" value into six switches and builds the WeChat push address from the
 * server and key.
 */
#include "notify/reminder_settings.h"

#include "text/gbk_string.h"
#include "text/number.h"
#include "text/url_encode.h"

namespace zorvqi {
namespace {

// The push server as an address prefix: a bare host is reached over https, no trailing "/".
std::string pushServiceBase(std::string server) {
  while (!server.empty() && server.back() == '/') server.pop_back();
  // An empty server stays empty, so `pushAddressFor` then gives the path alone.
  if (server.empty() || server.find("://") != std::string::npos) return server;
  return "https://" + server;
}

}  // namespace

ChannelSwitches readChannelSwitches(const std::string& stored) {
  std::string value = stored;
  // A six-character older value such as "010000" is under 999999, becomes "8010000", and is then
  // read as the six switches at positions 2 to 7.
  if (textToInt64(value) < 999999) value = gbkReplaceAll("8" + value, "81", "10");
  if (value.size() < 7) return {};
  const auto on = [&value](std::size_t position) { return value[position - 1] == '1'; };
  return ChannelSwitches{on(2), on(3), on(4), on(5), on(6), on(7)};
}

std::string pushAddressFor(const std::string& pushServer, const std::string& wechatKey) {
  return pushServiceBase(pushServer) + "/" + urlEncode(wechatKey, {.keepUnreserved = true}) + ".send";
}

}  // namespace zorvqi
