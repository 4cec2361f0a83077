// Whether a round-end reminder waits for the user: set when a round with news ends, cleared
// when the tray is reset (a tray click, the window's activation).
//
// Thread safety: every member may be called from any thread.
#pragma once

#include <atomic>

namespace zorvqi {

class ReminderPending {
 public:
  void set() { pending_.store(true); }
  void clear() { pending_.store(false); }
  bool isSet() const { return pending_.load(); }

 private:
  std::atomic<bool> pending_{false};
};

}  // namespace zorvqi
