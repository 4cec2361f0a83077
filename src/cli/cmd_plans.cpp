// plans [--health]: every plan of the store, after loading them as the desktop does (which
// brings an older rule table up to date); with --health, how each plan's runs have gone.
#include <map>

#include "cli/cli_io.h"
#include "cli/cli_store.h"
#include "cli/commands.h"
#include "monitor/plan_health.h"
#include "monitor/program_state.h"
#include "store/load_plans.h"
#include "store/settings_file.h"
#include "text/number.h"

namespace zorvqi::cli {
namespace {

// id, name, outcome ("-" before the first run, "waiting" while a wait holds), failing runs
// in a row, since, last ok, cause.
void printHealth(Database& database, const PlanTable& plans) {
  std::map<int, PlanHealth> health;
  for (PlanHealth& row : readAllPlanHealth(database)) health[row.planId] = std::move(row);
  PlanHealthKeeper keeper(database);
  for (int id : plans.ids()) {
    const auto plan = plans.record(id);
    const auto found = health.find(id);
    if (found == health.end()) {
      printRow({decimalText(id), plan->name, "-", "0", "", "", ""});
      continue;
    }
    const PlanHealth& row = found->second;
    const std::string outcome = keeper.waitingUntil(id) ? std::string("waiting") : row.outcome;
    printRow({decimalText(id), plan->name, outcome, decimalText(row.failingRuns), row.since, row.lastOk,
              row.cause});
  }
}

}  // namespace

int runPlansCommand(ProgramState& state, const Args& args) {
  const Command& command = commandNamed("plans");
  if (wantsHelp(args)) return printUsage(command, true);
  const bool health = args.size() == 1 && args[0] == "--health";
  if (!args.empty() && !health) return printUsage(command, false);
  if (!openProgramStore(state.database)) return kExitUsage;
  StderrDialogs dialogs;
  const PlanLoad load = loadPlans(state.database, programSettings(), dialogs);
  if (load.status != PlanLoadStatus::Loaded) return kExitFailed;
  if (health) {
    printHealth(state.database, *load.table);
    return kExitDone;
  }
  for (int id : load.table->ids()) {
    const auto plan = load.table->record(id);
    printRow({decimalText(id), decimalText(plan->state), decimalText(plan->category),
              decimalText(plan->detectMode), plan->name, plan->url});
  }
  return kExitDone;
}

}  // namespace zorvqi::cli
