#include "monitor/store_plan_runner.h"

#include "monitor/plan_worker.h"
#include "store/plan.h"

namespace zorvqi {

PlanOutcome StorePlanRunner::runPlan(int planId) {
  return runPlanWorker(state_.plans.current()->record(planId), state_, view_);
}

std::string StorePlanRunner::planName(int planId) {
  return state_.plans.current()->record(planId)->name;
}

void StorePlanRunner::awaitAbandonedStores() {
  state_.database.waitForCurrentUse();
}

}  // namespace zorvqi
