#include "store/plan_health_store.h"

#include "store/database.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr const char* kColumns = "planid, outcome, cause, since, failing, lastok, waituntil";

PlanHealth healthFromRow(const std::vector<std::string>& row) {
  PlanHealth health;
  health.planId = textToInt32(row.at(0));
  health.outcome = row.at(1);
  health.cause = row.at(2);
  health.since = row.at(3);
  health.failingRuns = textToInt32(row.at(4));
  health.lastOk = row.at(5);
  health.waitUntil = textToInt64(row.at(6));
  return health;
}

std::vector<PlanHealth> healthRows(const TextTable& table) {
  std::vector<PlanHealth> rows;
  if (!table.ok) return rows;
  for (const auto& row : table.rows)
    if (row.size() >= 7) rows.push_back(healthFromRow(row));
  return rows;
}

}  // namespace

Status ensurePlanHealthTable(Database& database) {
  return database.runStatement(
      "CREATE TABLE IF NOT EXISTS planhealth (planid INTEGER PRIMARY KEY, outcome TEXT, cause TEXT, "
      "since TEXT, failing INTEGER, lastok TEXT, waituntil INTEGER)");
}

std::optional<PlanHealth> readPlanHealth(Database& database, int planId) {
  std::vector<PlanHealth> rows = healthRows(database.queryTable(
      std::string("SELECT ") + kColumns + " FROM planhealth WHERE planid=?", {std::int64_t{planId}}));
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::vector<PlanHealth> readAllPlanHealth(Database& database) {
  return healthRows(
      database.queryTable(std::string("SELECT ") + kColumns + " FROM planhealth ORDER BY planid"));
}

Status writePlanHealth(Database& database, const PlanHealth& health) {
  return database.runStatement(
      std::string("INSERT OR REPLACE INTO planhealth (") + kColumns + ") VALUES (?,?,?,?,?,?,?)",
      {std::int64_t{health.planId}, health.outcome, health.cause, health.since,
       std::int64_t{health.failingRuns}, health.lastOk, health.waitUntil});
}

}  // namespace zorvqi
