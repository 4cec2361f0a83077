// cookies import FILE | cookies list [HOST]: the cookie jar the plans with the jar switched on
// send. `import` reads a Netscape cookies.txt (what browser extensions export; "-" reads
// standard input) into the jar and says how many cookies it took; a file with none to take is
// a failure. `list` prints the jar's unexpired cookies of HOST and its subdomains (every one
// without HOST) as TSV: host, path, name, expiry (local time, "会话" for a session cookie),
// secure (1 or 0). Values are never printed: they are logins.
#include <ctime>

#include "cli/cli_io.h"
#include "cli/cli_store.h"
#include "cli/commands.h"
#include "monitor/program_state.h"
#include "store/cookie_jar.h"
#include "text/number.h"

namespace zorvqi::cli {
namespace {

std::string twoDigits(int number) {
  return (number < 10 ? "0" : "") + decimalText(number);
}

std::string expiryText(std::int64_t expiry) {
  if (expiry == 0) return "会话";
  const auto seconds = static_cast<std::time_t>(expiry);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return decimalText(expiry);
  return decimalText(local.tm_year + 1900) + "-" + twoDigits(local.tm_mon + 1) + "-" +
         twoDigits(local.tm_mday) + " " + twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" +
         twoDigits(local.tm_sec);
}

std::size_t unexpiredCount(const std::vector<JarCookie>& cookies, std::int64_t now) {
  std::size_t count = 0;
  for (const JarCookie& cookie : cookies) count += cookie.expiry == 0 || cookie.expiry > now ? 1 : 0;
  return count;
}

int importCookies(Database& database, const std::string& file) {
  const auto input = readInput(file);
  if (!input) {
    printError("zorvqi-cli: cannot read " + argToGbk(file));
    return kExitUsage;
  }
  if (!openProgramStore(database)) return kExitUsage;
  const std::vector<JarCookie> cookies = parseNetscapeCookies(*input);
  const std::int64_t now = unixSecondsNow();
  const std::size_t taken = unexpiredCount(cookies, now);
  if (taken == 0) {
    printError(argToGbk(file) + " 中没有可导入的 Cookie（Netscape cookies.txt 格式，未过期）");
    return kExitFailed;
  }
  if (const Status saved = saveJarCookies(database, cookies, now); !saved) {
    printError("Cookie 导入失败：" + saved.cause());
    return kExitFailed;
  }
  printLine("已导入 " + decimalText(static_cast<std::int64_t>(taken)) + " 个 Cookie");
  return kExitDone;
}

int listCookies(Database& database, const std::string& host) {
  if (!openProgramStore(database)) return kExitUsage;
  Status status;
  const std::vector<JarCookie> cookies = listJarCookies(database, argToGbk(host), &status);
  if (!status) {
    printError("Cookie 读取失败：" + status.cause());
    return kExitFailed;
  }
  for (const JarCookie& cookie : cookies)
    printRow({cookie.host, cookie.path, cookie.name, expiryText(cookie.expiry), cookie.secure ? "1" : "0"});
  return kExitDone;
}

}  // namespace

int runCookiesCommand(ProgramState& state, const Args& args) {
  const Command& command = commandNamed("cookies");
  if (wantsHelp(args)) return printUsage(command, true);
  if (args.size() == 2 && args[0] == "import") return importCookies(state.database, args[1]);
  if (!args.empty() && args.size() <= 2 && args[0] == "list")
    return listCookies(state.database, args.size() == 2 ? args[1] : "");
  return printUsage(command, false);
}

}  // namespace zorvqi::cli
