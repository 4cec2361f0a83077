#include "store/settings_file.h"

#include "base/program_dir.h"
#include "store/ini_text.h"
#include "store/whole_file.h"
#include "text/gbk_string.h"

namespace zorvqi {

const char* const kConfigSection = "配置";
const char* const kDataSection = "数据";

namespace {

bool hasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whether the "]" written after the section name (stored without its blanks) ends it: no
// "]" inside the name, and no lone first byte of a character at its end to take the "]" as
// its second byte.
bool closesWhereWritten(std::string_view section) {
  const std::string header = std::string(trimBlanks(section)) + "]";
  return gbkFind(header, "]") == header.size() - 1;
}

// Whether the key's line, stored without the key's blanks, would read as a section header.
bool readsAsSection(std::string_view key) {
  const std::string_view name = trimBlanks(key);
  return !name.empty() && name.front() == '[';
}

// What the line format can hold; anything else would corrupt this or the following lines.
bool fitsLineFormat(std::string_view section, std::string_view key, std::string_view value) {
  return !section.empty() && !key.empty() && !hasLineBreak(section) && !hasLineBreak(key) &&
         !hasLineBreak(value) && closesWhereWritten(section) && key.find('=') == std::string_view::npos &&
         !readsAsSection(key);
}

}  // namespace

std::string SettingsFile::read(std::string_view section, std::string_view key) const {
  std::string text;
  if (readWholeFile(path_, text) != FileRead::Ok) return {};
  std::string value = iniValue(text, section, key).value_or("");
  if (value.size() <= kSettingsValueLimit) return value;
  // Cut at a character's start: a half character would read as another one.
  std::size_t cut = 0;
  while (cut < value.size() && cut + gbkCharLength(value, cut) <= kSettingsValueLimit)
    cut += gbkCharLength(value, cut);
  value.resize(cut);
  return value;
}

std::string SettingsFile::readAsWritten(std::string_view section, std::string_view key) const {
  std::string text;
  if (readWholeFile(path_, text) != FileRead::Ok) return {};
  return iniValueAsWritten(text, section, key).value_or("");
}

bool SettingsFile::write(std::string_view section, std::string_view key, std::string_view value) const {
  if (!fitsLineFormat(section, key, value)) return false;
  std::string text;
  if (readWholeFile(path_, text) == FileRead::Failed) return false;
  // The file keeps the mail password in plain text: only its owner may read it.
  return replaceWholeFile(path_, iniWithValue(text, section, key, value), FileAccess::OwnerOnly);
}

bool SettingsFile::remove(std::string_view section, std::string_view key) const {
  std::string text;
  const FileRead read = readWholeFile(path_, text);
  if (read == FileRead::Failed) return false;
  if (read == FileRead::Missing || !iniValue(text, section, key)) return true;
  return replaceWholeFile(path_, iniWithoutKey(text, section, key), FileAccess::OwnerOnly);
}

SettingsFile programSettings() {
  return SettingsFile(programFile("zorvqi.ini"));
}

std::string configItem(const SettingsFile& settings, std::string_view key, std::string_view value) {
  if (value.empty()) return settings.read(kConfigSection, key);
  settings.write(kConfigSection, key, value);
  return {};
}

std::string configItem(std::string_view key, std::string_view value) {
  return configItem(programSettings(), key, value);
}

}  // namespace zorvqi
