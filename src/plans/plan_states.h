// The plan state column `isdo` as the plan list's two toggles change it.
//
// Contract: `isdo` 0 is enabled, 1 enabled and checked at start, 3 disabled.
// - `startToggleState`: the checked-at-start toggle on a plan of that state gives 1 for 0
//   and 0 for anything else, except that a disabled plan (3) is refused (nothing), with
//   kEnableFirstMessage for the user.
// - `disableToggleState`: 1 for a disabled plan (so re-enabling also checks it at start),
//   3 for any other.
// - `setPlanState` stores the state in `isdo` of the plan's row.
// Thread safety: pure functions, except `setPlanState` (as Database).
#pragma once

#include <optional>

#include "base/status.h"
#include "store/plan.h"

namespace zorvqi {

class Database;

extern const char* const kEnableFirstMessage;

std::optional<int> startToggleState(int isdo);
int disableToggleState(int isdo);
Status setPlanState(Database& database, int planId, int state);

}  // namespace zorvqi
