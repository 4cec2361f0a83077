/*
 * Checks the monitor's rounds by driving Monitor with a fixed plan list and a scripted worker,
 * then reading what the recording view and dialogs received. ScriptedRunner adds stored articles
 * to the same accumulators that ProgramState holds, so the reminder and the end-of-round line see
 * those stores. It can also hang a plan until it is cancelled or return a chosen outcome. The
 * tests cover plan selection order, the end line and reminders, refusals, time limits, abandoning,
 * the continuous loop with its pause, and fetch-all. Each waits on the thread's event pump, with
 * limits stretched by kTimeScale.
 */
#include "monitor/monitor.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "base/event_pump.h"
#include "base/program_dir.h"
#include "monitor/program_state.h"
#include "monitor/recording_view.h"
#include "support/process_settings.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::RecordingView;

// Returns the same nodes on every call, so the monitor always sees one tree order with fixed check
// states.
class FixedSelection : public PlanSelection {
 public:
  explicit FixedSelection(std::vector<PlanNodeState> nodes) : nodes_(std::move(nodes)) {}
  std::vector<PlanNodeState> planNodes() override { return nodes_; }

 private:
  std::vector<PlanNodeState> nodes_;
};

// A stand-in worker: plans listed in `storing` store that many articles; plans in `hanging`
// never end until they are cancelled; plans in `failing` end with that outcome, the others
// are read.
class ScriptedRunner : public PlanRunner {
 public:
  // Keeps a reference, so the accumulators must outlive the runner; the fixture declares `state`
  // before `runner` for this reason.
  explicit ScriptedRunner(RoundAccumulators& accumulators) : accumulators_(accumulators) {}
  // Counts a run that starts with the cancel flag already set, so the abandon test can check that
  // every run began abandoned. The order is kept under the mutex because plans can run on worker
  // threads.
  PlanOutcome runPlan(int planId) override {
    // `runs` has ten slots and is indexed by plan id, so the plan ids used here stay below 10.
    ++runs[planId];
    if (threadCancelFlag()->isCancelled()) ++ranAbandoned;
    {
      std::lock_guard lock(mutex);
      ranOrder.push_back(planId);
    }
    // A hanging plan pauses for ten minutes. `lateWrites` counts a pause that ended without the
    // cancel flag set; the time-limit test expects none.
    if (hanging.count(planId)) {
      pauseFor(600s);
      lateWrites += threadCancelFlag()->isCancelled() ? 0 : 1;
      return PlanOutcome::Abandoned;
    }
    // Example: with `storing[2] = 3`, plan 2 records three stores before it returns Read.
    const int stores = storing.count(planId) ? storing.at(planId) : 0;
    for (int i = 0; i < stores; ++i) accumulators_.recordStored({}, false);
    return failing.count(planId) ? failing.at(planId) : PlanOutcome::Read;
  }
  // This name is why status lines such as "方案1执行超时" name the plan as 方案N.
  std::string planName(int planId) override { return "方案" + std::to_string(planId); }
  // Records whether the time-out line was already there when the round waited for stores.
  void awaitAbandonedStores() override {
    // True only when a view is attached and the time-out text is still absent from the status at
    // the moment the round waits for stores.
    awaitedBeforeTheLine = view && view->status().find("执行超时") == std::string::npos;
  }

  // Returns a copy taken under the lock, so callers never share the vector with running workers.
  std::vector<int> ran() {
    std::lock_guard lock(mutex);
    return ranOrder;
  }

  std::map<int, int> storing;  // set before the monitor starts
  std::set<int> hanging;
  std::map<int, PlanOutcome> failing;
  const RecordingView* view = nullptr;
  bool awaitedBeforeTheLine = false;
  // Atomics, because workers write them while the test thread polls them in waitFor.
  std::array<std::atomic<int>, 10> runs{};
  std::atomic<int> lateWrites{0};
  std::atomic<int> ranAbandoned{0};

 private:
  RoundAccumulators& accumulators_;
  std::mutex mutex;
  std::vector<int> ranOrder;
};

bool statusHas(const RecordingView& view, const std::string& text) {
  return view.status().find(text) != std::string::npos;
}

