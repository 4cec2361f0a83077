// The settings of the push services: every key of section "推送" of zorvqi.ini.
//
// Contract: `readPushSection` reads the settings file whole and gives each key of the first
// section named "推送" (ASCII case ignored, as the settings file finds names) with its value,
// blanks trimmed, the first line of a key counting; a missing file or section gives none.
// `PushSettings::value` gives a key's value (ASCII case ignored) or the empty text. Keys and values are GBK.
// Thread safety: `readPushSection` reads the file like the rest of the settings (UI thread);
// a `PushSettings` is a value.
#pragma once

#include <map>
#include <string>

namespace zorvqi {

class SettingsFile;

extern const char* const kPushSection;  // "推送"

struct PushSettings {
  std::map<std::string, std::string> keys;  // names with ASCII letters lowered
  std::string value(const std::string& key) const;
  bool operator==(const PushSettings&) const = default;
};

PushSettings readPushSection(const SettingsFile& settings);

}  // namespace zorvqi
