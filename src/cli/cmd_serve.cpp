// serve [--port P]: the feed service of the desktop program (port "订阅端口", sharing
// "订阅共享"), until SIGINT or SIGTERM. It only reads the store, so it needs no monitor lock and
// runs beside `watch` or the desktop program (which then serves on its own port, or is told
// the port is taken).
#include <signal.h>

#include <optional>

#include "cli/cli_io.h"
#include "cli/cli_store.h"
#include "cli/commands.h"
#include "cli/stop_signals.h"
#include "companion/feed_service.h"
#include "monitor/program_state.h"
#include "store/article_store.h"
#include "store/category_list.h"
#include "store/feed_articles.h"
#include "store/settings_file.h"

namespace zorvqi::cli {
namespace {

// The port asked for, none for the stored one; `ok` false on a usage error.
std::optional<int> parsePortArg(const Args& args, bool& ok) {
  ok = args.empty() || (args.size() == 2 && args[0] == "--port");
  if (!ok || args.empty()) return std::nullopt;
  const std::string& text = args[1];
  int port = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || port > 65535) {
      ok = false;
      return std::nullopt;
    }
    port = port * 10 + (c - '0');
  }
  ok = port >= 1 && port <= 65535;
  return port;
}

}  // namespace

int runServeCommand(ProgramState& state, const Args& args) {
  const Command& command = commandNamed("serve");
  if (wantsHelp(args)) return printUsage(command, true);
  bool ok = false;
  const auto port = parsePortArg(args, ok);
  if (!ok) return printUsage(command, false);
  if (!openProgramStore(state.database)) return kExitUsage;
  ensurePlanArticlesIndex(state.database);

  const SettingsFile settings = programSettings();
  FeedSettings feed = readFeedSettings(settings);
  if (port) feed.port = *port;
  if (!feed.tokenKept) printError("zorvqi-cli: 无法保存订阅令牌，本次运行使用临时令牌");

  // Blocked before the service's threads start, so only this thread takes the signals.
  const sigset_t set = blockStopSignals();
  FeedService service(state.database);
  if (Status started = service.start(feed, categoryList(settings)); !started) {
    printError(feedServiceRefusedLine(feed, started));
    return kExitFailed;
  }
  printStatusLine(feedServiceStartedLine(feed));
  int signal = 0;
  sigwait(&set, &signal);
  service.stop();
  printStatusLine("订阅服务已停止");
  return kExitDone;
}

}  // namespace zorvqi::cli
