/*
 * Maps the plan list's two toggles onto the isdo values of store/plan.h: enabled, checked at start
 * and disabled. It also writes a chosen state into the isdo column of a plan's row with one bound
 * update.
 */
#include "plans/plan_states.h"

#include "store/database.h"
#include "text/number.h"

namespace zorvqi {

const char* const kEnableFirstMessage = "请先将该方案取消禁用！";

std::optional<int> startToggleState(int isdo) {
  if (isdo == kPlanDisabled) return std::nullopt;
  return isdo == kPlanEnabled ? kPlanCheckedAtStart : kPlanEnabled;
}

int disableToggleState(int isdo) {
  return isdo == kPlanDisabled ? kPlanCheckedAtStart : kPlanDisabled;
}

Status setPlanState(Database& database, int planId, int state) {
  return database.runStatement("update rule set isdo=? where id=?",
                               {std::int64_t{state}, std::int64_t{planId}});
}

}  // namespace zorvqi
