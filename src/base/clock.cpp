/*
 * Supplies the local wall clock, with an optional installed clock that overrides the system one.
 * currentClock reads the installed pointer atomically and falls back to the system clock while it
 * is null.
 */
#include "base/clock.h"

#include <atomic>
#include <ctime>

namespace zorvqi {
namespace {

class SystemClock : public Clock {
 public:
  LocalTime now() const override {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // localtime_r writes into the caller's tm instead of a shared buffer.
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0; LocalTime holds full years and months 1..12.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
};

const SystemClock systemClock;
std::atomic<const Clock*> installed{nullptr};

}  // namespace

std::tm tmOf(const LocalTime& time) {
  std::tm t{};
  t.tm_year = time.year - 1900;
  t.tm_mon = time.month - 1;
  t.tm_mday = time.day;
  t.tm_hour = time.hour;
  t.tm_min = time.minute;
  t.tm_sec = time.second;
  // A negative tm_isdst lets mktime settle daylight saving itself.
  t.tm_isdst = -1;
  return t;
}

const Clock& currentClock() {
  const Clock* clock = installed.load();
  return clock ? *clock : systemClock;
}

void setCurrentClock(const Clock* clock) {
  installed.store(clock);
}

}  // namespace zorvqi
