/*
 * Scans the settings file line by line, tracking whether it is inside the first "推送" section, and
 * keeps that section's pairs under ASCII-lowered names so lookups ignore case.
 */
#include "notify/push_settings.h"

#include "store/ini_text.h"
#include "store/settings_file.h"
#include "store/whole_file.h"
#include "text/gbk_string.h"

namespace zorvqi {

const char* const kPushSection = "推送";

std::string PushSettings::value(const std::string& key) const {
  const auto found = keys.find(asciiLowered(key));
  return found == keys.end() ? std::string() : found->second;
}

PushSettings readPushSection(const SettingsFile& settings) {
  PushSettings push;
  std::string text;
  if (readWholeFile(settings.path(), text) != FileRead::Ok) return push;
  bool inside = false, seen = false;
  std::size_t start = 0;
  while (start < text.size()) {
    // A last line without '\n' gets npos from find, which is capped at the text's size.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = std::string_view(text).substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trimBlanks(line);
    start = end + 1;
    if (!line.empty() && line.front() == '[') {
      const std::size_t close = line.find(']');
      const bool named = sameIniName(
          trimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)), kPushSection);
      // A later section with the same name leaves `inside` false, so only the first one counts,
      // and any other header ends it.
      inside = named && !seen;
      seen = seen || named;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inside || equals == std::string_view::npos) continue;
    const std::string key = asciiLowered(trimBlanks(line.substr(0, equals)));
    // The split is at the first '=', so "Token = a=b" gives key "token" and value "a=b"; emplace
    // keeps a key's first line.
    if (!key.empty()) push.keys.emplace(key, std::string(trimBlanks(line.substr(equals + 1))));
  }
  return push;
}

}  // namespace zorvqi
