#include "monitor/plan_health.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "text/now_text.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr std::int64_t kLongestWait = 3600;
constexpr long kTooManyRequests = 429;
constexpr long kUnavailable = 503;

bool asksToWait(const RunHealth& run) {
  return run.verdict == RunVerdict::Http &&
         (run.httpStatus == kTooManyRequests || run.httpStatus == kUnavailable) && !run.retryAfter.empty();
}

std::optional<std::int64_t> httpDateSeconds(const std::string& value) {
  std::tm parts{};
  const char* end = strptime(value.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
  if (!end || *end != '\0') return std::nullopt;
  const std::int64_t at = timegm(&parts);
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return at - now;
}

LocalTime fromClockSeconds(std::int64_t seconds) {
  // The inverse of clockSeconds, by the civil-from-days algorithm.
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return LocalTime{static_cast<int>(year),
                   static_cast<int>(month),
                   static_cast<int>(day),
                   static_cast<int>(rest / 3600),
                   static_cast<int>(rest % 3600 / 60),
                   static_cast<int>(rest % 60)};
}

}  // namespace

std::int64_t clockSeconds(const LocalTime& time) {
  // Days from the civil epoch (1970-01-01), by the days-from-civil algorithm.
  const std::int64_t year = time.year - (time.month <= 2 ? 1 : 0);
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t monthIndex = time.month > 2 ? time.month - 3 : time.month + 9;
  const std::int64_t dayOfYear = (153 * monthIndex + 2) / 5 + time.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const std::int64_t days = era * 146097 + dayOfEra - 719468;
  return days * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
}

std::optional<std::int64_t> retryAfterSeconds(const std::string& value) {
  std::optional<std::int64_t> seconds;
  if (!value.empty() &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    seconds = value.size() > 9 ? kLongestWait : textToInt64(value);
  } else {
    seconds = httpDateSeconds(value);
  }
  if (!seconds) return std::nullopt;
  return std::clamp<std::int64_t>(*seconds, 0, kLongestWait);
}

HealthStep nextHealth(const std::optional<PlanHealth>& before, int planId, const RunHealth& run,
                      const HealthClock& now, int tellAfter) {
  const PlanHealth previous = before.value_or(PlanHealth{planId, "", "", "", 0, "", 0});
  HealthStep step;
  PlanHealth& after = step.after;
  after = previous;
  after.planId = planId;
  after.outcome = verdictName(run);
  after.cause = run.cause;
  after.waitUntil = 0;
  if (after.outcome != previous.outcome) after.since = now.text;
  if (run.verdict == RunVerdict::Ok) {
    after.failingRuns = 0;
    after.lastOk = now.text;
    if (previous.failingRuns >= tellAfter) step.news = HealthNewsKind::Recovered;
    return step;
  }
  after.failingRuns = previous.failingRuns + 1;
  if (after.failingRuns == tellAfter) step.news = HealthNewsKind::Failing;
  if (asksToWait(run)) {
    if (const std::optional<std::int64_t> wait = retryAfterSeconds(run.retryAfter)) {
      after.waitUntil = now.seconds + *wait;
      step.waitStarted = true;
    }
  }
  return step;
}

std::string healthLine(HealthNewsKind news, int planId, const std::string& planName, const PlanHealth& health,
                       int tellAfter) {
  const std::string plan = "方案" + decimalText(planId) + "（" + planName + "）";
  switch (news) {
    case HealthNewsKind::Failing:
      return plan + "连续" + decimalText(tellAfter) + "轮失败：" + health.cause;
    case HealthNewsKind::Recovered:
      return plan + "已恢复";
    case HealthNewsKind::Waiting:
      return plan + "的网站要求稍后再访问，" + timeText(fromClockSeconds(health.waitUntil), TimeForm::Long) +
             " 之前跳过";
    case HealthNewsKind::None:
      break;
  }
  return {};
}

HealthStep PlanHealthKeeper::recordRun(int planId, const RunHealth& run, int tellAfter) {
  const LocalTime now = currentClock().now();
  HealthStep step = nextHealth(readPlanHealth(database_, planId), planId, run,
                               HealthClock{timeText(now, TimeForm::Long), clockSeconds(now)}, tellAfter);
  writePlanHealth(database_, step.after);
  return step;
}

std::optional<std::string> PlanHealthKeeper::waitingUntil(int planId) {
  const std::optional<PlanHealth> health = readPlanHealth(database_, planId);
  if (!health || health->waitUntil <= clockSeconds(currentClock().now())) return std::nullopt;
  return timeText(fromClockSeconds(health->waitUntil), TimeForm::Long);
}

}  // namespace zorvqi
