// zorvqi-render: prints a page as a browser has built it, scripts run, for the plans whose
// pages are built by script. Started by the fetch (fetch/render_page.h); see page_renderer.h
// for what it does and render_options.h for what it is given.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>

#include "render/engine_environment.h"
#include "render/page_renderer.h"
#include "render/render_options.h"

namespace {

constexpr const char* kUsage =
    "usage: zorvqi-render [--quiet MS] [--settle MS] [--report-fd N] URL\n"
    "Standard input may give lines \"header NAME: VALUE\", \"cookie TEXT\", \"post DATA\",\n"
    "\"jar NETSCAPE-COOKIE-LINE\" and \"trust HOST\". Prints the document's HTML as UTF-8.\n";

constexpr int kUsageStatus = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace zorvqi::render;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string error;
  std::optional<RenderOptions> options = renderOptionsOf(args, error);
  if (!options) {
    std::fprintf(stderr, "zorvqi-render: %s\n%s", error.c_str(), kUsage);
    return kUsageStatus;
  }
  if (!::isatty(STDIN_FILENO)) addInput(*options, std::string(std::istreambuf_iterator<char>(std::cin), {}));

  prepareEngineEnvironment();
  // Our own arguments are neither Qt's nor the engine's.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  PageRenderer renderer(std::move(*options));
  renderer.start();
  return app.exec();
}
