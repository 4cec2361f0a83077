// Local times on one steady count of seconds, for waits kept in the store.
//
// Contract: `clockSeconds` counts seconds from 1970-01-01 00:00:00 of the same (zone-less)
// calendar, by the days-from-civil algorithm; `fromClockSeconds` is its inverse for counts of
// zero or more. Thread safety: pure functions.
#pragma once

#include <cstdint>

#include "base/clock.h"

namespace zorvqi {

std::int64_t clockSeconds(const LocalTime& time);
LocalTime fromClockSeconds(std::int64_t seconds);

}  // namespace zorvqi
