// libFuzzer target: the settings file read and written through SettingsFile. The input is
// five NUL-separated fields and the file's text: section, key and value of a write, and the
// section and key of a second entry that the write must leave alone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "store/ini_text.h"
#include "store/settings_file.h"
#include "store/whole_file.h"

namespace {

std::string& settingsPath() {
  static std::string path;
  return path;
}

// The next NUL-separated field of `input`, taken off its front (all of it when no NUL).
std::string_view takeField(std::string_view& input) {
  const std::size_t end = input.find('\0');
  const std::string_view field = input.substr(0, end);
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  return field;
}

// The blanks the file format drops around names and values.
std::string_view lineTrimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string fileText() {
  std::string text;
  zorvqi::readWholeFile(settingsPath(), text);
  return text;
}

// A value read is whole (no line break, no blanks at either end) and `read` is its cut.
void checkRead(const zorvqi::SettingsFile& file, std::string_view section, std::string_view key) {
  const std::string whole = file.readWhole(section, key);
  if (whole.find('\n') != std::string::npos || lineTrimmed(whole) != whole) std::abort();
  if (file.read(section, key) != whole.substr(0, zorvqi::kSettingsValueLimit)) std::abort();
}

bool sameEntry(std::string_view section, std::string_view key, std::string_view otherSection,
               std::string_view otherKey) {
  return zorvqi::sameIniName(lineTrimmed(section), lineTrimmed(otherSection)) &&
         zorvqi::sameIniName(lineTrimmed(key), lineTrimmed(otherKey));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zorvqi-settings-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  settingsPath() = (dir / "zorvqi.ini").string();
  std::atexit([] { std::filesystem::remove_all(std::filesystem::path(settingsPath()).parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view section = takeField(input);
  const std::string_view key = takeField(input);
  const std::string_view value = takeField(input);
  const std::string_view otherSection = takeField(input);
  const std::string_view otherKey = takeField(input);
  std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << input;

  const zorvqi::SettingsFile file(settingsPath());
  checkRead(file, section, key);
  checkRead(file, otherSection, otherKey);
  const std::string otherBefore = file.readWhole(otherSection, otherKey);
  if (!file.write(section, key, value)) {
    if (fileText() != input) std::abort();
    return 0;
  }
  if (file.readWhole(section, key) != lineTrimmed(value)) std::abort();
  if (!sameEntry(section, key, otherSection, otherKey) &&
      file.readWhole(otherSection, otherKey) != otherBefore) {
    std::abort();
  }
  return 0;
}
