/*
 * Tracks each plan's health across runs and reads Retry-After values. `nextHealth` is a pure step
 * from the previous row and one run's `RunHealth` to the new row and what to tell, and
 * `healthLine` turns that news into a status text. `PlanHealthKeeper` holds rows read lazily from
 * the database in `stored_`, rows changed since the last write in `unwritten_`, and in
 * `lastOkSeen_` the newer `lastOk` of plans whose row otherwise did not change, so such runs cause
 * no write until the keeper is destroyed. `recordRun`, `writeRows` and the read in `waitingUntil`
 * each hold `recording_`.
 */
#include "monitor/plan_health.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "text/now_text.h"
#include "text/number.h"

namespace zorvqi {
namespace {

// The longest wait honoured, in seconds: one hour.
constexpr std::int64_t kLongestWait = 3600;
constexpr long kTooManyRequests = 429;
constexpr long kUnavailable = 503;

// Only an HTTP verdict of 429 or 503 that carries a Retry-After value counts as a request to wait.
bool asksToWait(const RunHealth& run) {
  return run.verdict == RunVerdict::Http &&
         (run.httpStatus == kTooManyRequests || run.httpStatus == kUnavailable) && !run.retryAfter.empty();
}

// The three forms an HTTP date takes: IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT"), RFC 850
// ("Sunday, 06-Nov-94 08:49:37 GMT", a two-digit year read as 1969-2068) and asctime ("Sun Nov
// 6 08:49:37 1994", the day padded with a space).
constexpr const char* kHttpDateForms[] = {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT",
                                          "%a %b %e %H:%M:%S %Y"};

std::optional<std::tm> httpDateParts(const std::string& value) {
  for (const char* form : kHttpDateForms) {
    std::tm parts{};
    const char* end = strptime(value.c_str(), form, &parts);
    // A form counts only if it uses the whole text, so trailing characters make that form fail.
    if (end && *end == '\0') return parts;
  }
  return std::nullopt;
}

std::optional<std::int64_t> httpDateSeconds(const std::string& value) {
  std::optional<std::tm> parts = httpDateParts(value);
  if (!parts) return std::nullopt;
  // `timegm` reads the parts as UTC, which matches the GMT of the forms.
  const std::int64_t at = timegm(&*parts);
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Seconds from now to the date, negative when the date has passed.
  return at - now;
}

}  // namespace

std::optional<std::int64_t> retryAfterSeconds(const std::string& value) {
  std::optional<std::int64_t> seconds;
  if (!value.empty() &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Ten or more digits is at least 1e9 seconds, far past the cap, so it is taken as the cap
    // without parsing: "120" gives 120, "0123456789" gives 3600.
    seconds = value.size() > 9 ? kLongestWait : textToInt64(value);
  } else {
    seconds = httpDateSeconds(value);
  }
  if (!seconds) return std::nullopt;
  // "7200" gives 3600 and a date already passed gives 0; text neither digits nor a date gives
  // nothing.
  return std::clamp<std::int64_t>(*seconds, 0, kLongestWait);
}

HealthStep nextHealth(const std::optional<PlanHealth>& before, int planId, const RunHealth& run,
                      const HealthClock& now, int tellAfter) {
  // A plan without a row starts from a blank one with no failing runs and nothing told.
  const PlanHealth previous = before.value_or(PlanHealth{planId, "", "", "", 0, "", 0, false});
  HealthStep step;
  PlanHealth& after = step.after;
  after = previous;
  after.planId = planId;
  after.outcome = verdictName(run);
  after.cause = run.cause;
  // Cleared on every run and set again only by a fresh request to wait, so one run without it ends
  // the wait.
  after.waitUntil = 0;
  // `since` moves only when the outcome's name changes, so it tells how long the plan has been in
  // its current state.
  if (after.outcome != previous.outcome) after.since = now.text;
  if (run.verdict == RunVerdict::Ok) {
    after.failingRuns = 0;
    after.lastOk = now.text;
    after.told = false;
    // Recovered is told only when the failure had been told.
    if (previous.told) step.news = HealthNewsKind::Recovered;
    return step;
  }
  after.failingRuns = previous.failingRuns + 1;
  // Told once per failure streak: with `tellAfter` 3, runs 1 and 2 stay silent, run 3 gives
  // Failing, and later runs give nothing until an Ok run resets `told`.
  if (!previous.told && after.failingRuns >= tellAfter) {
    step.news = HealthNewsKind::Failing;
    after.told = true;
  }
  if (asksToWait(run)) {
    // A Retry-After of 0 or a date already passed starts no wait.
    if (const std::optional<std::int64_t> wait = retryAfterSeconds(run.retryAfter); wait && *wait > 0) {
      after.waitUntil = now.seconds + *wait;
      step.waitStarted = true;
    }
  }
  return step;
}

std::string healthLine(HealthNewsKind news, int planId, const std::string& planName,
                       const PlanHealth& health) {
  const std::string plan = "方案" + decimalText(planId) + "（" + planName + "）";
  switch (news) {
    case HealthNewsKind::Failing:
      // A lapsed login is mended in the browser box, not by waiting: the line says how.
      if (health.outcome == "login") return plan + "登录可能已过期，请右击方案选择“在浏览器中登录”";
      return plan + "连续" + decimalText(health.failingRuns) + "轮失败：" + health.cause;
    case HealthNewsKind::Recovered:
      return plan + "已恢复";
    case HealthNewsKind::Waiting:
      return plan + "的网站要求稍后再访问，" + timeText(fromClockSeconds(health.waitUntil), TimeForm::Long) +
             " 之前跳过";
    case HealthNewsKind::None:
      break;
  }
  // None gives an empty text.
  return {};
}

PlanHealthKeeper::~PlanHealthKeeper() {
  writeRows(true);
}

std::optional<PlanHealth> PlanHealthKeeper::currentRow(int planId) {
  // A row not yet written wins over the stored one, which carries the newer `lastOk` seen.
  if (const auto kept = unwritten_.find(planId); kept != unwritten_.end()) return kept->second;
  std::optional<PlanHealth> stored = storedRow(planId);
  if (const auto seen = lastOkSeen_.find(planId); stored && seen != lastOkSeen_.end())
    stored->lastOk = seen->second;
  return stored;
}

std::optional<PlanHealth> PlanHealthKeeper::storedRow(int planId) {
  // All rows are read at once on first use and kept until `writeRows` resets `stored_`.
  if (!stored_) {
    stored_.emplace();
    for (PlanHealth& row : readAllPlanHealth(database_)) (*stored_)[row.planId] = std::move(row);
  }
  const auto found = stored_->find(planId);
  if (found == stored_->end()) return std::nullopt;
  return found->second;
}

HealthStep PlanHealthKeeper::recordRun(int planId, const RunHealth& run, int tellAfter) {
  const std::lock_guard lock(recording_);
  const LocalTime now = currentClock().now();
  const std::optional<PlanHealth> before = currentRow(planId);
  HealthStep step = nextHealth(before, planId, run,
                               HealthClock{timeText(now, TimeForm::Long), clockSeconds(now)}, tellAfter);
  // `lastOk` is taken from before for the comparison, so a run that only moves `lastOk` does not
  // count as a change.
  PlanHealth unchanged = step.after;
  if (before) unchanged.lastOk = before->lastOk;
  // A plan with a pending row always takes the new row, or the pending one would go stale.
  if (before && *before == unchanged && unwritten_.count(planId) == 0) {
    lastOkSeen_[planId] = step.after.lastOk;
  } else {
    unwritten_[planId] = step.after;
    // The pending row carries `lastOk` itself.
    lastOkSeen_.erase(planId);
  }
  return step;
}

Status PlanHealthKeeper::writeChanges() {
  return writeRows(false);
}

Status PlanHealthKeeper::writeRows(bool withLastOkSeen) {
  const std::lock_guard lock(recording_);
  std::vector<PlanHealth> rows;
  rows.reserve(unwritten_.size() + (withLastOkSeen ? lastOkSeen_.size() : 0));
  for (const auto& [planId, row] : unwritten_) rows.push_back(row);
  // Only the destructor writes rows whose sole change is `lastOk`; `currentRow` runs here under
  // `recording_`, already held.
  if (withLastOkSeen) {
    for (const auto& [planId, lastOk] : lastOkSeen_) {
      if (std::optional<PlanHealth> row = currentRow(planId)) rows.push_back(std::move(*row));
    }
  }
  // Reset on every call, so the next read reloads from the database after the write.
  stored_.reset();
  if (rows.empty()) return Status::success();
  Status written = writePlanHealthRows(database_, rows);
  // A failed write keeps the pending rows for the next attempt.
  if (written) {
    unwritten_.clear();
    if (withLastOkSeen) lastOkSeen_.clear();
  }
  return written;
}

std::optional<std::string> PlanHealthKeeper::waitingUntil(int planId) {
  std::optional<PlanHealth> health;
  {
    const std::lock_guard lock(recording_);
    health = currentRow(planId);
  }
  // A waiting time of 0 or already passed gives nothing; the lock is held only for the read.
  if (!health || health->waitUntil <= clockSeconds(currentClock().now())) return std::nullopt;
  return timeText(fromClockSeconds(health->waitUntil), TimeForm::Long);
}

}  // namespace zorvqi
