/*
 * Runs a plan's worker on the record the current plan table holds. It passes the run's health to
 * the health keeper and shows what the keeper reports: news lines, a popup row for a failing plan,
 * the start of a wait and the plan's state in the tree. Changes of health are written together at
 * the round's end.
 */
#include "monitor/store_plan_runner.h"

#include "monitor/plan_page_fetch.h"
#include "store/plan.h"

namespace zorvqi {

PlanOutcome StorePlanRunner::runPlan(int planId) {
  return finishRun(planId, runPlanWorker(state_.plans.current()->record(planId), state_, view_, pacing_));
}

std::shared_ptr<PagePrefetch> StorePlanRunner::fetchAhead(const std::vector<int>& planIds) {
  return fetchPagesAhead(state_, planIds);
}

PlanOutcome StorePlanRunner::runPlanAhead(int planId, PagePrefetch& pages) {
  return finishRun(planId,
                   runPlanWorker(state_.plans.current()->record(planId), state_, view_, pacing_, &pages));
}

PlanOutcome StorePlanRunner::finishRun(int planId, const PlanRun& run) {
  // Abandoned and Waiting runs record no health here, so a run skipped for its site's wait or
  // dropped by its round adds nothing toward failing.
  if (run.outcome != PlanOutcome::Abandoned && run.outcome != PlanOutcome::Waiting)
    record(planId, run.health);
  return run.outcome;
}

std::string StorePlanRunner::planName(int planId) {
  return state_.plans.current()->record(planId)->name;
}

void StorePlanRunner::awaitAbandonedStores() {
  state_.database.waitForCurrentUse();
}

void StorePlanRunner::recordTimeout(int planId) {
  record(planId, RunHealth{RunVerdict::Timeout, 0, "执行超时", {}});
}

void StorePlanRunner::roundEnded() {
  // A failed write keeps the rows for the next round's end; the runs' news has been told.
  state_.planHealth.writeChanges();
}

void StorePlanRunner::record(int planId, const RunHealth& run) {
  // The threshold is read from the settings in force at each record, so a changed "失败提醒轮数" applies
  // from the next run on.
  const int tellAfter = state_.reminderSettings.current()->tellFailingAfter;
  tell(planId, state_.planHealth.recordRun(planId, run, tellAfter));
}

void StorePlanRunner::tell(int planId, const HealthStep& step) {
  const std::shared_ptr<Plan> plan = state_.plans.current()->record(planId);
  if (step.news != HealthNewsKind::None) {
    const std::string line = healthLine(step.news, planId, plan->name, step.after);
    view_.appendStatus(line);
    if (step.news == HealthNewsKind::Failing && state_.reminderSettings.current()->popup)
      view_.addPopupRow(line, plan->url, false);
  }
  if (step.waitStarted)
    view_.appendStatus(healthLine(HealthNewsKind::Waiting, planId, plan->name, step.after));
  view_.showPlanHealth(planId, step.after.told, step.after.cause);
}

}  // namespace zorvqi
