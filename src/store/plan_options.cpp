/*
 * Stores per-plan on/off options as name/value rows in planoptions and folds them into PlanOptions
 * values keyed by plan id.
 */
#include "store/plan_options.h"

#include "store/database.h"
#include "text/number.h"

namespace zorvqi {
namespace {

void applyOption(PlanOptions& options, std::string_view name, std::string_view value) {
  // Only the exact text "1" turns an option on; "true" or " 1" reads as off.
  const bool on = value == "1";
  if (name == kCookieJarOption) options.cookieJar = on;
  if (name == kRenderOption) options.render = on;
}

}  // namespace

Status ensurePlanOptionsTable(Database& database) {
  return database.runStatement(
      "CREATE TABLE IF NOT EXISTS planoptions (planid INTEGER NOT NULL, name TEXT NOT NULL, value TEXT, "
      "PRIMARY KEY (planid, name))");
}

std::map<int, PlanOptions> readAllPlanOptions(Database& database, Status* status) {
  std::map<int, PlanOptions> options;
  const TextTable rows = database.queryTable("SELECT planid, name, value FROM planoptions");
  if (status) *status = rows.ok ? Status::success() : Status::failure(rows.error);
  if (!rows.ok) return options;
  for (const auto& row : rows.rows) {
    if (row.size() < 3) continue;
    // options[...] creates the plan's entry before applyOption runs, so a plan whose rows carry
    // only unknown names still appears, with every option off.
    applyOption(options[textToInt32(row[0])], row[1], row[2]);
  }
  return options;
}

Status writePlanOption(Database& database, std::int64_t planId, std::string_view name,
                       std::string_view value) {
  // Creating the table first lets a write succeed on a store never loaded. The (planid, name) key
  // makes the insert replace the earlier value.
  if (Status made = ensurePlanOptionsTable(database); !made) return made;
  return database.runStatement("INSERT OR REPLACE INTO planoptions (planid, name, value) VALUES (?,?,?)",
                               {planId, std::string(name), std::string(value)});
}

}  // namespace zorvqi
