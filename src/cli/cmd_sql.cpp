// sql [FILE]: runs a text against the store as the database maintenance page does, its line
// breaks made CR LF first. A plan export is cut into its statements and imported under the
// page's rules: the summary on standard output, each failed or refused piece with its reason
// on standard error, exit 1 when one did not run. Other text has its placeholders turned into
// expression syntax and runs as one statement: a query's rows are printed as TSV, any other
// statement reports the page's result message; a failure reports the page's words and SQLite's.
// A plan's own options are set through this command, so their table is made first when missing.
#include "cli/cli_io.h"
#include "cli/cli_store.h"
#include "cli/commands.h"
#include "extract/rule_syntax.h"
#include "monitor/program_state.h"
#include "plans/plan_import.h"
#include "store/plan_options.h"
#include "text/gbk_string.h"
#include "text/line_breaks.h"

namespace zorvqi::cli {
namespace {

int importPlans(Database& database, const std::string& text) {
  const PlanImport import = importPlanStatements(database, text);
  printLine(importSummary(import));
  // Each failed piece and its reason end in CR LF; a terminal takes LF, and printError ends the
  // last line.
  const std::string failed = gbkReplaceAll(import.failureText, "\r\n", "\n");
  if (!failed.empty()) printError(std::string_view(failed).substr(0, failed.size() - 1));
  return import.failures == 0 ? kExitDone : kExitFailed;
}

int runFreeText(Database& database, const std::string& text) {
  const TextTable result = database.queryTable(toExpression(text));
  if (!result.ok) {
    printError(gbkReplaceAll(sqlFailedMessage(Status::failure(result.error)), "\r\n", "\n"));
    return kExitFailed;
  }
  if (result.columnCount == 0) {
    printLine(kSqlSucceededText);
    return kExitDone;
  }
  for (const auto& row : result.rows) printRow(row);
  return kExitDone;
}

}  // namespace

int runSqlCommand(ProgramState& state, const Args& args) {
  const Command& command = commandNamed("sql");
  if (wantsHelp(args)) return printUsage(command, true);
  if (args.size() > 1) return printUsage(command, false);
  const auto input = readInput(args.empty() ? "" : args[0]);
  if (!input) {
    printError("zorvqi-cli: cannot read " + args[0]);
    return kExitUsage;
  }
  if (!openProgramStore(state.database)) return kExitUsage;
  // A store that cannot take the table (read-only) still answers queries; a statement on the
  // table then says why it failed.
  ensurePlanOptionsTable(state.database);
  const std::string text = crlfLineBreaks(argToGbk(*input));
  return isPlanExportText(text) ? importPlans(state.database, text) : runFreeText(state.database, text);
}

}  // namespace zorvqi::cli
