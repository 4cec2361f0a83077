// extract --rule PATTERN [--start M] [--end M] [--gbk] [FILE]: a rule tried on a saved page
// the way a plan's worker runs it on a fetched one.
#include <optional>
#include <string_view>

#include "cli/cli_io.h"
#include "cli/commands.h"
#include "extract/caller_steps.h"
#include "extract/find_matches.h"
#include "extract/match_plan.h"
#include "extract/rule_syntax.h"
#include "fetch/fetch_page.h"

namespace zorvqi::cli {
namespace {

// Shown on standard error when the region is ready but the rule finds nothing; the command then
// exits with a failure status.
constexpr std::string_view kNoMatchMessage = "匹配结果为0,请检查匹配规则!";

// Fields marked GBK hold text already passed through argToGbk; file stays as typed and is empty
// when no FILE is given.
struct ExtractArgs {
  std::optional<std::string> rule;  // GBK, in placeholder form
  std::string startMarker;          // GBK
  std::string endMarker;            // GBK
  bool gbk = false;
  std::string file;
};

// Moves i onto the value so the caller's loop steps past it; fails when the option is the last
// argument.
bool takeValue(const Args& args, std::size_t& i, std::string& value) {
  if (i + 1 >= args.size()) return false;
  value = argToGbk(args[++i]);
  return true;
}

std::optional<ExtractArgs> parseExtractArgs(const Args& args) {
  ExtractArgs parsed;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--rule") {
      if (!takeValue(args, i, value)) return std::nullopt;
      parsed.rule = value;
    } else if (arg == "--start") {
      if (!takeValue(args, i, parsed.startMarker)) return std::nullopt;
    } else if (arg == "--end") {
      if (!takeValue(args, i, parsed.endMarker)) return std::nullopt;
    } else if (arg == "--gbk") {
      parsed.gbk = true;
    } else if ((arg.size() > 1 && arg[0] == '-' && arg != "-") || haveFile) {
      return std::nullopt;
    } else {
      parsed.file = arg;
      haveFile = true;
    }
  }
  // --rule is the only required option; without --start or --end the markers stay empty.
  if (!parsed.rule) return std::nullopt;
  return parsed;
}

// The page as the fetch hands it over: GBK text, normalised, empty when a lone start marker
// is missing.
std::string fetchedSource(const std::string& bytes, const ExtractArgs& args) {
  // Only the GBK switch and the markers are set, so usablePageText works on the given bytes with
  // no other request settings.
  PageRequest page;
  page.gbkSwitch = args.gbk ? 1 : 0;
  page.startMarker = args.startMarker;
  page.endMarker = args.endMarker;
  return usablePageText(bytes, page);
}

}  // namespace

int runExtractCommand(ProgramState& /*state*/, const Args& args) {
  if (wantsHelp(args)) return printUsage(commandNamed("extract"), true);
  const std::optional<ExtractArgs> parsed = parseExtractArgs(args);
  if (!parsed) return printUsage(commandNamed("extract"), false);
  const std::optional<std::string> input = readInput(parsed->file);
  if (!input) {
    printError(argToGbk("zorvqi-cli: cannot read " + parsed->file));
    return kExitFailed;
  }
  // The rule arrives in placeholder form and is turned into an expression, which matchPlan
  // receives together with both markers.
  const RuleExpression expression = toExpression(*parsed->rule);
  const PlanMatch matched =
      matchPlan(ExtractCaller::PlanWorker, {parsed->startMarker, parsed->endMarker, expression},
                fetchedSource(*input, *parsed));
  // A region that is not Ready is reported with the plan worker's own failure message for that
  // status.
  if (matched.regionStatus != RegionStatus::Ready) {
    printError(failureMessage(ExtractCaller::PlanWorker, matched.regionStatus));
    return kExitFailed;
  }
  const MatchList& found = matched.found;
  if (found.matches.empty()) {
    printError(kNoMatchMessage);
    return kExitFailed;
  }
  // Each match becomes one row of its field texts; a capped list still prints every match and
  // exits done, with the warning on standard error.
  for (const Match& match : found.matches) printRow(match.fieldTexts());
  if (found.capped) printError(kTooManyMatchesMessage);
  return kExitDone;
}

}  // namespace zorvqi::cli
