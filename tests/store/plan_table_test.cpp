#include "store/plan_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace zorvqi {
namespace {

// One lock per plan id, the same object however often it is asked for and whatever table is
// in force: two runs of one plan exclude each other, runs of two plans do not.
TEST(PlanRunLocks, OneLockPerPlanIdForTheLifeOfTheSlot) {
  PlanTableSlot slot;
  std::mutex& first = slot.runLocks().lockFor(4);
  slot.replace(std::make_shared<const PlanTable>());
  EXPECT_EQ(&slot.runLocks().lockFor(4), &first);
  EXPECT_NE(&slot.runLocks().lockFor(5), &first);

  std::unique_lock held(first);
  EXPECT_FALSE(slot.runLocks().lockFor(4).try_lock());
  std::unique_lock other(slot.runLocks().lockFor(5), std::try_to_lock);
  EXPECT_TRUE(other.owns_lock());
}

TEST(PlanRunLocks, ManyThreadsAskingAtOnceGetOneLockPerId) {
  PlanRunLocks locks;
  constexpr int kThreads = 8;
  std::vector<std::mutex*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { seen[t] = &locks.lockFor(7); });
  for (std::thread& t : threads) t.join();
  for (std::mutex* lock : seen) EXPECT_EQ(lock, seen[0]);
}

}  // namespace
}  // namespace zorvqi
