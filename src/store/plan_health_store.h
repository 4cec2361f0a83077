// How each plan's runs have gone lately, kept in our own table `planhealth` of zorv.db.
//
// Contract: one row per plan id: the last run's outcome name ("ok", "http-404", ...), its
// cause (the words of the status line), since when the plan is in that state (ok or failing),
// how many runs in a row have failed, when it last read ok, until when it is skipped
// (`waitUntil`, seconds on the program clock's scale; 0: not waiting) and whether the user
// has been told of its present failure (`told`). The table is created when missing
// (`ensurePlanHealthTable`, also run by loadPlans), and a table of an earlier version gets
// the column `told`, set for the rows whose failing count had reached 3, the count such a
// version told at; no table or column of the program's own changes. Texts are GBK. Reads give nothing for a
// plan without a row; a failed statement reads as no row and writes nothing. Thread safety: as Database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"

namespace zorvqi {

class Database;

struct PlanHealth {
  int planId = 0;
  std::string outcome;  // "ok", "timeout", "unreachable", "http-NNN", "login", "no-marker", ...
  std::string cause;
  std::string since;  // long time text
  int failingRuns = 0;
  std::string lastOk;  // long time text; empty before the first ok run
  std::int64_t waitUntil = 0;
  bool told = false;  // the present failure has been told; a recovery is told only then
  bool operator==(const PlanHealth&) const = default;
};

Status ensurePlanHealthTable(Database& database);
std::optional<PlanHealth> readPlanHealth(Database& database, int planId);
std::vector<PlanHealth> readAllPlanHealth(Database& database);
Status writePlanHealth(Database& database, const PlanHealth& health);
// The rows in one transaction: all of them are written or none.
Status writePlanHealthRows(Database& database, const std::vector<PlanHealth>& rows);

}  // namespace zorvqi
