// When a stored article was stored, as a feed states it.
//
// Contract: `articleTime` reads an `addtime` of the short time text, "M/D H:MM" (month, day,
// hour and minute; blanks around the parts are allowed), and gives it the year that makes it
// the latest such date not after `now` (stored on 12/31 and read on 1/1: the year before; a
// 2/29 goes back to the last leap year). A text of any other form, or a date no calendar has
// (4/31, 13/1, 25:00), gives nothing. `rfc3339` writes a local time with the offset the local time
// zone (TZ) has at that time ("2024-05-03T09:07:00+08:00"); `kEpochTime` is the time a feed
// states when it has no other. Thread safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace zorvqi {

inline constexpr std::string_view kEpochTime = "1970-01-01T00:00:00Z";

std::optional<LocalTime> articleTime(std::string_view addtime, const LocalTime& now);
std::string rfc3339(const LocalTime& time);

}  // namespace zorvqi
