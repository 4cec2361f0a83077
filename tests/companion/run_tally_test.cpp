/*
 * Tests RunTally, which counts the articles stored on one calendar day and remembers the end time
 * of the last round.
 */
#include "companion/run_tally.h"

#include <gtest/gtest.h>

namespace zorvqi {
namespace {

// The count belongs to the day of the time it is asked about. A store on a new day starts again
// from one, so the earlier day then reads 0.
TEST(RunTally, CountsTheArticlesOfTheDayAndStartsAgainOnANewOne) {
  RunTally tally;
  const LocalTime evening{2026, 12, 31, 23, 59, 0};
  const LocalTime newYear{2027, 1, 1, 0, 1, 0};
  EXPECT_EQ(tally.storedOn(evening), 0);
  tally.articleStored(evening);
  tally.articleStored(evening);
  EXPECT_EQ(tally.storedOn(evening), 2);
  EXPECT_EQ(tally.storedOn(newYear), 0);  // asked on the next day before anything came
  tally.articleStored(newYear);
  EXPECT_EQ(tally.storedOn(newYear), 1);
  EXPECT_EQ(tally.storedOn(evening), 0);
}

// Before any round ends, the last round time is an empty string.
TEST(RunTally, KeepsTheLastRoundsEndTime) {
  RunTally tally;
  EXPECT_EQ(tally.lastRoundTime(), "");
  tally.roundEnded("2026-12-13 16:20:05");
  tally.roundEnded("2026-12-13 16:30:05");
  EXPECT_EQ(tally.lastRoundTime(), "2026-12-13 16:30:05");
}

}  // namespace
}  // namespace zorvqi
