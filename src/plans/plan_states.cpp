#include "plans/plan_states.h"

#include "store/database.h"
#include "text/number.h"

namespace zorvqi {

const char* const kEnableFirstMessage = "请先将该方案取消禁用！";

std::optional<int> startToggleState(int isdo) {
  if (isdo == kPlanDisabled) return std::nullopt;
  return isdo == 0 ? 1 : 0;
}

int disableToggleState(int isdo) {
  return isdo == kPlanDisabled ? 1 : kPlanDisabled;
}

Status setPlanState(Database& database, int planId, int state) {
  return database.execStatement("update rule set isdo=" + decimalText(state) +
                                " where id=" + decimalText(planId));
}

}  // namespace zorvqi
