/*
 * Tests articleTime and rfc3339. articleTime reads a "month/day hour:minute" text against a given
 * current time and returns a full date with the latest year not after that time, or nothing for
 * text it refuses. rfc3339 writes a local time with the UTC offset that the TZ zone has at that
 * date.
 */
#include "companion/article_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace zorvqi {
namespace {

struct TimeCase {
  const char* addtime;
  LocalTime now;
  const char* expected;  // "" for nothing
};

// Formats as "YYYY-MM-DD HH:MM" with seconds left out; an empty optional gives "", which matches
// the cases' "" for nothing.
std::string shown(const std::optional<LocalTime>& time) {
  if (!time) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time->year, time->month, time->day, time->hour,
                time->minute);
  return text;
}

class ArticleTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ArticleTimes, TakeTheLatestYearNotAfterNow) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(shown(articleTime(c.addtime, c.now)), c.expected) << c.addtime;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArticleTimes,
    ::testing::Values(
        TimeCase{"5/3 9:07", {2024, 6, 1, 12, 0, 0}, "2024-05-03 09:07"},
        // Across New Year: stored before midnight, read after it.
        TimeCase{"12/31 23:59", {2025, 1, 1, 0, 1, 0}, "2024-12-31 23:59"},
        TimeCase{"1/1 0:00", {2025, 1, 1, 0, 1, 0}, "2025-01-01 00:00"},
        // Stored this very minute: not in the future, so this year.
        TimeCase{"6/1 12:00", {2024, 6, 1, 12, 0, 30}, "2024-06-01 12:00"},
        TimeCase{"6/1 12:01", {2024, 6, 1, 12, 0, 30}, "2023-06-01 12:01"},
        // A leap day goes back to the last year that had one.
        TimeCase{"2/29 8:00", {2027, 3, 1, 0, 0, 0}, "2024-02-29 08:00"},
        TimeCase{"2/29 8:00", {2024, 3, 1, 0, 0, 0}, "2024-02-29 08:00"},
        TimeCase{" 7/4  18:05 ", {2024, 8, 1, 0, 0, 0}, "2024-07-04 18:05"},
        TimeCase{"4/31 8:00", {2024, 8, 1, 0, 0, 0}, ""}, TimeCase{"13/1 8:00", {2024, 8, 1, 0, 0, 0}, ""},
        TimeCase{"5/3 24:00", {2024, 8, 1, 0, 0, 0}, ""}, TimeCase{"5/3 9:60", {2024, 8, 1, 0, 0, 0}, ""},
        TimeCase{"5/39:07", {2024, 8, 1, 0, 0, 0}, ""}, TimeCase{"2024-5-3 9:7:5", {2024, 8, 1, 0, 0, 0}, ""},
        TimeCase{"", {2024, 8, 1, 0, 0, 0}, ""}, TimeCase{"5/3 9:07x", {2024, 8, 1, 0, 0, 0}, ""}));

TEST(Rfc3339, WritesTheZonesOffsetAtThatTime) {
  // TZ is saved so the process environment can be put back for later tests.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  struct ZoneCase {
    const char* zone;
    LocalTime time;
    const char* expected;
  };
  for (const ZoneCase& c :
       {ZoneCase{"Asia/Shanghai", {2024, 12, 31, 23, 58, 0}, "2024-12-31T23:58:00+08:00"},
        ZoneCase{"UTC", {2024, 5, 3, 9, 7, 5}, "2024-05-03T09:07:05+00:00"},
        ZoneCase{"America/New_York", {2024, 1, 15, 10, 0, 0}, "2024-01-15T10:00:00-05:00"},
        ZoneCase{"America/New_York", {2024, 7, 15, 10, 0, 0}, "2024-07-15T10:00:00-04:00"},
        ZoneCase{"Asia/Kolkata", {2024, 7, 15, 10, 0, 0}, "2024-07-15T10:00:00+05:30"}}) {
    setenv("TZ", c.zone, 1);
    // tzset is needed after setenv for the local-time functions to use the new zone.
    tzset();
    EXPECT_EQ(rfc3339(c.time), c.expected) << c.zone;
  }
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace zorvqi
