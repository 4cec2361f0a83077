/*
 * Reads one plan's current row by id and builds a Plan from it, passing along whether the gzip
 * module is present.
 */
#include "plans/stored_plan.h"

#include "base/gzip_module.h"
#include "store/database.h"
#include "store/plan_fields.h"

namespace zorvqi {

std::shared_ptr<Plan> storedPlan(Database& database, int planId) {
  const TextTable rows = database.queryTable("select * from rule where id=?", {std::int64_t{planId}});
  if (rows.rows.empty()) return nullptr;
  return planFromRow(rows.rows.front(), gzipModulePresent());
}

}  // namespace zorvqi
