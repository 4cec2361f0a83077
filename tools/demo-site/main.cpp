// zorvqi-demo-site: the demo forum on 127.0.0.1, for the first start and for trying plans.
//   zorvqi-demo-site [--port P] [--interval S] [--articles N] [--list N] [--padding BYTES]
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

#include "demo_site.h"

namespace {

// The only value the signal handler writes; main polls it every 100 ms, so stopping takes up to
// that long.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) {
  stopRequested = 1;
}

const char* const kUsage =
    "usage: zorvqi-demo-site [--port P] [--interval S] [--articles N] [--list N] [--padding BYTES]\n"
    "Serves a demo forum on 127.0.0.1 that publishes a new article every S seconds, until\n"
    "SIGINT or SIGTERM.\n"
    "  --port P          port to listen on, 0 to 65535 (18931; 0: a free one)\n"
    "  --interval S      seconds between new articles (20)\n"
    "  --articles N      articles there at the start (5)\n"
    "  --list N          show only the newest N on a list page (0: all)\n"
    "  --padding BYTES   a navigation block of about that size before the list (0: none)\n"
    "  --help            this text\n";

enum class Parse { Run, Help, Wrong };

// Highest value --port accepts; other options allow up to INT_MAX, so their conversion to int
// cannot overflow.
constexpr long kHighestPort = 65535;

// The whole text as a decimal number from `lowest` to `highest`; nothing otherwise.
std::optional<long> numberIn(const char* text, long lowest, long highest) {
  // strtol sets errno only on failure, so it is cleared first to tell a real ERANGE from a stale
  // value.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Rejects empty text, trailing characters such as "80x", overflow and values out of range;
  // strtol still skips leading spaces and takes a plus sign.
  if (end == text || *end != '\0' || errno == ERANGE || value < lowest || value > highest)
    return std::nullopt;
  return value;
}

// Every option takes a value; a lone --help (or -h) anywhere asks for the usage.
Parse parseOptions(int argc, char** argv, zorvqi::demo::DemoSiteOptions& options) {
  for (int i = 1; i < argc; ++i) {
    // Help is looked for before any pairing, so "--port --help" prints the usage instead of an
    // error.
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return Parse::Help;
  }
  // Arguments are read as option and value pairs; an odd count leaves the last option without a
  // value and fails.
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return Parse::Wrong;
    const char* option = argv[i];
    const bool isPort = std::strcmp(option, "--port") == 0;
    // The value is checked before the option name, so an unknown option with a bad value still
    // gets the number message, and with a good value fails without one.
    const std::optional<long> value = numberIn(argv[i + 1], 0, isPort ? kHighestPort : INT_MAX);
    if (!value) {
      std::fprintf(stderr, "zorvqi-demo-site: %s needs a whole number from 0 to %ld, not \"%s\"\n", option,
                   isPort ? kHighestPort : static_cast<long>(INT_MAX), argv[i + 1]);
      return Parse::Wrong;
    }
    // The range checked above keeps this in int; a repeated option keeps its last value.
    const int number = static_cast<int>(*value);
    if (isPort)
      options.port = number;
    else if (std::strcmp(option, "--interval") == 0)
      options.publishInterval = std::chrono::seconds(number);
    else if (std::strcmp(option, "--articles") == 0)
      options.initialArticles = number;
    else if (std::strcmp(option, "--list") == 0)
      options.listLimit = number;
    else if (std::strcmp(option, "--padding") == 0)
      options.padding = static_cast<std::size_t>(number);
    else
      return Parse::Wrong;
  }
  return Parse::Run;
}

}  // namespace

int main(int argc, char** argv) {
  zorvqi::demo::DemoSiteOptions options;
  // These defaults replace the library's before parsing, so the command line can still change
  // them.
  options.port = 18931;
  options.publishInterval = std::chrono::seconds(20);
  switch (parseOptions(argc, argv, options)) {
    case Parse::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case Parse::Wrong:
      std::fputs(kUsage, stderr);
      // Exit status is 2 for a usage error, 1 when the port cannot be bound, and 0 otherwise.
      return 2;
    case Parse::Run:
      break;
  }
  zorvqi::demo::DemoSite site(options);
  if (!site.start()) {
    // With --port 0 this prints 0, the requested port, not a chosen one.
    std::fprintf(stderr, "zorvqi-demo-site: cannot listen on 127.0.0.1:%d (in use, or not allowed)\n",
                 options.port);
    return 1;
  }
  std::printf("demo site on %s, a new article every %lld s\n", site.baseUrl().c_str(),
              static_cast<long long>(options.publishInterval.count()));
  // Flushed so a reader of piped output sees the address at once.
  std::fflush(stdout);
  // Handlers are installed after start; a signal before this ends the process with its default
  // action.
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The site's destructor calls stop again, which then only repeats finished steps.
  site.stop();
  return 0;
}
