// test-plan ID [--source FILE]: the plan editor's rule test on a stored plan, as the editor
// shows it: its page fetched (trusting the certificates of the hosts under 信任证书主机 of the
// directory's zorvqi.ini) or FILE read as that page, in the plan's encoding; normalised,
// cut and matched. The rule runs as stored; the editor's question about special characters is
// for rules being written. Prints one TSV row of fields 0..G per match, or the test's message.
#include <optional>

#include "base/gzip_module.h"
#include "cli/cli_io.h"
#include "cli/cli_store.h"
#include "cli/commands.h"
#include "extract/find_matches.h"
#include "fetch/fetch_page.h"
#include "monitor/program_state.h"
#include "notify/reminder_settings.h"
#include "plans/rule_test_fields.h"
#include "plans/stored_plan.h"
#include "store/settings_file.h"
#include "text/number.h"
#include "text/page_text.h"

namespace zorvqi::cli {
namespace {

struct TestPlanArgs {
  int planId = 0;
  std::optional<std::string> sourceFile;
};

bool isPlanId(const std::string& arg) {
  return !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<TestPlanArgs> parseTestPlanArgs(const Args& args) {
  TestPlanArgs parsed;
  bool haveId = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--source" && i + 1 < args.size()) {
      parsed.sourceFile = args[++i];
    } else if (isPlanId(args[i]) && !haveId) {
      parsed.planId = textToInt32(args[i]);
      haveId = true;
    } else {
      return std::nullopt;
    }
  }
  if (!haveId) return std::nullopt;
  return parsed;
}

// The page as the test gets it, or nothing when FILE cannot be read (said on standard error).
std::optional<std::string> testSource(const TestPlanArgs& args, const Plan& plan) {
  if (!args.sourceFile) {
    PageRequest request = ruleTestRequest(ruleTestFieldsOf(plan));
    request.trustedHosts = readTrustedHosts(programSettings());
    return fetchPage(request);
  }
  const std::optional<std::string> bytes = readInput(*args.sourceFile);
  if (!bytes) {
    printError(argToGbk("zorvqi-cli: cannot read " + *args.sourceFile));
    return std::nullopt;
  }
  return bytesToPageText(*bytes, plan.gbk);
}

}  // namespace

int runTestPlanCommand(ProgramState& state, const Args& args) {
  const Command& command = commandNamed("test-plan");
  if (wantsHelp(args)) return printUsage(command, true);
  const std::optional<TestPlanArgs> parsed = parseTestPlanArgs(args);
  if (!parsed) return printUsage(command, false);
  if (!openProgramStore(state.database)) return kExitUsage;
  const std::shared_ptr<Plan> plan = storedPlan(state.database, parsed->planId);
  if (!plan) {
    printError("zorvqi-cli: no plan " + decimalText(parsed->planId));
    return kExitFailed;
  }
  const RuleTestFields fields = ruleTestFieldsOf(*plan);
  if (!parsed->sourceFile && headersNeedGzipModule(fields.headers) && !gzipModulePresent()) {
    printError(kNoGzipModuleMessage);
    return kExitFailed;
  }
  const std::optional<std::string> source = testSource(*parsed, *plan);
  if (!source) return kExitFailed;
  const RuleTestOutcome outcome = runRuleTestSteps(ruleTestInput(fields, *source));
  if (outcome.step != RuleTestStep::Matched) {
    printError(outcome.message);
    return kExitFailed;
  }
  for (const std::vector<std::string>& row : outcome.rows) printRow(row);
  if (outcome.capped) printError(kTooManyMatchesMessage);
  return kExitDone;
}

}  // namespace zorvqi::cli
