/*
 * Parses a stored article's short "M/D H:MM" time and gives it a year, and formats a local time as
 * RFC 3339 text. articleTime reads the parts with numberAt and expect, and checks their ranges. It
 * then walks back from the current year to the latest year in which the date exists and is not
 * after now.
 */
#include "companion/article_time.h"

#include <cstdio>
#include <ctime>
#include <tuple>

namespace zorvqi {

namespace {

// Reads the decimal number at `text[pos]` after blanks; nothing when there is no digit.
std::optional<int> numberAt(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  int value = 0;
  std::size_t digits = 0;
  // At most four digits are read, so value cannot overflow. A fifth digit is left in place, so the
  // caller's next separator check fails; "12345/1" reads month 1234, then finds '5' where '/'
  // should be.
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

bool expect(std::string_view text, std::size_t& pos, char separator) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos >= text.size() || text[pos] != separator) return false;
  ++pos;
  return true;
}

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1..12, which articleTime checks before calling.
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool laterThan(const LocalTime& a, const LocalTime& b) {
  // Seconds are not compared, since the short text has none.
  return std::tie(a.year, a.month, a.day, a.hour, a.minute) >
         std::tie(b.year, b.month, b.day, b.hour, b.minute);
}

}  // namespace

std::optional<LocalTime> articleTime(std::string_view addtime, const LocalTime& now) {
  std::size_t pos = 0;
  LocalTime time;
  const auto month = numberAt(addtime, pos);
  if (!month || !expect(addtime, pos, '/')) return std::nullopt;
  const auto day = numberAt(addtime, pos);
  // Day and hour must be separated by at least one blank. numberAt would skip that blank itself,
  // so it is checked here before the call.
  if (!day || pos >= addtime.size() || addtime[pos] != ' ') return std::nullopt;
  const auto hour = numberAt(addtime, pos);
  if (!hour || !expect(addtime, pos, ':')) return std::nullopt;
  const auto minute = numberAt(addtime, pos);
  while (pos < addtime.size() && addtime[pos] == ' ') ++pos;
  // Trailing blanks are allowed; any other leftover text refuses the whole time.
  if (!minute || pos != addtime.size()) return std::nullopt;
  // numberAt reads only digits, so nothing can be negative and only the upper bounds of hour and
  // minute need checking.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59) return std::nullopt;
  time.month = *month;
  time.day = *day;
  time.hour = *hour;
  time.minute = *minute;
  // Each step back is a year; eight reach a leap year from any year.
  for (time.year = now.year; time.year > now.year - 9; --time.year) {
    if (time.day <= daysInMonth(time.year, time.month) && !laterThan(time, now)) return time;
  }
  return std::nullopt;
}

std::string rfc3339(const LocalTime& time) {
  std::tm local = tmOf(time);
  // mktime settles daylight saving and leaves the zone's offset in tm_gmtoff (glibc).
  std::mktime(&local);
  // tm_gmtoff is in seconds east of UTC; 28800 gives 480 minutes, written +08:00.
  const long offsetMinutes = local.tm_gmtoff / 60;
  // The sign is written separately and the magnitude is split into hours and minutes, so -210
  // minutes becomes -03:30.
  const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[40];
  // The usual text is 25 characters; snprintf truncates rather than overruns if a field is wider.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", time.year, time.month,
                time.day, time.hour, time.minute, time.second, offsetMinutes < 0 ? '-' : '+', absolute / 60,
                absolute % 60);
  return text;
}

}  // namespace zorvqi
