/*
 * Tests `startTrackedThread` and `joinFinishedThreads`. A tracked thread runs its body with the
 * shared CancelFlag installed as its thread's cancel flag, and sets `done` once the body returns.
 * `joinFinishedThreads` joins and removes the entries whose `done` is set and keeps the others in
 * their order.
 */
#include "base/tracked_thread.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/clock.h"
#include "base/event_pump.h"

namespace zorvqi {
namespace {

// The body runs with the given flag as its thread's cancel flag, and its end wakes a waiter.
TEST(TrackedThread, RunsTheBodyUnderItsFlagAndSaysWhenItEnded) {
  auto flag = std::make_shared<CancelFlag>();
  std::atomic<bool> release{false};
  CancelFlag* seen = nullptr;
  TrackedThread tracked = startTrackedThread(flag, [&] {
    seen = threadCancelFlag();
    threadPump().waitUntil([&] { return release.load() || threadCancelled(); },
                           SteadyClock::time_point::max());
  });
  EXPECT_FALSE(tracked.done->load());
  flag->cancel();  // a cancelled body's wait ends
  const WaitResult ended = threadPump().waitUntil([&] { return tracked.done->load(); },
                                                  SteadyClock::now() + std::chrono::seconds(30));
  EXPECT_EQ(ended, WaitResult::Satisfied);
  tracked.thread.join();
  EXPECT_EQ(seen, flag.get());
}

TEST(TrackedThread, JoinsOnlyTheFinishedAndKeepsTheRestInOrder) {
  std::atomic<bool> release{false};
  std::vector<TrackedThread> threads;
  const auto waiting = [&] {
    threadPump().waitUntil([&] { return release.load(); }, SteadyClock::time_point::max());
  };
  threads.push_back(startTrackedThread(std::make_shared<CancelFlag>(), waiting));
  // This body returns at once, so of the three threads only the middle one can be done when
  // `joinFinishedThreads` runs.
  threads.push_back(startTrackedThread(std::make_shared<CancelFlag>(), [] {}));
  threads.push_back(startTrackedThread(std::make_shared<CancelFlag>(), waiting));
  CancelFlag* first = threads[0].flag.get();
  CancelFlag* last = threads[2].flag.get();
  threadPump().waitUntil([&] { return threads[1].done->load(); },
                         SteadyClock::now() + std::chrono::seconds(30));

  joinFinishedThreads(threads);
  ASSERT_EQ(threads.size(), 2u);
  // The flag pointers show that the first and last threads kept their order after the middle one
  // was removed.
  EXPECT_EQ(threads[0].flag.get(), first);
  EXPECT_EQ(threads[1].flag.get(), last);

  release.store(true);
  // The wake makes both waiting bodies check `release` at once instead of at their safety net, so
  // the joins return promptly.
  wakeAllWaits();
  for (TrackedThread& t : threads) t.thread.join();
}

}  // namespace
}  // namespace zorvqi
