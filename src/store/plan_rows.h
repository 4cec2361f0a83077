// The rows of table `rule` as they are stored, for the lists and exports that show every
// column, and the removal of a plan.
//
// Contract: `readRuleRows` is every row of `rule`, every column by position as GBK text
// (store/plan_fields.h names the positions), `columnCount` known even without rows; a failed
// read has `ok` false and its `error`. `deletePlan` removes the plan's row together with what
// our own tables keep of it (its health record, the ids a cut run stored above its last id,
// its options and page validators) in one transaction; its stored articles stay, as the article list shows
// them. Deleting an id without a row succeeds. Thread safety: as Database (store/database.h).
#pragma once

#include "base/status.h"
#include "store/database.h"

namespace zorvqi {

TextTable readRuleRows(Database& database);
Status deletePlan(Database& database, int planId);

}  // namespace zorvqi
