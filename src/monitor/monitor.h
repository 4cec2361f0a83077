// The monitor: continuous rounds over the checked plans, and one-shot rounds beside them.
//
// Contract:
// - `toggleMonitor` starts the round loop over the checked plans on a thread of its own
//   (`running` becomes true), or stops it (`running` becomes false). A loop refused for want
//   of a checked plan leaves `running` true until the next toggle. Stopping ends the loop at once: its
//   pause or its wait for a worker is abandoned, no further plan starts and no round-end line
//   is written; the worker running at that moment is not cancelled and finishes its plan.
// - `fetchAllNow` runs one round on a thread of its own: over every plan while the monitor is
//   stopped, over the unchecked plans while it runs. Any number may run at once.
// - `runRounds` is the loop itself, on the calling thread (the headless program calls it).
//   The pages of the round's plans are fetched ahead while it runs (PlanRunner::fetchAhead);
//   a fetch not yet started when the round stops never starts, and the plan it was for is
//   forgotten once its run has ended. Plans still run, and their lines and articles come out,
//   one after the other in the round's order.
//   Each plan runs on a new thread, waited for at most `workerLimit` from its start (its page
//   awaited then, not from when its fetch was queued); a worker past it is
//   abandoned (its cancel flag is set, so it changes nothing more, and a store it was making
//   ends before the time-out line is written). It says how it ended: refused (no plan
//   selected), stopped, or how the last round went: an article store failed, every plan
//   failed (none was read), or at least one was read.
// - A round none of whose plans ran because each one's site asked to wait says so
//   (kAllPlansWaitingLine) before its end line; it has not failed.
// - The round's status lines, the top-row mark, the popup auto-clear, the round-end reminder,
//   the emptied status box after the pause and the trim of the article list go through the
//   `MonitorView`; the "请至少勾选一个要监控的网站方案" refusal through `Dialogs`.
// - The destructor stops every round, cancels every worker and joins every thread it started.
// - It reads and resets the round accumulators, reads the reminder settings, sets the
//   pending reminder and prepares the reminder sound of the `ProgramState` it is given.
// Thread safety: `toggleMonitor`, `fetchAllNow` and `running` may be called from any thread (the desktop
// calls them on the UI thread; none of them blocks on a round).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/cancel_flag.h"
#include "base/dialogs.h"
#include "base/tracked_thread.h"
#include "monitor/monitor_view.h"
#include "monitor/page_prefetch.h"
#include "monitor/plan_outcome.h"
#include "monitor/plan_selection.h"
#include "monitor/program_state.h"
#include "monitor/round_end_reminder.h"

namespace zorvqi {

// What a round runs for each plan: the plan worker. `awaitAbandonedStores` returns once a
// store that an abandoned worker was making has ended. A runner that reads pages may have
// the round fetch them ahead (page_prefetch.h): `fetchAhead` starts the fetches for the
// round's plans, in its order, and `runPlanAhead` runs a plan on the page fetched for it.
class PlanRunner {
 public:
  virtual ~PlanRunner() = default;
  virtual PlanOutcome runPlan(int planId) = 0;
  virtual std::shared_ptr<PagePrefetch> fetchAhead(const std::vector<int>& /*planIds*/) { return nullptr; }
  virtual PlanOutcome runPlanAhead(int planId, PagePrefetch& /*pages*/) { return runPlan(planId); }
  virtual std::string planName(int planId) = 0;
  virtual void awaitAbandonedStores() {}
  // A run of the plan was given up on past its time limit (after the time-out line).
  virtual void recordTimeout(int /*planId*/) {}
  // The round has ended, stopped or not: what the runner keeps for a round's end is written.
  virtual void roundEnded() {}
};

enum class RoundsEnd { Refused, Stopped, StoreFailed, EveryPlanFailed, SomePlanRead };

extern const char* const kAllPlansWaitingLine;  // "本轮所有方案的网站都要求稍后再访问，均已跳过"

struct MonitorLimits {
  std::chrono::milliseconds workerLimit{120000};
  std::chrono::milliseconds abandonGrace{3000};  // how long an abandoned worker may take to stop
  int articleListLimit = 280;
};

// The pause between rounds, in seconds, when the user has not chosen one.
constexpr int kDefaultIntervalSeconds = 600;

class Monitor {
 public:
  Monitor(ProgramState& state, MonitorView& view, PlanSelection& selection, Dialogs& dialogs,
          PlanRunner& runner, RoundEndSenders senders, MonitorLimits limits = {});
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  bool running() const { return running_.load(); }

  void toggleMonitor(const std::string& intervalText);
  void fetchAllNow();

  // Cancels every round and worker this monitor started, and every one it starts from now on
  // (the headless program's stop: a round that was about to start a plan starts it abandoned).
  void abandonAll();

  // One loop; with `repeat` it pauses `intervalSeconds` and goes on until the calling thread's
  // cancel flag is set or the program stops.
  RoundsEnd runRounds(Selection selection, int intervalSeconds, bool repeat);

 private:
  // Nothing when the round was stopped; else how it went.
  std::optional<RoundsEnd> runRound(const std::vector<int>& planIds);
  // Nothing when the round was stopped meanwhile.
  std::optional<PlanOutcome> runWorker(int planId, const std::shared_ptr<PagePrefetch>& pages);
  void afterRoundWithNews();
  void startThread(std::shared_ptr<CancelFlag> flag, std::function<void()> body);

  ProgramState& state_;
  MonitorView& view_;
  PlanSelection& selection_;
  Dialogs& dialogs_;
  PlanRunner& runner_;
  RoundEndSenders senders_;
  MonitorLimits limits_;

  std::atomic<bool> running_{false};
  std::mutex mutex_;
  std::shared_ptr<CancelFlag> loopFlag_;
  std::vector<TrackedThread> threads_;
  bool abandoned_ = false;
};

}  // namespace zorvqi
