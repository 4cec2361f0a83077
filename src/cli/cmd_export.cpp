// export [ID...]: the export text of the plans with those ids (default: every plan), in the
// order the plan list shows them, exactly as the plan list puts it on the clipboard.
#include <algorithm>
#include <optional>

#include "cli/cli_io.h"
#include "cli/cli_store.h"
#include "cli/commands.h"
#include "monitor/program_state.h"
#include "plans/plan_export.h"
#include "store/plan_fields.h"
#include "store/plan_rows.h"
#include "text/number.h"

namespace zorvqi::cli {
namespace {

std::optional<std::vector<std::string>> parsePlanIds(const Args& args) {
  std::vector<std::string> ids;
  for (const std::string& arg : args) {
    if (arg.empty() || arg.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    ids.push_back(decimalText(textToInt64(arg)));
  }
  return ids;
}

// Uses row.at, which throws std::out_of_range on a row too short to have column kRuleId;
// runExportCommand checks columnCount before calling this.
bool hasId(const std::vector<std::vector<std::string>>& rows, const std::string& id) {
  return std::any_of(rows.begin(), rows.end(), [&id](const auto& row) { return row.at(kRuleId) == id; });
}

}  // namespace

int runExportCommand(ProgramState& state, const Args& args) {
  const Command& command = commandNamed("export");
  if (wantsHelp(args)) return printUsage(command, true);
  const std::optional<std::vector<std::string>> ids = parsePlanIds(args);
  if (!ids) return printUsage(command, false);
  if (!openProgramStore(state.database)) return kExitUsage;
  const TextTable rules = readRuleRows(state.database);
  // Checking the column count before any row.at(kRuleId) keeps hasId and the selection loop below
  // from reading past the end of a row.
  if (!rules.ok || rules.columnCount <= kRuleId) {
    printError("zorvqi-cli: cannot read table rule: " +
               (rules.ok ? std::string("too few columns") : rules.error));
    return kExitFailed;
  }
  // Every requested id is checked before anything is printed, so one unknown id fails the whole
  // command with no partial export text.
  for (const std::string& id : *ids) {
    if (!hasId(rules.rows, id)) {
      printError("zorvqi-cli: no plan " + id);
      return kExitFailed;
    }
  }
  // Walking the rule rows rather than the ids keeps the table's order and emits each plan once,
  // even when an id is repeated on the command line.
  std::vector<std::vector<std::string>> chosen;
  for (const auto& row : rules.rows) {
    if (ids->empty() || std::find(ids->begin(), ids->end(), row.at(kRuleId)) != ids->end())
      chosen.push_back(row);
  }
  printText(exportPlansText(chosen));
  return kExitDone;
}

}  // namespace zorvqi::cli
