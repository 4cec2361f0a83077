// normalise [--utf8] [FILE]: a page source normalised as every fetched page is.
#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "cli/commands.h"
#include "extract/normalise_source.h"
#include "text/page_text.h"

namespace zorvqi::cli {
namespace {

// file is empty when no FILE is given, and readInput receives it unchanged.
struct NormaliseArgs {
  bool utf8 = false;
  std::string file;
};

// No argument is required; "-" is taken as the file name, and a second positional argument or any
// other dash option is a usage error.
std::optional<NormaliseArgs> parseNormaliseArgs(const Args& args) {
  NormaliseArgs parsed;
  bool haveFile = false;
  for (const std::string& arg : args) {
    if (arg == "--utf8") {
      parsed.utf8 = true;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return std::nullopt;
    } else if (haveFile) {
      return std::nullopt;
    } else {
      parsed.file = arg;
      haveFile = true;
    }
  }
  return parsed;
}

}  // namespace

int runNormaliseCommand(ProgramState& /*state*/, const Args& args) {
  if (wantsHelp(args)) return printUsage(commandNamed("normalise"), true);
  const std::optional<NormaliseArgs> parsed = parseNormaliseArgs(args);
  if (!parsed) return printUsage(commandNamed("normalise"), false);
  const std::optional<std::string> input = readInput(parsed->file);
  if (!input) {
    printError(argToGbk("zorvqi-cli: cannot read " + parsed->file));
    return kExitFailed;
  }
  // The bytes are turned into page text first, with the flag true unless --utf8 is given, and only
  // then normalised.
  printLine(normaliseSource(bytesToPageText(*input, !parsed->utf8)));
  return kExitDone;
}

}  // namespace zorvqi::cli
