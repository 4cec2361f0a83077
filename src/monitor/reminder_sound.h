// The reminder sound: "tips.wmv" in the program directory (a WAVE file despite its name).
//
// Contract: `ReminderSound::prepare` writes the built-in sound to the file when the file is
// missing, then, if this object holds no sound yet, reads the file into memory; a user's
// replaced file is thus heard from the next run on. `bytes` is what is held (empty until the
// monitor is first started). Thread safety: every member may be called from any thread.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace zorvqi {

std::string_view builtinReminderSound();

class ReminderSound {
 public:
  void prepare(const std::string& path);
  std::string bytes() const;

 private:
  mutable std::mutex mutex_;
  std::string held_;
};

}  // namespace zorvqi
