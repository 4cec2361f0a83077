/*
 * Converts between calendar times and a flat seconds count by shifting the year to begin on 1
 * March, so a leap day falls at the end of its year. Years are grouped in 400-year eras of 146097
 * days each.
 */
#include "base/clock_seconds.h"

namespace zorvqi {

std::int64_t clockSeconds(const LocalTime& time) {
  // Days from the civil epoch (1970-01-01), by the days-from-civil algorithm.
  const std::int64_t year = time.year - (time.month <= 2 ? 1 : 0);
  // Rounds toward minus infinity for negative years, so a year before 0 falls in the era below.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t monthIndex = time.month > 2 ? time.month - 3 : time.month + 9;
  // Example: 1970-03-01 gives monthIndex 0 and dayOfYear 0; with yearOfEra 370 and era 4 the day
  // count comes to 59, i.e. 31 + 28 days after 1970-01-01.
  const std::int64_t dayOfYear = (153 * monthIndex + 2) / 5 + time.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Subtracting 719468 puts 1970-01-01 at day 0: that date gives era 4 and dayOfEra 135080, and 4
  // * 146097 + 135080 - 719468 = 0.
  const std::int64_t days = era * 146097 + dayOfEra - 719468;
  return days * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

LocalTime fromClockSeconds(std::int64_t seconds) {
  // By the civil-from-days algorithm.
  std::int64_t days = seconds / 86400;
  // For counts of zero or more, rest is the seconds into the day and is split into hour, minute
  // and second below.
  std::int64_t rest = seconds % 86400;
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Removes the leap days from dayOfEra before dividing by 365. Example: 59 days after 1970-01-01
  // gives dayOfEra 135139 and yearOfEra 370.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  // Month indexes 10 and 11 are January and February, which belong to the next calendar year,
  // hence the +1 on the year below.
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return LocalTime{static_cast<int>(year),
                   static_cast<int>(month),
                   static_cast<int>(day),
                   static_cast<int>(rest / 3600),
                   static_cast<int>(rest % 3600 / 60),
                   static_cast<int>(rest % 60)};
}

}  // namespace zorvqi
