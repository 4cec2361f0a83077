// What a wait does while it waits.
//
// Contract: every wait of the program (for a thread, a pause, a lock) goes through
// `threadPump().waitUntil`. It returns once `condition` holds, the deadline has passed, the
// calling thread's cancel flag (cancel_flag.h) is set, or the program has begun to stop. The
// condition is checked first, so a wait whose condition already holds returns at once.
// A pump may do other work meanwhile: the desktop's UI-thread pump runs window events, the
// default pump only sleeps. Between two checks a wait sleeps until `wakeAllWaits` is called
// or its deadline comes, so whoever makes a condition true calls `wakeAllWaits` afterwards
// (setting a cancel flag, ending a tracked thread and releasing the store lock do). A wake
// that comes between a check and the sleep is not lost: the pump notes the wake count before
// it checks (`wakeCount`) and sleeps only while the count is unchanged. As a safety net a wait
// with a condition checks it again at least once a second; a pause (no condition) sleeps to
// its deadline.
//
// Thread safety: each thread has its own pump (`setThreadPump`); the functions here may be
// called from any thread. `beginProgramStop` is final for the process (tests may clear it).
// A `WakeHook` is called from the waking thread, under the wake lock: it must not wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace zorvqi {

using SteadyClock = std::chrono::steady_clock;
using Deadline = SteadyClock::time_point;

enum class WaitResult { Satisfied, TimedOut, Cancelled, Stopping };

class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual WaitResult waitUntil(const std::function<bool()>& condition, Deadline deadline) = 0;
};

// The pump of the calling thread: the one installed with `setThreadPump`, else one that sleeps.
EventPump& threadPump();
void setThreadPump(EventPump* pump);

// How a wait with this condition and deadline ends now, or nothing while it goes on.
// Pumps call it between their rounds of work.
std::optional<WaitResult> waitOutcome(const std::function<bool()>& condition, Deadline deadline);

// The longest a wait with a condition sleeps between two checks when nobody wakes it.
inline constexpr std::chrono::seconds kLongestUnwokenSleep{1};

// When a wait with this condition (empty: a pause) and deadline checks again at the latest.
Deadline nextCheck(const std::function<bool()>& condition, Deadline deadline);

// How many times the waits have been woken so far.
std::uint64_t wakeCount();
// Sleeps until the wake count differs from `seen` or `until` passes (the sleeping pump's step).
void sleepUntilWoken(std::uint64_t seen, Deadline until);
// Sleeps until the next wake or until `timeout` passes.
void sleepUntilWoken(std::chrono::milliseconds timeout);
void wakeAllWaits();

// While it lives, `wakeAllWaits` also calls `wake` (a pump whose sleep is not the wake lock's,
// such as an event loop, ends its sleep there).
class WakeHook {
 public:
  explicit WakeHook(std::function<void()> wake);
  ~WakeHook();
  WakeHook(const WakeHook&) = delete;
  WakeHook& operator=(const WakeHook&) = delete;

 private:
  std::function<void()> wake_;
};

void beginProgramStop();
bool programStopping();
void clearProgramStopForTests();

// A pause: waits for nothing until `duration` has passed, ending early like every wait.
WaitResult pauseFor(std::chrono::milliseconds duration);

}  // namespace zorvqi
