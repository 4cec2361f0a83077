/*
 * Runs the plans in rounds. `toggleMonitor` and `fetchAllNow` each start a tracked thread that
 * calls `runRounds`, which picks plan ids with `selectPlans` and repeats `runRound`, pausing
 * between rounds when it loops. `runRound` asks the runner for a page prefetch, then gives each
 * plan a worker thread through `runWorker` and waits for it on the calling thread's event pump,
 * folding every `PlanOutcome` into the round's result. Every thread goes through `startThread`,
 * which records it and its cancel flag in `threads_` under `mutex_`. `abandonAll` and the
 * destructor cancel those flags, and the destructor joins them, while `running_` and `loopFlag_`
 * let a second toggle stop the loop.
 */
#include "monitor/monitor.h"

#include "base/event_pump.h"
#include "base/memory_reuse.h"
#include "base/program_dir.h"
#include "text/number.h"

namespace zorvqi {

const char* const kAllPlansWaitingLine = "本轮所有方案的网站都要求稍后再访问，均已跳过";

// Keeps the nodes' order: All keeps every node, Checked keeps nodes whose `checked` is true, and
// any other selection keeps those whose `checked` is false; nodes {1 checked, 2 not} give {1}, {2}
// or {1,2}.
std::vector<int> selectPlans(const std::vector<PlanNodeState>& nodes, Selection selection) {
  std::vector<int> ids;
  for (const PlanNodeState& node : nodes) {
    if (selection == Selection::All || node.checked == (selection == Selection::Checked))
      ids.push_back(node.planId);
  }
  return ids;
}

Monitor::Monitor(ProgramState& state, MonitorView& view, PlanSelection& selection, Dialogs& dialogs,
                 PlanRunner& runner, RoundEndSenders senders, MonitorLimits limits)
    : state_(state),
      view_(view),
      selection_(selection),
      dialogs_(dialogs),
      runner_(runner),
      senders_(std::move(senders)),
      limits_(limits) {}

Monitor::~Monitor() {
  // A round being stopped may still start one more worker, so repeat until none is left.
  for (;;) {
    std::vector<TrackedThread> threads;
    {
      std::lock_guard lock(mutex_);
      // Swapping the list out under the lock lets the joins run without `mutex_`, so a thread
      // ending meanwhile can still call `startThread`; whatever it starts is picked up by the next
      // pass.
      threads.swap(threads_);
    }
    if (threads.empty()) return;
    for (TrackedThread& t : threads) t.flag->cancel();
    for (TrackedThread& t : threads) t.thread.join();
  }
}

void Monitor::abandonAll() {
  std::lock_guard lock(mutex_);
  abandoned_ = true;
  for (TrackedThread& t : threads_) t.flag->cancel();
}

void Monitor::toggleMonitor(const std::string& intervalText) {
  // `exchange` reads and clears in one step, so of two racing toggles only one takes the stop
  // path; cancelling the loop's own flag ends its pause or wait, while the current worker keeps
  // its own flag.
  if (running_.exchange(false)) {
    std::lock_guard lock(mutex_);
    if (loopFlag_) loopFlag_->cancel();
    loopFlag_.reset();
    return;
  }
  running_.store(true);
  view_.ensurePopupWindow();
  const int interval = textToInt32(intervalText);
  auto flag = std::make_shared<CancelFlag>();
  {
    std::lock_guard lock(mutex_);
    // The flag is stored before the thread starts, so a toggle right after this one can already
    // cancel it.
    loopFlag_ = flag;
  }
  startThread(flag, [this, interval] { runRounds(Selection::Checked, interval, true); });
  state_.sound.prepare(programFile("tips.wmv"));
}

void Monitor::fetchAllNow() {
  view_.ensurePopupWindow();
  // While the loop covers the checked plans, a one-shot round takes only the unchecked ones, so no
  // plan runs in both at once.
  const Selection selection = running() ? Selection::Unchecked : Selection::All;
  startThread(std::make_shared<CancelFlag>(), [this, selection] {
    runRounds(selection, 0, false);
    giveBackFreedMemory();
  });
}

RoundsEnd Monitor::runRounds(Selection selection, int intervalSeconds, bool repeat) {
  const std::vector<int> planIds = selectPlans(selection_.planNodes(), selection);
  if (planIds.empty()) {
    dialogs_.inform("请至少勾选一个要监控的网站方案");
    return RoundsEnd::Refused;
  }
  RoundsEnd end = RoundsEnd::Stopped;
  do {
    const std::optional<RoundsEnd> roundEnd = runRound(planIds);
    // Called before the result is looked at, so the runner's round-end writing happens for stopped
    // rounds too.
    runner_.roundEnded();
    if (!roundEnd) return RoundsEnd::Stopped;
    end = *roundEnd;
    if (repeat) {
      giveBackFreedMemory();
      const WaitResult paused =
          pauseFor(std::chrono::milliseconds(static_cast<long long>(intervalSeconds) * 1000));
      if (paused != WaitResult::TimedOut) return RoundsEnd::Stopped;
      view_.setStatus("");
    }
    threadPump().waitUntil(nullptr, SteadyClock::now());
    // Keeps at most `articleListLimit` articles in the list, 280 by default, after every round.
    view_.trimArticles(limits_.articleListLimit);
  } while (repeat);
  return end;
}

std::optional<RoundsEnd> Monitor::runRound(const std::vector<int>& planIds) {
  view_.ensurePopupWindow();
  state_.accumulators.beginRound();
  bool readAny = false;
  bool storeFailed = false;
  // `runRounds` never passes an empty list, so this stays true only when every plan's outcome was
  // Waiting.
  bool allWaited = true;
  const std::shared_ptr<PagePrefetch> pages = runner_.fetchAhead(planIds);
  for (int planId : planIds) {
    // Checked before each plan, so after `abandonAll` no further plan starts.
    if (threadWorkAbandoned()) return std::nullopt;
    const std::optional<PlanOutcome> outcome = runWorker(planId, pages);
    if (!outcome) {
      // The plan's worker goes on and still reads its page; nothing else is fetched.
      if (pages) pages->keepOnly(planId);
      return std::nullopt;
    }
    // A finished plan is dropped so its page is let go and the prefetch window moves on.
    if (pages) pages->drop(planId);
    // A plan left alone while its site asked to wait has not failed.
    readAny = readAny || *outcome == PlanOutcome::Read || *outcome == PlanOutcome::Waiting;
    storeFailed = storeFailed || *outcome == PlanOutcome::StoreFailed;
    allWaited = allWaited && *outcome == PlanOutcome::Waiting;
  }
  if (allWaited) view_.appendStatus(kAllPlansWaitingLine);
  const bool hasNew = state_.accumulators.hasNew();
  view_.appendStatus(std::string("本轮执行完毕！有新文章：") + (hasNew ? "真" : "假"));
  view_.roundEnded();
  if (hasNew) {
    afterRoundWithNews();
  } else {
    carriedReminder(state_, view_, senders_);
  }
  // A store failure outranks everything: {Read, StoreFailed} gives StoreFailed, and outcomes none
  // of which is Read or Waiting give EveryPlanFailed.
  if (storeFailed) return RoundsEnd::StoreFailed;
  return readAny ? RoundsEnd::SomePlanRead : RoundsEnd::EveryPlanFailed;
}

std::optional<PlanOutcome> Monitor::runWorker(int planId, const std::shared_ptr<PagePrefetch>& pages) {
  auto flag = std::make_shared<CancelFlag>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Shared so the worker may outlive this call; Abandoned stays if the worker never stores a
  // result.
  auto outcome = std::make_shared<std::atomic<PlanOutcome>>(PlanOutcome::Abandoned);
  startThread(flag, [this, planId, pages, done, outcome] {
    outcome->store(pages ? runner_.runPlanAhead(planId, *pages) : runner_.runPlan(planId));
    done->store(true);
    // Wakes the event-pump wait below so it re-checks `isDone` at once instead of at its deadline.
    wakeAllWaits();
  });
  const auto isDone = [&done] { return done->load(); };
  const WaitResult result = threadPump().waitUntil(isDone, SteadyClock::now() + limits_.workerLimit);
  if (result == WaitResult::Satisfied) return outcome->load();
  // Any result but Satisfied or TimedOut means the waiting thread was cancelled or the program
  // stops; the worker goes on and the round reports it was stopped.
  if (result != WaitResult::TimedOut) return std::nullopt;
  // Cancel first, and let a store under way end, so nothing of the worker lands after the
  // time-out line.
  flag->cancel();
  runner_.awaitAbandonedStores();
  view_.appendStatus(runner_.planName(planId) + "执行超时，强制跳过..");
  runner_.recordTimeout(planId);
  // The cancelled worker gets `abandonGrace`, 3 s by default, to finish; the plan counts as
  // Abandoned whether it stops in time or not.
  const WaitResult stopped = threadPump().waitUntil(isDone, SteadyClock::now() + limits_.abandonGrace);
  if (stopped == WaitResult::TimedOut) view_.appendStatus("强制退出访问不成功!");
  if (stopped != WaitResult::Satisfied && stopped != WaitResult::TimedOut) return std::nullopt;
  return PlanOutcome::Abandoned;
}

void Monitor::afterRoundWithNews() {
  view_.markTopRowAtRoundEnd();
  const auto settings = state_.reminderSettings.current();
  // Auto-clear starts only when the popup is on and the user has not asked to keep it.
  if (settings->popup && !settings->keepPopup) view_.startPopupAutoClear();
  roundEndReminder(state_, view_, senders_);
}

void Monitor::startThread(std::shared_ptr<CancelFlag> flag, std::function<void()> body) {
  // Started and tracked under the lock, so `abandonAll` either sees the thread or has
  // already marked its flag.
  std::lock_guard lock(mutex_);
  if (abandoned_) flag->cancel();
  // Threads that have already ended are reaped before the new one is added.
  joinFinishedThreads(threads_);
  threads_.push_back(startTrackedThread(std::move(flag), std::move(body)));
}

}  // namespace zorvqi
