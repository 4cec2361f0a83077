#include "store/plan_rows.h"

namespace zorvqi {

TextTable readRuleRows(Database& database) {
  return database.queryTable("select * from rule");
}

Status deletePlan(Database& database, int planId) {
  const std::int64_t id = planId;
  return database.runTogether({{"delete from rule where id=?", {id}},
                               {"delete from planhealth where planid=?", {id}},
                               {"delete from storedabove where planid=?", {id}}});
}

}  // namespace zorvqi
