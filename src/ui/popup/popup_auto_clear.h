// The auto-clear of the popup list after a round with news.
//
// Contract: `start` begins one task on a thread of its own. The task sets the countdown, which
// every task shares, to 6; then, once per tick, it asks `pointerOnList` whether the pointer
// rests on the list (asked on the UI thread, through a blocking queued call) and sets the
// countdown back to 6 if so, else counts it down by one, and waits one tick; when the
// countdown is at 0 or below it runs `clear` on the UI thread and ends. So the rows stay six
// ticks after the last task started and as long as the pointer rests on them. The task's own
// thread only counts and waits; it reaches widgets only through the two functions.
// The destructor cancels every task (a cancelled task clears nothing) and waits for its thread
// while the UI thread's events keep running, so a task blocked in its queued call ends.
// `ticks` counts the ticks every task has counted so far (each after its pointer question).
// Thread safety: `start`, `countdown`, `ticks` and the destructor on the UI thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "base/tracked_thread.h"

namespace zorvqi::ui {

class PopupAutoClear {
 public:
  static constexpr int kTicks = 6;

  PopupAutoClear(std::function<bool()> pointerOnList, std::function<void()> clear,
                 std::chrono::milliseconds tick = std::chrono::milliseconds(1000));
  ~PopupAutoClear();
  PopupAutoClear(const PopupAutoClear&) = delete;
  PopupAutoClear& operator=(const PopupAutoClear&) = delete;

  void start();
  int countdown() const { return countdown_->load(); }
  int ticks() const { return ticks_->load(); }

 private:
  std::function<bool()> pointerOnList_;
  std::function<void()> clear_;
  std::chrono::milliseconds tick_;
  std::shared_ptr<std::atomic<int>> countdown_ = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> ticks_ = std::make_shared<std::atomic<int>>(0);
  std::vector<TrackedThread> tasks_;
};

}  // namespace zorvqi::ui
