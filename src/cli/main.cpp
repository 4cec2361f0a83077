// zorvqi-cli: the monitor and its tools without a desktop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/memory_reuse.h"
#include "base/program_dir.h"
#include "cli/command.h"
#include "monitor/program_state.h"

namespace zorvqi::cli {
namespace {

// Prints the program's own synopsis, then each command's usage line in table order.
void printProgramUsage(std::FILE* out) {
  std::fprintf(out, "usage: zorvqi-cli [--dir DIR] COMMAND [ARGS...]\n\ncommands:\n");
  for (const Command& command : commands()) std::fprintf(out, "  %s\n", command.usage);
}

}  // namespace

// A linear scan over the table. An unknown name aborts the process, so each command passes only
// its own name.
const Command& commandNamed(std::string_view name) {
  for (const Command& command : commands()) {
    if (name == command.name) return command;
  }
  std::abort();
}

// Help goes to standard output with status 0; misuse goes to standard error with status 2.
int printUsage(const Command& command, bool asHelp) {
  std::fprintf(asHelp ? stdout : stderr, "usage: zorvqi-cli %s\n", command.usage);
  return asHelp ? kExitDone : kExitUsage;
}

// An argument equal to --help or -h counts wherever it stands, so even a FILE argument named -h
// asks for help.
bool wantsHelp(const Args& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// Program help and --dir are recognised only as the first argument. For example, in "--dir D
// --help" the "--help" is taken as an unknown command name.
int runMain(int argc, char** argv) {
  int next = 1;
  if (next < argc && (std::strcmp(argv[next], "--help") == 0 || std::strcmp(argv[next], "-h") == 0)) {
    printProgramUsage(stdout);
    return kExitDone;
  }
  if (next < argc && std::strcmp(argv[next], "--dir") == 0) {
    if (next + 1 >= argc) {
      printProgramUsage(stderr);
      return kExitUsage;
    }
    setProgramDir(argv[next + 1]);
    next += 2;
  } else {
    // Without --dir, the installed directories are chosen where needed. A failure is only
    // reported, and the command still runs.
    const std::string failure = useInstalledDirsWhereNeeded();
    if (!failure.empty()) std::fprintf(stderr, "zorvqi-cli: %s\n", failure.c_str());
  }
  if (next >= argc) {
    printProgramUsage(stderr);
    return kExitUsage;
  }
  const std::string name = argv[next];
  for (const Command& command : commands()) {
    if (name != command.name) continue;
    // Each run gets a fresh state and only the arguments after the command's name.
    ProgramState state;
    return command.run(state, Args(argv + next + 1, argv + argc));
  }
  std::fprintf(stderr, "zorvqi-cli: unknown command '%s'\n", name.c_str());
  printProgramUsage(stderr);
  return kExitUsage;
}

}  // namespace zorvqi::cli

int main(int argc, char** argv) {
  zorvqi::keepFreedMemoryForReuse();
  return zorvqi::cli::runMain(argc, argv);
}
