// bench_steady_site: the steady pages on loopback addresses for the comparison with urlwatch,
// and the program directory for them.
//   bench_steady_site --port P --dir DIR [--compare-id] [--hosts N] [--delay-ms MS]
//                     [--validators] [--hide-newest N] [--unstored N]
// It writes DIR/zorv.db and DIR/zorvqi.ini (every listed article stored but the newest
// --unstored of each plan), prints "ready" once it serves, and serves until SIGINT or SIGTERM.
// The site's options are SteadySiteOptions' (steady_site.h).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "steady_pages.h"
#include "steady_site.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) {
  stopRequested = 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: bench_steady_site --port P --dir DIR [--compare-id] [--hosts N] [--delay-ms MS]\n"
               "                         [--validators] [--hide-newest N] [--unstored N]\n");
  return 2;
}

struct Arguments {
  int port = 0;
  std::string dir;
  zorvqi::bench::SteadyMode mode = zorvqi::bench::SteadyMode::LookUp;
  zorvqi::bench::SteadySiteOptions site;
  int unstored = 0;
};

bool parse(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const bool valued = i + 1 < argc;
    if (name == "--compare-id") {
      args.mode = zorvqi::bench::SteadyMode::CompareId;
    } else if (name == "--validators") {
      args.site.validators = true;
    } else if (name == "--dir" && valued) {
      args.dir = argv[++i];
    } else if (valued && (name == "--port" || name == "--hosts" || name == "--delay-ms" ||
                          name == "--hide-newest" || name == "--unstored")) {
      const int value = std::atoi(argv[++i]);
      if (name == "--port") args.port = value;
      if (name == "--hosts") args.site.hosts = value;
      if (name == "--delay-ms") args.site.delayMs = value;
      if (name == "--hide-newest") args.site.hiddenNewest = value;
      if (name == "--unstored") args.unstored = value;
    } else {
      return false;
    }
  }
  return args.port > 0 && !args.dir.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parse(argc, argv, args)) return usage();
  zorvqi::bench::SteadySite site(args.site);
  if (!site.start(args.port)) {
    std::fprintf(stderr, "bench_steady_site: cannot listen on port %d of every address asked for\n",
                 args.port);
    return 1;
  }
  try {
    zorvqi::bench::writeSteadyDirectory(
        args.dir, [&site](int plan) { return site.baseUrlOf(plan); }, args.mode,
        ZORVQI_SOURCE_DIR "/data/zorv.sql", args.unstored);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_steady_site: %s\n", e.what());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  site.stop();
  return 0;
}
