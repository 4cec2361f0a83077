// feed [--plan ID | --category N] [--json] [--n N]: the Atom feed (or JSON Feed) of the newest
// N stored articles (all of them, one plan's or one category's) on standard output, as the
// feed service serves it, so a scheduled job can publish it as a static file.
#include <cstdio>
#include <optional>

#include "base/clock.h"
#include "cli/cli_io.h"
#include "cli/cli_store.h"
#include "cli/commands.h"
#include "companion/atom_feed.h"
#include "companion/feed_addresses.h"
#include "companion/feed_entries.h"
#include "companion/json_feed.h"
#include "monitor/program_state.h"
#include "store/article_store.h"
#include "store/category_list.h"
#include "store/settings_file.h"

namespace zorvqi::cli {
namespace {

struct FeedArgs {
  FeedScope scope;
  bool json = false;
  int count = kDefaultFeedCount;
};

// The number of an option, or nothing when it is no plain decimal number.
std::optional<int> numberArg(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<FeedArgs> parseFeedArgs(const Args& args) {
  FeedArgs feed;
  bool scoped = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      feed.json = true;
      continue;
    }
    if (i + 1 >= args.size()) return std::nullopt;
    if (arg == "--n") {
      const auto count = feedCount(args[++i]);
      if (!count) return std::nullopt;
      feed.count = *count;
      continue;
    }
    const auto id = numberArg(args[i + 1]);
    if (scoped || !id || (arg != "--plan" && arg != "--category")) return std::nullopt;
    feed.scope = {arg == "--plan" ? FeedScopeKind::Plan : FeedScopeKind::Category, *id};
    scoped = true;
    ++i;
  }
  return feed;
}

}  // namespace

int runFeedCommand(ProgramState& state, const Args& args) {
  const Command& command = commandNamed("feed");
  if (wantsHelp(args)) return printUsage(command, true);
  const auto feed = parseFeedArgs(args);
  if (!feed) return printUsage(command, false);
  if (!openProgramStore(state.database)) return kExitUsage;
  // A database made before the plan index gets it; a read-only one is read without it.
  ensurePlanArticlesIndex(state.database);
  FeedDocument document;
  const FeedRead read = readFeedDocument(state.database, categoryList(programSettings()), feed->scope,
                                         feed->count, currentClock().now(), document);
  if (read.lookup == FeedLookup::Unknown) {
    printError(feed->scope.kind == FeedScopeKind::Plan ? "zorvqi-cli: 没有这个方案"
                                                       : "zorvqi-cli: 没有这个类别");
    return kExitFailed;
  }
  if (read.lookup == FeedLookup::Failed) {
    printError("zorvqi-cli: 读取文章失败：" + read.status.cause());
    return kExitFailed;
  }
  const std::string text = feed->json ? jsonFeed(document) : atomFeed(document);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return kExitDone;
}

}  // namespace zorvqi::cli
