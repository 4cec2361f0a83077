/*
 * Implements the waits: a global wake generation, a mutex and a condition variable let any thread
 * end every sleep at once. The sleeping pump notes the generation, checks the wait's outcome, then
 * sleeps until the generation changes or the next check is due. Wake hooks reach pumps that do not
 * sleep on the condition variable. The stop flag ends all waits for good.
 */
#include "base/event_pump.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "base/cancel_flag.h"

namespace zorvqi {
namespace {

// Far deadlines are slept towards in steps of a day, which keeps the arithmetic in range.
constexpr std::chrono::hours kLongestSleep{24};

// Once set, waitOutcome reports Stopping for every wait whose condition does not already hold.
std::atomic<bool> stopping{false};
std::mutex wakeMutex;
std::condition_variable wakeSignal;
std::atomic<std::uint64_t> wakeGeneration{0};
// Holds addresses of the wake_ members of live WakeHook objects; each hook adds itself in its
// constructor and removes itself in its destructor.
std::vector<const std::function<void()>*> wakeHooks;  // guarded by wakeMutex

class SleepingPump : public EventPump {
 public:
  WaitResult waitUntil(const std::function<bool()>& condition, Deadline deadline) override {
    for (;;) {
      // Read before the check, so a wake that comes between the check and the sleep makes the
      // sleep return at once.
      const std::uint64_t seen = wakeCount();
      if (auto outcome = waitOutcome(condition, deadline)) return *outcome;
      sleepUntilWoken(seen, nextCheck(condition, deadline));
    }
  }
};

// Null means the thread uses the sleeping pump below.
thread_local EventPump* installedPump = nullptr;

}  // namespace

EventPump& threadPump() {
  thread_local SleepingPump sleeping;
  return installedPump ? *installedPump : sleeping;
}

void setThreadPump(EventPump* pump) {
  installedPump = pump;
}

std::optional<WaitResult> waitOutcome(const std::function<bool()>& condition, Deadline deadline) {
  // The condition wins over stopping, cancelling and timing out; an empty condition, as in a
  // pause, is never counted as satisfied.
  if (condition && condition()) return WaitResult::Satisfied;
  if (programStopping()) return WaitResult::Stopping;
  if (threadCancelled()) return WaitResult::Cancelled;
  if (SteadyClock::now() >= deadline) return WaitResult::TimedOut;
  return std::nullopt;
}

Deadline nextCheck(const std::function<bool()>& condition, Deadline deadline) {
  const Deadline now = SteadyClock::now();
  // Example: a wait with a condition whose deadline is 10 s away sleeps at most 1 s per step; a
  // pause three days long sleeps at most 24 h per step.
  const Deadline latest = now + (condition ? Deadline::duration(kLongestUnwokenSleep) : kLongestSleep);
  return std::min(deadline, latest);
}

std::uint64_t wakeCount() {
  return wakeGeneration.load(std::memory_order_acquire);
}

void sleepUntilWoken(std::uint64_t seen, Deadline until) {
  std::unique_lock lock(wakeMutex);
  wakeSignal.wait_until(lock, until, [seen] { return wakeCount() != seen; });
}

void sleepUntilWoken(std::chrono::milliseconds timeout) {
  sleepUntilWoken(wakeCount(), SteadyClock::now() + timeout);
}

void wakeAllWaits() {
  {
    std::lock_guard lock(wakeMutex);
    // Bumped under the mutex, so a sleeper cannot pass its predicate check and then miss this wake
    // before it blocks.
    wakeGeneration.fetch_add(1, std::memory_order_acq_rel);
    for (const std::function<void()>* wake : wakeHooks) (*wake)();
  }
  // Notified after the lock is released, so the woken threads do not wait for the lock again at
  // once.
  wakeSignal.notify_all();
}

WakeHook::WakeHook(std::function<void()> wake) : wake_(std::move(wake)) {
  std::lock_guard lock(wakeMutex);
  wakeHooks.push_back(&wake_);
}

WakeHook::~WakeHook() {
  std::lock_guard lock(wakeMutex);
  wakeHooks.erase(std::find(wakeHooks.begin(), wakeHooks.end(), &wake_));
}

void beginProgramStop() {
  stopping.store(true);
  wakeAllWaits();
}

bool programStopping() {
  return stopping.load();
}

void clearProgramStopForTests() {
  stopping.store(false);
}

// An empty condition makes this a pause that only the deadline, a cancel or the program's stop can
// end.
WaitResult pauseFor(std::chrono::milliseconds duration) {
  return threadPump().waitUntil(nullptr, SteadyClock::now() + duration);
}

}  // namespace zorvqi