// Pumps this thread's events until the condition holds or the limit passes. It returns false on
// time-out, so callers wrap it in ASSERT_TRUE.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = 10s * testing::kTimeScale) {
  return threadPump().waitUntil(condition, SteadyClock::now() + limit) == WaitResult::Satisfied;
}

// Member order matters: the temp dir exists before the program dir points at it, and `state`
// exists before `runner` binds its accumulators.
class MonitorTest : public ::testing::Test {
 protected:
  zorvqi::testing::TempDir dir;
  zorvqi::testing::ScopedProgramDir programDir{dir.path().string()};
  ProgramState state;
  RecordingView view;
  RecordingDialogs dialogs;
  ScriptedRunner runner{state.accumulators};
};

// Each selection keeps tree order rather than id order: {7, 2, 5} gives {7, 5} for checked plans.
TEST_F(MonitorTest, SelectsPlansByCheckStateInTreeOrder) {
  const std::vector<PlanNodeState> nodes{{7, true}, {2, false}, {5, true}};
  EXPECT_EQ(selectPlans(nodes, Selection::Checked), (std::vector<int>{7, 5}));
  EXPECT_EQ(selectPlans(nodes, Selection::Unchecked), (std::vector<int>{2}));
  EXPECT_EQ(selectPlans(nodes, Selection::All), (std::vector<int>{7, 2, 5}));
}

