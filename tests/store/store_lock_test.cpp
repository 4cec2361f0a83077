/*
 * Tests StoreLock under contention. A second thread's acquire blocks while the main thread holds
 * the lock, and it runs that thread's EventPump rounds while it waits. It takes the lock once it
 * is released, or gives up without it when the program begins to stop.
 */
#include "store/store_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/event_pump.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

// A pump that counts its rounds, like the UI pump that runs window events while it waits.
class CountingPump : public EventPump {
 public:
  // Each pass asks waitOutcome whether the condition or the deadline settles the wait; otherwise
  // it counts a round and sleeps up to 10 ms or until woken.
  WaitResult waitUntil(const std::function<bool()>& condition, Deadline deadline) override {
    for (;;) {
      if (auto outcome = waitOutcome(condition, deadline)) return *outcome;
      ++rounds;
      sleepUntilWoken(std::chrono::milliseconds(10));
    }
  }
  std::atomic<int> rounds{0};
};

TEST(StoreLock, AContendedWaitKeepsThePumpRunningAndThenTakesTheLock) {
  StoreLock lock;
  ASSERT_TRUE(lock.acquire());
  CountingPump pump;
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    setThreadPump(&pump);
    got = lock.acquire();
    if (got) lock.release();
    setThreadPump(nullptr);
  });
  // The waiter stays blocked for at least this long, time for several 10 ms pump rounds before the
  // lock is released.
  std::this_thread::sleep_for(std::chrono::milliseconds(100) * testing::kTimeScale);
  EXPECT_FALSE(got.load());
  lock.release();
  waiter.join();
  EXPECT_TRUE(got.load());
  EXPECT_GE(pump.rounds.load(), 3);
}

TEST(StoreLock, AWaitEndsWithoutTheLockWhenTheProgramStops) {
  StoreLock lock;
  ASSERT_TRUE(lock.acquire());
  std::atomic<bool> got{true};
  std::thread waiter([&] { got = lock.acquire(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  beginProgramStop();
  waiter.join();
  // Resets the stop state so that the later acquire in this test is not refused.
  clearProgramStopForTests();
  EXPECT_FALSE(got.load());
  lock.release();
  // The waiter never got the lock, so after this thread's release it is free and can be taken
  // again.
  EXPECT_TRUE(lock.acquire());
  lock.release();
}

}  // namespace
}  // namespace zorvqi
