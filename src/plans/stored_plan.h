// One plan as its row is stored now, read as the plan loading reads every row.
//
// Contract: `storedPlan` runs "select * from rule where id=?" and turns the row into a Plan
// record (store/plan_fields.h, with the gzip flag as the module's presence says); nothing
// when there is no such row or the query fails. The editor loads a plan for editing and
// copying this way: the plan table in memory lacks plans saved since the last loading and
// holds older values of plans changed since, and loading those would lose a save.
// Thread safety: as Database.
#pragma once

#include <memory>

#include "store/plan.h"

namespace zorvqi {

class Database;

std::shared_ptr<Plan> storedPlan(Database& database, int planId);

}  // namespace zorvqi
