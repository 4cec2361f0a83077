/*
 * Keeps one health row per plan in table planhealth and converts between those rows and PlanHealth
 * values. Reads select the columns in kColumns order, and healthFromRow maps them by position;
 * writes bind values in the same order. On an older store, ensurePlanHealthTable must run before
 * any read or write, since it creates the table or adds the told column.
 */
#include "store/plan_health_store.h"

#include "store/database.h"
#include "text/number.h"

namespace zorvqi {
namespace {

// healthFromRow reads these columns by position and kWrite binds them in this order, so all three
// must change together.
constexpr const char* kColumns = "planid, outcome, cause, since, failing, lastok, waituntil, told";
constexpr std::size_t kColumnCount = 8;

// The failing count at which a version without the column `told` had told a failure.
constexpr int kEarlierTellAfter = 3;

PlanHealth healthFromRow(const std::vector<std::string>& row) {
  PlanHealth health;
  health.planId = textToInt32(row.at(0));
  health.outcome = row.at(1);
  health.cause = row.at(2);
  health.since = row.at(3);
  health.failingRuns = textToInt32(row.at(4));
  health.lastOk = row.at(5);
  health.waitUntil = textToInt64(row.at(6));
  health.told = textToInt32(row.at(7)) != 0;
  return health;
}

std::vector<PlanHealth> healthRows(const TextTable& table) {
  std::vector<PlanHealth> rows;
  if (!table.ok) return rows;
  // Rows with fewer than eight columns are skipped, so the at() calls in healthFromRow never
  // throw. A failed query gives no rows.
  for (const auto& row : table.rows)
    if (row.size() >= kColumnCount) rows.push_back(healthFromRow(row));
  return rows;
}

bool hasToldColumn(Database& database) {
  const TextTable found =
      database.queryTable("SELECT COUNT(*) FROM pragma_table_info('planhealth') WHERE name='told'");
  // A failed query reads as no column, so the caller then tries to add it.
  return found.ok && !found.rows.empty() && found.rows.front().at(0) != "0";
}

// A table made by an earlier version: the column added, its told failures marked as told,
// so their recovery is told and their failure not told again.
Status addToldColumn(Database& database) {
  if (Status added =
          database.runStatement("ALTER TABLE planhealth ADD COLUMN told INTEGER NOT NULL DEFAULT 0");
      !added)
    return added;
  // Example: an older row with failing 5 gets told=1, so its later recovery is told; a row with
  // failing 2 keeps 0.
  return database.runStatement("UPDATE planhealth SET told=1 WHERE failing>=?",
                               {std::int64_t{kEarlierTellAfter}});
}

}  // namespace

Status ensurePlanHealthTable(Database& database) {
  if (Status made = database.runStatement(
          "CREATE TABLE IF NOT EXISTS planhealth (planid INTEGER PRIMARY KEY, outcome TEXT, cause TEXT, "
          "since TEXT, failing INTEGER, lastok TEXT, waituntil INTEGER, told INTEGER NOT NULL DEFAULT 0)");
      !made)
    return made;
  // CREATE TABLE IF NOT EXISTS leaves an older table as it was, so only such a table takes the
  // ALTER path.
  return hasToldColumn(database) ? Status::success() : addToldColumn(database);
}

std::optional<PlanHealth> readPlanHealth(Database& database, int planId) {
  std::vector<PlanHealth> rows = healthRows(database.queryTable(
      std::string("SELECT ") + kColumns + " FROM planhealth WHERE planid=?", {std::int64_t{planId}}));
  // An unknown plan and a failed query both give nullopt. planid is the primary key, so at most
  // one row comes back.
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::vector<PlanHealth> readAllPlanHealth(Database& database) {
  return healthRows(
      database.queryTable(std::string("SELECT ") + kColumns + " FROM planhealth ORDER BY planid"));
}

Status writePlanHealth(Database& database, const PlanHealth& health) {
  return writePlanHealthRows(database, {health});
}

Status writePlanHealthRows(Database& database, const std::vector<PlanHealth>& rows) {
  // INSERT OR REPLACE on the primary key planid swaps a plan's whole row. The statement text is
  // built once.
  static const std::string kWrite =
      std::string("INSERT OR REPLACE INTO planhealth (") + kColumns + ") VALUES (?,?,?,?,?,?,?,?)";
  std::vector<BoundStatement> statements;
  statements.reserve(rows.size());
  for (const PlanHealth& health : rows) {
    statements.push_back({kWrite,
                          {std::int64_t{health.planId}, health.outcome, health.cause, health.since,
                           std::int64_t{health.failingRuns}, health.lastOk, health.waitUntil,
                           std::int64_t{health.told ? 1 : 0}}});
  }
  return database.runTogether(statements);
}

}  // namespace zorvqi
