/*
 * Tests the thread's event pump. A wait ends when its condition holds, at its deadline, on
 * `wakeAllWaits`, when the thread's cancel flag is set, or when the program begins to stop. A pump
 * installed with `setThreadPump` takes over `threadPump()` until it is removed. Time bounds allow
 * `kPrompt`, which is scaled by `testing::kTimeScale`, so that slow machines still pass.
 */
#include "base/event_pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/cancel_flag.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;

TEST(EventPump, ReturnsAtOnceWhenTheConditionHolds) {
  // The deadline is already past, yet the result is Satisfied, so the condition is checked before
  // the deadline.
  EXPECT_EQ(threadPump().waitUntil([] { return true; }, SteadyClock::now() - 1s), WaitResult::Satisfied);
}

TEST(EventPump, TimesOutWithoutTheCondition) {
  // `pauseFor` has no condition to meet, so with nothing else ending it, it reports TimedOut.
  EXPECT_EQ(threadPump().waitUntil([] { return false; }, SteadyClock::now() + 20ms), WaitResult::TimedOut);
  EXPECT_EQ(pauseFor(5ms), WaitResult::TimedOut);
}

using Elapsed = std::chrono::milliseconds;

// What "at once" allows on a loaded machine.
constexpr Elapsed kPrompt = Elapsed(500) * testing::kTimeScale;

Elapsed since(SteadyClock::time_point start) {
  return std::chrono::duration_cast<Elapsed>(SteadyClock::now() - start);
}

TEST(EventPump, AWakeEndsTheSleepAtOnce) {
  std::atomic<bool> done{false};
  // The setter sets `done` before it wakes the wait. With a 10 s deadline, only the wake can end
  // the wait within `kPrompt`.
  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    done = true;
    wakeAllWaits();
  });
  const auto start = SteadyClock::now();
  EXPECT_EQ(threadPump().waitUntil([&] { return done.load(); }, SteadyClock::now() + 10s),
            WaitResult::Satisfied);
  EXPECT_LT(since(start), kPrompt);
  setter.join();
}

// The setter changes the condition and wakes right after the wait has checked and before it
// sleeps: the wake counts, so the wait checks again instead of sleeping to its safety net.
TEST(EventPump, AWakeBetweenTheCheckAndTheSleepIsNotLost) {
  bool ready = false;
  int checks = 0;
  // The condition returns what it read before the helper ran, so the first check reports false
  // even though `ready` is already true. The join makes sure the wake has happened before the wait
  // goes to sleep.
  const auto condition = [&] {
    const bool seen = ready;
    if (++checks == 1) {
      std::thread([&] {
        ready = true;
        wakeAllWaits();
      }).join();
    }
    return seen;
  };
  const auto start = SteadyClock::now();
  EXPECT_EQ(threadPump().waitUntil(condition, SteadyClock::now() + 10s), WaitResult::Satisfied);
  // Exactly two checks means the early wake caused one more check, rather than being dropped while
  // the pump got ready to sleep.
  EXPECT_EQ(checks, 2);
  EXPECT_LT(since(start), kPrompt);
}

// Nobody wakes: the wait sleeps to its deadline, checking once before and once after.
TEST(EventPump, AnUnwokenWaitSleepsToItsDeadline) {
  int checks = 0;
  const auto start = SteadyClock::now();
  // `++checks < 0` is never true, so the condition stays false and only counts its calls.
  EXPECT_EQ(threadPump().waitUntil([&] { return ++checks < 0; }, SteadyClock::now() + 300ms),
            WaitResult::TimedOut);
  EXPECT_GE(since(start), Elapsed(300));
  EXPECT_LT(since(start), Elapsed(300) + kPrompt);
  EXPECT_EQ(checks, 2);
}

TEST(EventPump, APauseEndsAtItsDeadline) {
  const auto start = SteadyClock::now();
  EXPECT_EQ(pauseFor(150ms), WaitResult::TimedOut);
  EXPECT_GE(since(start), Elapsed(150));
  EXPECT_LT(since(start), Elapsed(150) + kPrompt);
}

// A condition changed without a wake is still seen, by the once-a-second check.
TEST(EventPump, AnUnsignalledConditionIsSeenWithinTheSafetyNet) {
  // Nothing calls `wakeAllWaits` here, so only the safety net, at most `kLongestUnwokenSleep`
  // apart, can notice `done`.
  std::atomic<bool> done{false};
  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    done = true;
  });
  const auto start = SteadyClock::now();
  EXPECT_EQ(threadPump().waitUntil([&] { return done.load(); }, SteadyClock::now() + 10s),
            WaitResult::Satisfied);
  EXPECT_LT(since(start), Elapsed(kLongestUnwokenSleep) + kPrompt);
  setter.join();
}

TEST(EventPump, AWakeHookIsCalledWhileItLives) {
  std::atomic<int> calls{0};
  {
    // The hook is called only while this object exists. After the block ends, `wakeAllWaits` no
    // longer reaches it and the count stays 1.
    const WakeHook hook([&] { ++calls; });
    wakeAllWaits();
    EXPECT_EQ(calls.load(), 1);
  }
  wakeAllWaits();
  EXPECT_EQ(calls.load(), 1);
}

TEST(EventPump, CancellingTheThreadsFlagEndsItsWait) {
  CancelFlag flag;
  WaitResult result = WaitResult::Satisfied;
  std::thread worker([&] {
    // The flag is installed only on the worker thread. The check at the end shows that the test's
    // own thread never carries it.
    ScopedThreadCancelFlag scope(&flag);
    result = pauseFor(60s);
  });
  std::this_thread::sleep_for(20ms);
  const auto cancelled = SteadyClock::now();
  flag.cancel();
  worker.join();
  EXPECT_LT(since(cancelled), kPrompt);
  EXPECT_EQ(result, WaitResult::Cancelled);
  EXPECT_EQ(threadCancelFlag(), nullptr);
}

TEST(EventPump, ProgramStopEndsEveryWait) {
  WaitResult result = WaitResult::Satisfied;
  std::thread worker([&] { result = pauseFor(60s); });
  std::this_thread::sleep_for(20ms);
  const auto stopped = SteadyClock::now();
  // Program stop is process-wide, so it is cleared right after the join. Otherwise later waits in
  // this process would also see it.
  beginProgramStop();
  worker.join();
  EXPECT_LT(since(stopped), kPrompt);
  clearProgramStopForTests();
  EXPECT_EQ(result, WaitResult::Stopping);
}

// `waitOutcome` gives a value once the wait is over and nothing otherwise, so `rounds` counts the
// passes through this loop.
class CountingPump : public EventPump {
 public:
  WaitResult waitUntil(const std::function<bool()>& condition, Deadline deadline) override {
    for (;;) {
      ++rounds;
      if (auto outcome = waitOutcome(condition, deadline)) return *outcome;
    }
  }
  int rounds = 0;
};

TEST(EventPump, AnInstalledPumpServesItsThreadOnly) {
  CountingPump pump;
  setThreadPump(&pump);
  int checks = 0;
  // The condition holds on its third call. Three rounds therefore show that the wait went to the
  // installed pump, with one check per round.
  threadPump().waitUntil([&] { return ++checks == 3; }, SteadyClock::now() + 10s);
  setThreadPump(nullptr);
  EXPECT_EQ(pump.rounds, 3);
  // Once the pump is removed, `threadPump()` no longer returns it.
  EXPECT_NE(&threadPump(), &pump);
}

}  // namespace
}  // namespace zorvqi
