// render URL: the page as a plan with render=1 reads it, built by zorvqi-render with its
// scripts run, printed as the document's HTML (UTF-8). The certificates of the hosts that the
// directory's zorvqi.ini lists under 信任证书主机 are taken as they are. A render that fails
// or times out: its cause on standard error, exit status 1.
#include "cli/cli_io.h"
#include "cli/commands.h"
#include "fetch/render_page.h"
#include "notify/reminder_settings.h"
#include "store/settings_file.h"

namespace zorvqi::cli {

int runRenderCommand(ProgramState& /*state*/, const Args& args) {
  if (wantsHelp(args)) return printUsage(commandNamed("render"), true);
  if (args.size() != 1 || args[0].starts_with("--")) return printUsage(commandNamed("render"), false);
  PageRequest request;
  request.url = argToGbk(args[0]);
  request.trustedHosts = readTrustedHosts(programSettings());
  const RenderedHtml rendered = renderHtml(request);
  if (rendered.problem != FetchProblem::None) {
    printError(rendered.cause);
    return kExitFailed;
  }
  printUtf8Line(rendered.html);
  return kExitDone;
}

}  // namespace zorvqi::cli
