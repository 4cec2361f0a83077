// Each plan's health as its runs end: the state kept in table `planhealth`
// (store/plan_health_store.h) and what the user is told about it, once.
//
// Contract:
// - `nextHealth` is the pure step from the row before a run to the row after it. An ok run
//   clears the failing count and records the time as the last ok; a failing run counts one
//   more in a row. `since` moves whenever the plan turns from ok to failing or back, or from
//   one failing outcome to another. A 429 or 503 answer with a Retry-After value (seconds or
//   an HTTP date in any of its three forms) sets the wait, at most one hour ahead. The news
//   says what to tell: a failure not yet told whose count has reached `tellAfter` (once per
//   failing stretch, whatever `tellAfter` was when earlier runs ended), or the recovery of a
//   plan whose failure was told; the row keeps whether it was told (`told`), so a change of
//   `tellAfter` neither repeats nor loses the line nor hides a recovery. `waitStarted` the
//   start of a wait.
// - `PlanHealthKeeper::recordRun` makes that step on the plan's row, one record at a time (a
//   round's time-out record and another round's run of the same plan may end together). The
//   row before is the one the keeper still holds unwritten, else the stored one. A step that
//   changes the row's outcome, cause, counts, told mark or wait is kept to be written; one
//   that changes only the time of the last ok run writes nothing (that time is carried into
//   the next write of the row, and into the keeper's last write). `writeChanges` writes the
//   kept rows in one transaction (a round's end); rows it could not write stay kept for the
//   next. The keeper's end writes them together with the rows whose last ok run is later than
//   the stored one, so the store holds every run the program saw (`plans --health`).
//   `waitingUntil` tells a plan whose wait has not run out (a skipped run changes nothing).
//   Time comes from the program clock (base/clock.h); a wait is kept in seconds on its scale
//   (base/clock_seconds.h). A Retry-After already past starts no wait.
// - `healthLine` is the status line of a piece of news: "方案N（name）连续K轮失败：cause" (K
//   the failing runs so far; for the outcome "login" instead
//   "方案N（name）登录可能已过期，请右击方案选择“在浏览器中登录”"),
//   "方案N（name）已恢复", "方案N（name）的网站要求稍后再访问，T 之前跳过".
// Thread safety: `nextHealth` and `healthLine` are pure; a keeper is used from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/clock_seconds.h"
#include "base/status.h"
#include "monitor/run_health.h"
#include "store/plan_health_store.h"

namespace zorvqi {

class Database;

enum class HealthNewsKind { None, Failing, Recovered, Waiting };

struct HealthStep {
  PlanHealth after;
  HealthNewsKind news = HealthNewsKind::None;  // Failing, Recovered or None
  bool waitStarted = false;                    // the site asked to be left alone until `after.waitUntil`
};

struct HealthClock {
  std::string text;          // long time text of now
  std::int64_t seconds = 0;  // now on the program clock's scale
};

inline constexpr int kDefaultTellAfter = 3;

HealthStep nextHealth(const std::optional<PlanHealth>& before, int planId, const RunHealth& run,
                      const HealthClock& now, int tellAfter);

// Seconds to wait for a Retry-After value (seconds, or an HTTP date as IMF-fixdate, RFC 850
// or asctime writes it), at most an hour; nothing for a value that is none of them.
std::optional<std::int64_t> retryAfterSeconds(const std::string& value);

std::string healthLine(HealthNewsKind news, int planId, const std::string& planName,
                       const PlanHealth& health);

class PlanHealthKeeper {
 public:
  explicit PlanHealthKeeper(Database& database) : database_(database) {}
  ~PlanHealthKeeper();
  PlanHealthKeeper(const PlanHealthKeeper&) = delete;
  PlanHealthKeeper& operator=(const PlanHealthKeeper&) = delete;

  HealthStep recordRun(int planId, const RunHealth& run, int tellAfter);
  Status writeChanges();
  // The long time text of the end of the plan's wait, when it has not run out.
  std::optional<std::string> waitingUntil(int planId);

 private:
  // The row as it stands now: the one kept unwritten, else the stored one with the last ok
  // run this keeper saw.
  std::optional<PlanHealth> currentRow(int planId);
  // The stored row: all rows are read in one statement when first asked for, and read again
  // after rows are written (each round's end), so a round asks the store once, not at every
  // step of every plan.
  std::optional<PlanHealth> storedRow(int planId);
  // The kept rows, and with `withLastOkSeen` the stored rows carrying a later last ok run,
  // in one transaction.
  Status writeRows(bool withLastOkSeen);

  Database& database_;
  std::mutex recording_;
  std::map<int, PlanHealth> unwritten_;
  std::map<int, std::string> lastOkSeen_;  // rows whose last ok run is later than the stored one
  std::optional<std::map<int, PlanHealth>> stored_;
};

}  // namespace zorvqi
