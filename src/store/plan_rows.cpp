#include "store/plan_rows.h"

#include "store/page_validators.h"
#include "store/plan_options.h"

namespace zorvqi {

TextTable readRuleRows(Database& database) {
  return database.queryTable("select * from rule");
}

Status deletePlan(Database& database, int planId) {
  const std::int64_t id = planId;
  // A store whose plans were never loaded by this version may lack the newer tables of our own.
  if (Status made = ensurePlanOptionsTable(database); !made) return made;
  if (Status made = ensurePageValidatorsTable(database); !made) return made;
  return database.runTogether({{"delete from rule where id=?", {id}},
                               {"delete from planhealth where planid=?", {id}},
                               {"delete from storedabove where planid=?", {id}},
                               {"delete from planoptions where planid=?", {id}},
                               {"delete from pagevalidators where planid=?", {id}}});
}

}  // namespace zorvqi
