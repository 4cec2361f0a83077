// Local times counted in seconds and back.
#include "base/clock_seconds.h"

#include <gtest/gtest.h>

namespace zorvqi {
namespace {

// The epoch date counts as 0. Because 2024 is a leap year, 28 February to 1 March is 2 × 86400
// seconds. 23:59:55 on the last day of 2024 to 00:00:05 the next day is 10 seconds across the year
// end.
TEST(ClockSeconds, CountAcrossMonthsAndYears) {
  EXPECT_EQ(clockSeconds({1970, 1, 1, 0, 0, 0}), 0);
  EXPECT_EQ(clockSeconds({2024, 3, 1, 0, 0, 0}) - clockSeconds({2024, 2, 28, 0, 0, 0}), 2 * 86400);
  EXPECT_EQ(clockSeconds({2025, 1, 1, 0, 0, 5}) - clockSeconds({2024, 12, 31, 23, 59, 55}), 10);
}

TEST(ClockSeconds, ReadBackAsTheSameTime) {
  for (const LocalTime time : {LocalTime{1970, 1, 1, 0, 0, 0}, LocalTime{2000, 2, 29, 23, 59, 59},
                               LocalTime{2024, 12, 31, 12, 0, 1}, LocalTime{2100, 3, 1, 6, 7, 8}}) {
    // Each time goes to seconds and back: 29 February 2000 must survive as a real leap day, and 1
    // March 2100 must stay 1 March.
    const LocalTime back = fromClockSeconds(clockSeconds(time));
    EXPECT_EQ(clockSeconds(back), clockSeconds(time));
    EXPECT_EQ(back.year, time.year);
    EXPECT_EQ(back.month, time.month);
    EXPECT_EQ(back.day, time.day);
    EXPECT_EQ(back.second, time.second);
  }
}

}  // namespace
}  // namespace zorvqi
