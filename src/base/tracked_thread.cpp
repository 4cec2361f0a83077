/*
 * Starts worker threads that mark their own end, and joins only the finished ones, so a running
 * thread never blocks the owner.
 */
#include "base/tracked_thread.h"

#include "base/event_pump.h"

namespace zorvqi {

TrackedThread startTrackedThread(CancelFlagPtr flag, std::function<void()> body) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([flag, done, body = std::move(body)] {
    {
      ScopedThreadCancelFlag scope(flag.get());
      body();
    }
    done->store(true);
    wakeAllWaits();
  });
  return {std::move(thread), std::move(flag), std::move(done)};
}

void joinFinishedThreads(std::vector<TrackedThread>& threads) {
  for (auto it = threads.begin(); it != threads.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = threads.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zorvqi
