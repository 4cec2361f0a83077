/*
 * Writes the built-in sound when the reminder file is missing, then keeps the file's bytes in
 * memory under a mutex for every later caller.
 */
#include "monitor/reminder_sound.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace zorvqi {
namespace {

void writeBuiltinSound(const std::string& path) {
  const std::string temporary = path + ".part";
  {
    // The sound goes to a ".part" file and is renamed only after a write with no stream error, so
    // the real name never holds a partial sound.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string_view bytes = builtinReminderSound();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return;
  }
  std::error_code ignored;
  std::filesystem::rename(temporary, path, ignored);
}

}  // namespace

void ReminderSound::prepare(const std::string& path) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) writeBuiltinSound(path);
  std::lock_guard lock(mutex_);
  if (!held_.empty()) return;
  std::ifstream in(path, std::ios::binary);
  held_.assign(std::istreambuf_iterator<char>(in), {});
}

std::string ReminderSound::bytes() const {
  std::lock_guard lock(mutex_);
  return held_;
}

}  // namespace zorvqi
