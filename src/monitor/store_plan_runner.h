// The rounds' plan runner on the program's plan table and store.
//
// Contract: `runPlan` runs the plan worker, paced as given (plan_worker.h), on the record the
// program's current plan table holds for that id (a reload meanwhile does not disturb it),
// under the table's run locks; `fetchAhead` fetches a round's pages ahead
// (plan_page_fetch.h) and `runPlanAhead` runs the worker so on the page fetched for its plan.
// `planName` is that record's name; `awaitAbandonedStores` waits for the statement running on
// the store, if any. Each run ends by recording the plan's health (monitor/plan_health.h):
// a plan whose site asked to wait is not run until the wait is over (Waiting, found by the
// worker under the plan's run lock) and records nothing; the failure
// told once a plan has failed "失败提醒轮数" runs in a row (a status line and, with the popup
// switch on, a popup row whose address is the plan's list page), its recovery, the start of a
// wait, and the plan's state for the plan tree go to the view. `recordTimeout` records a run
// the round gave up on; `roundEnded` writes the round's changes of health together.
// Thread safety: any thread.
#pragma once

#include "monitor/monitor.h"
#include "monitor/plan_health.h"
#include "monitor/plan_worker.h"

namespace zorvqi {

class StorePlanRunner : public PlanRunner {
 public:
  StorePlanRunner(ProgramState& state, MonitorView& view, WorkerPacing pacing = {})
      : state_(state), view_(view), pacing_(pacing) {}
  PlanOutcome runPlan(int planId) override;
  std::shared_ptr<PagePrefetch> fetchAhead(const std::vector<int>& planIds) override;
  PlanOutcome runPlanAhead(int planId, PagePrefetch& pages) override;
  std::string planName(int planId) override;
  void awaitAbandonedStores() override;
  void recordTimeout(int planId) override;
  void roundEnded() override;

 private:
  PlanOutcome finishRun(int planId, const PlanRun& run);
  void record(int planId, const RunHealth& run);
  void tell(int planId, const HealthStep& step);

  ProgramState& state_;
  MonitorView& view_;
  const WorkerPacing pacing_;
};

}  // namespace zorvqi
