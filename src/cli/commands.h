// The entry of each headless command; each lives in its own cmd_<name>.cpp.
//
// Contract: each function is a `Command` of command.h: it gets the arguments after the
// command's name and returns the exit status. Thread safety: main thread only.
#pragma once

#include "cli/command.h"

namespace zorvqi::cli {

int runDecodeCommand(ProgramState& state, const Args& args);
int runPlansCommand(ProgramState& state, const Args& args);
int runSqlCommand(ProgramState& state, const Args& args);
int runArticlesCommand(ProgramState& state, const Args& args);
int runRoundCommand(ProgramState& state, const Args& args);
int runWatchCommand(ProgramState& state, const Args& args);
int runFetchCommand(ProgramState& state, const Args& args);
int runRenderCommand(ProgramState& state, const Args& args);
int runNormaliseCommand(ProgramState& state, const Args& args);
int runExtractCommand(ProgramState& state, const Args& args);
int runTestPlanCommand(ProgramState& state, const Args& args);
int runExportCommand(ProgramState& state, const Args& args);
int runNotifyTestCommand(ProgramState& state, const Args& args);
int runProposeCommand(ProgramState& state, const Args& args);
int runFeedCommand(ProgramState& state, const Args& args);
int runServeCommand(ProgramState& state, const Args& args);
int runCookiesCommand(ProgramState& state, const Args& args);

}  // namespace zorvqi::cli
