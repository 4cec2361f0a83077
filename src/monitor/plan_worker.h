// The plan worker: one plan in one round.
//
// Contract: `runPlanWorker` fetches the plan's list page, cuts and matches it, walks the
// matches from the last to the first, decides for each whether it is new (compare-id mode:
// its id is above the plan's last id; look-up mode: its address is neither in the plan's
// address cache, as a whole address, nor among the stored articles), applies the keyword
// rules of the reminder settings in force to the new ones (their titles are decoded then, not
// before), stores and shows each new article, collects it for the round's reminders, records
// the plan's latest article in `rule`, and keeps the address cache and its counter. It writes
// its progress lines to the view's status box word for word as the desktop shows them, and returns
// how the run ended. It runs on the calling thread and returns when done.
// - Two runs of one plan never overlap: a run first waits for the plan id's lock among the
//   program's run locks (`ProgramState::plans`), whatever table its record came from, and then starts from
//   the larger of its record's last id and the `lastid` stored in the plan's row. A plan whose
//   site asked to wait (plan_health.h), say in the run it waited for, is not run (`Waiting`).
// - New articles are stored in batches, each in one transaction: a batch is stored once it
//   holds 100 articles, once its first is 200 ms old, and at the end of the walk; its articles
//   are then shown, listed and reminded in the order they were found. In compare-id mode each
//   batch is stored together with the last id the run can vouch for so far
//   (monitor/safe_last_id.h), in memory and in `lastid`, so a run cut short (its monitor
//   stopped, its time limit passed, the program killed) neither stores an article twice nor
//   skips one next time. `arttile`, `arturl` and `lasttime` wait for a finished run.
// - After each of the first `WorkerPacing::pacedArticles` articles it shows, it pauses
//   `WorkerPacing::pause`, so a window shows the first rows one by one; the headless program
//   gives `kNoPacing`.
// - A plan's first run (no last id, nothing of it stored; decided at its first new article)
//   stores and lists what its page holds without reminding it: no popup row, no count or
//   article for the round's reminders (only the has-new flag), no key-article-seen flag, and
//   one status line "方案N（name）首次运行：已记录K篇现有文章" after the closing line. The
//   setting `remindFirstRun` makes a first run remind like any other.
// - Its page is the one its round fetched ahead, when `fetchedAhead` is given, else fetched
//   now (plan_page_fetch.h). A page unchanged since the last run that stored everything (a
//   304 answer) ends the run as read and ok with "、页面未变化" on its progress line, without
//   matching: the cache, last id and latest article stay as they were. Only a run that
//   stored everything keeps the page's validators for the next one.
// - Once the calling thread's cancel flag is set (the round abandoned it), it stores, lists
//   and shows nothing more, and returns at its next step.
// - A field number that names no group gives the empty text.
// - It uses the store, the reminder settings in force and the round accumulators of the
//   `ProgramState` it is given, and hands each stored article to the view as a `NewArticle`.
// - Besides how the run ended it returns how it went for the plan's health (run_health.h),
//   judged from the fetch's report, the region and the matches.
// Thread safety: runs on any thread; it changes only the runtime fields of its own record.
#pragma once

#include <chrono>
#include <memory>

#include "monitor/plan_outcome.h"
#include "monitor/run_health.h"

namespace zorvqi {

class MonitorView;
class PagePrefetch;
struct Plan;
struct ProgramState;

struct PlanRun {
  PlanOutcome outcome = PlanOutcome::Abandoned;
  RunHealth health;
};

// How a run paces the articles it shows: a pause after each of the first few.
struct WorkerPacing {
  int pacedArticles = 20;
  std::chrono::milliseconds pause{50};
};

inline constexpr WorkerPacing kNoPacing{0, std::chrono::milliseconds{0}};

PlanRun runPlanWorker(const std::shared_ptr<Plan>& plan, ProgramState& state, MonitorView& view,
                      const WorkerPacing& pacing = {}, PagePrefetch* fetchedAhead = nullptr);

}  // namespace zorvqi
