// The renderer program run as a child process: input written to it, its output read back,
// and the process ended when it outlives its time or its caller's worker.
//
// Contract: `runRenderProcess` starts `program` with `args` (no shell, no search of PATH) in
// a process group of its own, with the caller's environment and default signal handling. It
// writes `input` to the child's standard input and then closes it, and reads its standard
// output (cut at `maxOutputBytes`, the rest read and dropped so the child never blocks), its
// standard error (the last `kKeptErrorBytes`) and what it writes to descriptor 3 (the
// report, cut at `kMaxReportBytes`). The run ends when the child exits; past `killAfter`, or as soon as the
// calling thread's work is abandoned (its worker cancelled, the program stopping), the whole group is killed
// and the run says why. Whatever way it ends, everything the child started in its group is killed before it
// is reaped, so no engine process outlives the run. Writing to a child that is gone raises no SIGPIPE. Thread
// safety: callable from any thread; calls share nothing (descriptors are opened close-on-exec, so a program
// another thread starts meanwhile inherits none of them).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvqi {

inline constexpr std::size_t kKeptErrorBytes = 64 * 1024;
inline constexpr std::size_t kMaxReportBytes = 1024 * 1024;

enum class ProcessEnd { Exited, Signalled, TimedOut, Cancelled, NotStarted };

struct ProcessLimits {
  std::chrono::milliseconds killAfter{30000};
  std::size_t maxOutputBytes = 0;
};

struct ProcessRun {
  ProcessEnd end = ProcessEnd::NotStarted;
  int status = 0;  // the exit status, or the signal that ended it
  std::string output;
  bool outputCut = false;
  std::string errors;  // its last kKeptErrorBytes
  std::string report;
  std::string startFailure;  // why it could not be started (NotStarted)
};

ProcessRun runRenderProcess(const std::string& program, const std::vector<std::string>& args,
                            std::string_view input, const ProcessLimits& limits);

}  // namespace zorvqi