// Plan 2 stores three articles, so the round has news. With popup and sound on, every reminder
// event fires once, and the reminder resets the stored count to 0.
TEST_F(MonitorTest, RoundWithNewArticlesReportsTrueAndReminds) {
  ReminderSettings settings;
  settings.popup = true;
  settings.sound = true;
  settings.computerCondition = 1;
  state.reminderSettings.publish(settings);
  FixedSelection selection({{1, true}, {2, true}});
  runner.storing[2] = 3;
  Monitor monitor(state, view, selection, dialogs, runner, nullptr);
  monitor.runRounds(Selection::Checked, 0, false);

  EXPECT_EQ(runner.ran(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(statusHas(view, "本轮执行完毕！有新文章：真"));
  EXPECT_EQ(view.count("mark-top"), 1);
  EXPECT_EQ(view.count("popup-autoclear"), 1);
  EXPECT_EQ(view.count("tray-new"), 1);
  EXPECT_EQ(view.count("sound"), 1);
  EXPECT_TRUE(statusHas(view, "发现有新文章！"));
  EXPECT_TRUE(state.reminderPending.isSet());
  EXPECT_EQ(state.accumulators.peek().storedCount, 0);  // reset by the reminder
  EXPECT_EQ(view.count("trim:280"), 1);
}

// No plan stores anything, so the end line says 假 and no reminder or tray change follows.
TEST_F(MonitorTest, RoundWithoutNewsReportsFalseAndRemindsNothing) {
  FixedSelection selection({{1, true}});
  Monitor monitor(state, view, selection, dialogs, runner, nullptr);
  monitor.runRounds(Selection::Checked, 0, false);
  EXPECT_TRUE(statusHas(view, "本轮执行完毕！有新文章：假"));
  EXPECT_EQ(view.count("tray-new"), 0);
  EXPECT_EQ(view.count("mark-top"), 0);
  EXPECT_FALSE(state.reminderPending.isSet());
}

// keepPopup suppresses only the auto-clear; the tray still shows new articles.
TEST_F(MonitorTest, KeepPopupStartsNoAutoClear) {
  ReminderSettings settings;
  settings.popup = true;
  settings.keepPopup = true;
  state.reminderSettings.publish(settings);
  FixedSelection selection({{1, true}});
  runner.storing[1] = 1;
  Monitor monitor(state, view, selection, dialogs, runner, nullptr);
  monitor.runRounds(Selection::Checked, 0, false);
  EXPECT_EQ(view.count("popup-autoclear"), 0);
  EXPECT_EQ(view.count("tray-new"), 1);
}

// No checked plan means the round is refused with one dialog, before any plan runs.
TEST_F(MonitorTest, NothingSelectedIsRefused) {
  FixedSelection selection({{1, false}});
  Monitor monitor(state, view, selection, dialogs, runner, nullptr);
  EXPECT_EQ(monitor.runRounds(Selection::Checked, 0, false), RoundsEnd::Refused);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "请至少勾选一个要监控的网站方案");
  EXPECT_TRUE(runner.ran().empty());
}

// A round fails when none of its plans was read (a plan past its time limit failed, one left
// waiting did not) or when an article could not be stored.
TEST_F(MonitorTest, ARoundSaysWhetherAnyOfItsPlansWasRead) {
  // `failing` sets plan outcomes, `firstHangs` makes plan 1 hang past the limit, and `end` is the
  // expected result. Example: plan 1 hangs and plan 2 fetches nothing, so no plan was read and the
  // result is EveryPlanFailed.
  const struct {
    std::map<int, PlanOutcome> failing;
    bool firstHangs;
    RoundsEnd end;
  } cases[] = {
      {{}, false, RoundsEnd::SomePlanRead},
      {{{1, PlanOutcome::NothingFetched}}, false, RoundsEnd::SomePlanRead},
      {{{1, PlanOutcome::NoRegion}, {2, PlanOutcome::NoMatch}}, false, RoundsEnd::EveryPlanFailed},
      {{{2, PlanOutcome::NothingFetched}}, true, RoundsEnd::EveryPlanFailed},
      {{}, true, RoundsEnd::SomePlanRead},
      {{{1, PlanOutcome::Waiting}, {2, PlanOutcome::Waiting}}, false, RoundsEnd::SomePlanRead},
      {{{1, PlanOutcome::Waiting}, {2, PlanOutcome::NoMatch}}, false, RoundsEnd::SomePlanRead},
      {{{2, PlanOutcome::StoreFailed}}, false, RoundsEnd::StoreFailed},
      {{{1, PlanOutcome::NoMatch}, {2, PlanOutcome::StoreFailed}}, false, RoundsEnd::StoreFailed},
  };
  // Each case gets a fresh runner, but all cases share the fixture's state and view.
  for (const auto& c : cases) {
    ScriptedRunner scripted{state.accumulators};
    scripted.failing = c.failing;
    if (c.firstHangs) scripted.hanging = {1};
    FixedSelection selection({{1, true}, {2, true}});
    MonitorLimits limits;
    // A short limit, so a hanging plan 1 is cut off quickly and plan 2 still runs.
    limits.workerLimit = 100ms * testing::kTimeScale;
    Monitor monitor(state, view, selection, dialogs, scripted, nullptr, limits);
    EXPECT_EQ(monitor.runRounds(Selection::Checked, 0, false), c.end);
  }
}

// Only a round in which every plan was left alone says so, before its end line.
TEST_F(MonitorTest, ARoundWhosePlansAllWaitSaysSoBeforeItsEnd) {
  const struct {
    std::map<int, PlanOutcome> outcomes;
    bool said;
  } cases[] = {
      {{{1, PlanOutcome::Waiting}, {2, PlanOutcome::Waiting}}, true},
      {{{1, PlanOutcome::Waiting}, {2, PlanOutcome::Read}}, false},
      {{{1, PlanOutcome::Waiting}, {2, PlanOutcome::NothingFetched}}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    ScriptedRunner scripted{state.accumulators};
    scripted.failing = c.outcomes;
    FixedSelection selection({{1, true}, {2, true}});
    // A fresh view per case, so lines written in an earlier case cannot satisfy a later one.
    RecordingView roundView;
    Monitor monitor(state, roundView, selection, dialogs, scripted, nullptr);
    EXPECT_EQ(monitor.runRounds(Selection::Checked, 0, false), RoundsEnd::SomePlanRead);
    const std::string status = roundView.status();
    const std::size_t said = status.find(kAllPlansWaitingLine);
    EXPECT_EQ(said != std::string::npos, c.said) << status;
    if (c.said) {
      // The all-waiting line must come before the end line in the status text.
      EXPECT_LT(said, status.find("本轮执行完毕！"));
    }
  }
}

TEST_F(MonitorTest, HangingPlanIsSkippedAfterTheLimitAndTheNextStillRuns) {
  FixedSelection selection({{1, true}, {2, true}});
  runner.hanging = {1};
  runner.storing[2] = 1;
  MonitorLimits limits;
  // 200 ms, scaled, is the time plan 1 gets before it is skipped.
  limits.workerLimit = 200ms * testing::kTimeScale;
  // Lets awaitAbandonedStores check the status at the moment the round waits.
  runner.view = &view;
  Monitor monitor(state, view, selection, dialogs, runner, nullptr, limits);
  monitor.runRounds(Selection::Checked, 0, false);
  EXPECT_TRUE(statusHas(view, "方案1执行超时，强制跳过.."));
  EXPECT_TRUE(runner.awaitedBeforeTheLine);  // a store under way ends before the line
  EXPECT_FALSE(statusHas(view, "强制退出访问不成功!"));
  EXPECT_EQ(runner.runs[2].load(), 1);
  EXPECT_TRUE(statusHas(view, "本轮执行完毕！有新文章：真"));
  // Zero means the hanging worker's pause ended only with its cancel flag set.
  EXPECT_EQ(runner.lateWrites.load(), 0);
}

// The headless stop can come while a round is about to start its next plan: that plan's
// worker must start abandoned and change nothing.
TEST_F(MonitorTest, AWorkerStartedAfterAbandonAllIsAbandonedFromTheStart) {
  FixedSelection selection({{1, true}});
  runner.storing[1] = 2;
  Monitor monitor(state, view, selection, dialogs, runner, nullptr);
  // Called before any round, so each worker the round starts must begin already cancelled.
  monitor.abandonAll();
  monitor.runRounds(Selection::Checked, 0, false);
  EXPECT_EQ(runner.ranAbandoned.load(), runner.runs[1].load());
  // Plan 1 would store two articles if it ran normally; the count stays 0, so the abandoned run
  // changed nothing.
  EXPECT_EQ(state.accumulators.peek().storedCount, 0);
  EXPECT_FALSE(statusHas(view, "本轮执行完毕！有新文章：真"));
}

TEST_F(MonitorTest, ContinuousRoundsWithIntervalZeroFollowEachOther) {
  FixedSelection selection({{1, true}});
  Monitor monitor(state, view, selection, dialogs, runner, nullptr);
  // An empty interval text starts rounds back to back; the same call with the loop running stops
  // it.
  monitor.toggleMonitor("");
  EXPECT_TRUE(monitor.running());
  // Three runs of the single plan mean at least three rounds followed each other.
  ASSERT_TRUE(waitFor([&] { return runner.runs[1].load() >= 3; }));
  monitor.toggleMonitor("");
  EXPECT_FALSE(monitor.running());
  EXPECT_GE(view.count("set:"), 2);  // the status box is emptied after every pause
}

TEST_F(MonitorTest, StoppingDuringThePauseEndsTheLoopAtOnce) {
  FixedSelection selection({{1, true}});
  Monitor monitor(state, view, selection, dialogs, runner, nullptr);
  // A one-hour pause, so the stop always lands inside the pause after the first round.
  monitor.toggleMonitor("3600");
  ASSERT_TRUE(waitFor([&] { return statusHas(view, "本轮执行完毕！"); }));
  monitor.toggleMonitor("");
  const auto stoppedAt = SteadyClock::now();
  // the pause is abandoned: no emptied status box, no further round
  pauseFor(100ms);
  EXPECT_EQ(view.count("set:"), 0);
  EXPECT_EQ(runner.runs[1].load(), 1);
  // The stop must not wait out the hour.
  EXPECT_LT(SteadyClock::now() - stoppedAt, 5s * testing::kTimeScale);
}

TEST_F(MonitorTest, FetchAllTakesUncheckedPlansWhileTheMonitorRuns) {
  FixedSelection selection({{1, true}, {2, false}});
  Monitor monitor(state, view, selection, dialogs, runner, nullptr);
  // With the monitor stopped, fetch-all runs plan 2 as well, although plan 2 is unchecked.
  monitor.fetchAllNow();
  ASSERT_TRUE(waitFor([&] { return runner.runs[1].load() == 1 && runner.runs[2].load() == 1; }));
  monitor.toggleMonitor("3600");
  // The loop's first round runs only the checked plan 1, bringing it to two runs.
  ASSERT_TRUE(waitFor([&] { return runner.runs[1].load() == 2; }));
  monitor.fetchAllNow();
  ASSERT_TRUE(waitFor([&] { return runner.runs[2].load() == 2; }));
  // By the time the second fetch-all has run plan 2, plan 1 has had no further run.
  EXPECT_EQ(runner.runs[1].load(), 2);
  monitor.toggleMonitor("");
}

}  // namespace
}  // namespace zorvqi
