#include "store/store_lock.h"

#include <chrono>

#include "base/event_pump.h"

namespace zorvqi {

bool StoreLock::acquire() {
  if (mutex_.try_lock()) return true;
  // Waiting has no deadline of its own; only a stop or a cancel ends it without the lock.
  const Deadline never = SteadyClock::now() + std::chrono::hours(24 * 365);
  waiting_.fetch_add(1);
  const WaitResult waited = threadPump().waitUntil([this] { return mutex_.try_lock(); }, never);
  waiting_.fetch_sub(1);
  return waited == WaitResult::Satisfied;
}

void StoreLock::release() {
  mutex_.unlock();
  if (waiting_.load() > 0) wakeAllWaits();
}

}  // namespace zorvqi
