// propose [--pick TITLE] [--base URL] [--candidates] [--export] (URL | --source FILE): the
// page's article list found and written as a plan. The page is fetched as a plan's first
// fetch would be (the first HTTP stack, then the second when the first gives nothing; a
// gzip body decompressed; the certificates of the hosts under 信任证书主机 trusted), or read
// from FILE with --base its address. Prints the best proposal's articles as TSV (title,
// absolute address, extra), or with --candidates every proposal (rank, items, start marker,
// end marker, rule, title index, URL template, detection mode, id index, GBK switch, first
// title), or with --export the best one as plan export text for `sql`. No list: the reason,
// exit 1.
#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "cli/commands.h"
#include "extract/rule_syntax.h"
#include "fetch/page_bytes.h"
#include "notify/reminder_settings.h"
#include "plans/plan_export.h"
#include "propose/propose_plan.h"
#include "store/plan_fields.h"
#include "store/settings_file.h"
#include "text/number.h"

namespace zorvqi::cli {
namespace {

constexpr std::size_t kCandidatesShown = 10;
const std::string_view kNothingFetched = "页面为空或无法访问";

struct ProposeArgs {
  std::string pick;  // GBK
  std::string base;  // GBK
  std::string url;   // GBK
  std::optional<std::string> sourceFile;
  bool candidates = false;
  bool exportText = false;
};

std::optional<ProposeArgs> parseProposeArgs(const Args& args) {
  ProposeArgs parsed;
  bool haveUrl = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = arg == "--pick" || arg == "--base" || arg == "--source";
    if (takesValue && i + 1 >= args.size()) return std::nullopt;
    if (arg == "--pick") {
      parsed.pick = argToGbk(args[++i]);
    } else if (arg == "--base") {
      parsed.base = argToGbk(args[++i]);
    } else if (arg == "--source") {
      parsed.sourceFile = args[++i];
    } else if (arg == "--candidates") {
      parsed.candidates = true;
    } else if (arg == "--export") {
      parsed.exportText = true;
    } else if (!arg.empty() && arg[0] != '-' && !haveUrl) {
      parsed.url = argToGbk(arg);
      haveUrl = true;
    } else {
      return std::nullopt;
    }
  }
  if (haveUrl == parsed.sourceFile.has_value()) return std::nullopt;
  if (parsed.sourceFile && parsed.base.empty()) return std::nullopt;
  if (parsed.candidates && parsed.exportText) return std::nullopt;
  return parsed;
}

PageBytes fetchedPage(const std::string& url) {
  PageRequest request;
  request.url = url;
  request.trustedHosts = readTrustedHosts(programSettings());
  return fetchPageBytes(request);
}

// A row of table `rule` holding the proposed plan, as `export` reads rows.
std::vector<std::string> ruleRow(const Proposal& proposal, const std::string& address,
                                 const std::string& name) {
  const ProposedPlan& plan = proposal.plan;
  std::vector<std::string> row(kRuleColumnCount);
  row[kRuleClass] = "1";
  row[kRuleCode] = gbkFlagText(plan.gbk);
  row[kRuleName] = name.empty() ? address : name;
  row[kRuleUrl] = address;
  row[kRuleBuquan] = plan.urlTemplate;
  row[kRuleRegular] = toExpression(plan.rule);
  row[kRuleBefore] = plan.startMarker;
  row[kRuleAfter] = plan.endMarker;
  row[kRuleTindex] = decimalText(plan.titleField);
  row[kRuleUindex] = decimalText(plan.idField);
  row[kRuleOindex] = plan.extraTemplate;
  row[kRuleIsdo] = "0";
  row[kRuleType] = decimalText(plan.detectMode);
  return row;
}

void printCandidates(const PageProposals& found) {
  for (std::size_t i = 0; i < found.proposals.size() && i < kCandidatesShown; ++i) {
    const Proposal& proposal = found.proposals[i];
    const ProposedPlan& plan = proposal.plan;
    printRow({decimalText(static_cast<std::int64_t>(i + 1)),
              decimalText(static_cast<std::int64_t>(proposal.articles.size())), plan.startMarker,
              plan.endMarker, plan.rule, decimalText(plan.titleField), plan.urlTemplate,
              decimalText(plan.detectMode), decimalText(plan.idField), plan.gbk ? "1" : "0",
              proposal.articles.empty() ? std::string() : proposal.articles.front().title});
  }
}

}  // namespace

int runProposeCommand(ProgramState& /*state*/, const Args& args) {
  const Command& command = commandNamed("propose");
  if (wantsHelp(args)) return printUsage(command, true);
  const std::optional<ProposeArgs> parsed = parseProposeArgs(args);
  if (!parsed) return printUsage(command, false);

  PageBytes page;
  if (parsed->sourceFile) {
    const std::optional<std::string> bytes = readInput(*parsed->sourceFile);
    if (!bytes) {
      printError(argToGbk("zorvqi-cli: cannot read " + *parsed->sourceFile));
      return kExitFailed;
    }
    page.bytes = *bytes;
    page.address = parsed->base;
  } else {
    page = fetchedPage(parsed->url);
    if (!parsed->base.empty()) page.address = parsed->base;
  }
  if (page.bytes.empty()) {
    printError(page.cause.empty() ? std::string(kNothingFetched)
                                  : std::string(kNothingFetched) + "：" + page.cause);
    return kExitFailed;
  }

  ProposeRequest request;
  request.bytes = page.bytes;
  request.address = page.address;
  request.contentType = page.contentType;
  request.pick = parsed->pick;
  request.maxProposals = parsed->candidates ? kCandidatesShown : 1;
  const PageProposals found = proposePlans(request);
  if (!found.status) {
    printError(found.status.cause());
    return kExitFailed;
  }
  const Proposal& best = found.proposals.front();
  if (parsed->candidates) {
    printCandidates(found);
  } else if (parsed->exportText) {
    printText(exportPlansText({ruleRow(best, page.address, found.pageTitle)}));
  } else {
    for (const ProposedArticle& article : best.articles)
      printRow({article.title, article.address, article.extra});
  }
  return kExitDone;
}

}  // namespace zorvqi::cli
