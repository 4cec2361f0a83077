// A worker thread kept with its cancel flag and the flag it raises when its body has returned.
//
// Contract: `startTrackedThread(flag, body)` starts a thread that runs `body` with `flag` as
// the thread's cancel flag (ScopedThreadCancelFlag), then sets `done` and wakes every wait
// (`wakeAllWaits`), so a thread waiting for it sees the end at once. `joinFinishedThreads`
// joins and removes the threads whose body has returned and keeps the others in order; the
// owner cancels and joins the rest itself before it goes.
// Thread safety: a list of tracked threads belongs to its owner; `flag` and `done` may be
// read and set from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "base/cancel_flag.h"

namespace zorvqi {

struct TrackedThread {
  std::thread thread;
  CancelFlagPtr flag;
  std::shared_ptr<std::atomic<bool>> done;
};

TrackedThread startTrackedThread(CancelFlagPtr flag, std::function<void()> body);
void joinFinishedThreads(std::vector<TrackedThread>& threads);

}  // namespace zorvqi
