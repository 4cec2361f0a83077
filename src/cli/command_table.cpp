/*
 * Holds the one table of headless commands, built on the first call and kept for the program's
 * life. Program usage, name lookup and dispatch in main.cpp all walk it in this order, so the
 * order here is the order the usage listing shows.
 */
#include "cli/command.h"
#include "cli/commands.h"

namespace zorvqi::cli {

const std::vector<Command>& commands() {
  // A function-local static is built once and returned by reference, so every caller sees the same
  // entries. Each usage string is what printUsage prints after "usage: zorvqi-cli ". If a name
  // appeared twice, only its first entry would ever be dispatched.
  static const std::vector<Command> table = {
      {"decode", "decode MODE TEXT", runDecodeCommand},
      {"normalise", "normalise [--utf8] [FILE]", runNormaliseCommand},
      {"extract", "extract --rule PATTERN [--start M] [--end M] [--gbk] [FILE]", runExtractCommand},
      {"fetch",
       "fetch [--gbk] [--gzip] [--header LINE]... [--cookie C] [--post DATA] [--start M] [--end M] URL",
       runFetchCommand},
      {"render", "render URL", runRenderCommand},
      {"plans", "plans [--health]", runPlansCommand},
      {"test-plan", "test-plan ID [--source FILE]", runTestPlanCommand},
      {"export", "export [ID...]", runExportCommand},
      {"propose", "propose [--pick TITLE] [--base URL] [--candidates] [--export] (URL | --source FILE)",
       runProposeCommand},
      {"round", "round [--all]", runRoundCommand},
      {"watch", "watch [--interval S]", runWatchCommand},
      {"articles", "articles [--page N] [--search KW] [--favourites] [--plan ID]", runArticlesCommand},
      {"sql", "sql [FILE]", runSqlCommand},
      {"notify-test", "notify-test [CHANNEL]", runNotifyTestCommand},
      {"feed", "feed [--plan ID | --category N] [--json] [--n N]", runFeedCommand},
      {"serve", "serve [--port P]", runServeCommand},
      {"cookies", "cookies (import FILE | list [HOST])", runCookiesCommand},
  };
  return table;
}

}  // namespace zorvqi::cli
