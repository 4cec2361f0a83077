/*
 * Starts a program with posix_spawn, reading its standard input from a file and writing its
 * standard output and error to files in a private temporary directory, then reaps it with waitpid.
 * State keeps the pid and, once the child is reaped or could not start, the cached CliResult.
 * Because of that cache, wait, waitFor and stop reap at most once, and later calls return the same
 * result. The destructor kills and reaps a child still running.
 */
#include "support/cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "support/temp_dir.h"

// The process environment, declared by hand for the C library's global; environmentWith copies
// from it.
extern char** environ;

namespace zorvqi::testing {

struct CliProcess::State {
  // Files instead of pipes: the child can write any amount without a reader keeping pace.
  TempDir dir;
  // These paths lie inside dir, which is declared first so it exists when these initialisers run.
  std::string out = dir.file("stdout");
  std::string err = dir.file("stderr");
  pid_t pid = -1;
  bool ended = false;
  CliResult result;

  void recordEnd(int status) {
    ended = true;
    // A normal exit gives its exit code, and a death by signal gives 128 plus the signal number,
    // so SIGKILL (9) gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFileBytes(out);
    result.err = readFileBytes(err);
  }
};

namespace {

// Takes everything before the first '='; with no '=', find gives npos and the whole entry is the
// name.
std::string nameOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

// The test's environment with each of `changes` in place of the entry of its name.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string current = *entry;
    bool replaced = false;
    // An inherited entry is dropped when any change has the same name; the changes are appended
    // afterwards in their given order, so "HOME=/x" takes the place of the inherited HOME.
    for (const std::string& change : changes) replaced = replaced || nameOf(change) == nameOf(current);
    if (!replaced) entries.push_back(current);
  }
  entries.insert(entries.end(), changes.begin(), changes.end());
  return entries;
}

// The pointers point into the strings' own buffers, so words must outlive them and stay unchanged;
// the trailing null ends the array as argv and envp require.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& args, const std::string& input)
    : CliProcess(std::string(ZORVQI_BIN_DIR) + "/zorvqi-cli", args, input, {}) {}

CliProcess::CliProcess(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input, const std::vector<std::string>& environment)
    : state_(std::make_unique<State>()) {
  const std::string in = state_->dir.file("stdin");
  writeFileBytes(in, input);
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = pointersTo(words);
  std::vector<std::string> entries = environmentWith(environment);
  std::vector<char*> envp = pointersTo(entries);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, state_->out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, state_->err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // On failure the result stands at 127 with empty output and ended set, so wait returns at once,
  // the destructor sends no signal and started() reports false.
  if (posix_spawn(&state_->pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    state_->pid = -1;
    state_->ended = true;
    state_->result.exitStatus = 127;
  }
  posix_spawn_file_actions_destroy(&actions);
}

CliProcess::~CliProcess() {
  // Kills with SIGKILL and reaps, so the child does not outlive the object.
  if (!state_->ended) stop(SIGKILL);
}

bool CliProcess::started() const {
  return state_->pid > 0;
}

std::string CliProcess::outputSoFar() const {
  return readFileBytes(state_->out);
}

CliResult CliProcess::stop(int signal) {
  // A child already reaped gets no signal, since its pid may already belong to another process.
  if (!state_->ended) kill(state_->pid, signal);
  return wait();
}

CliResult CliProcess::wait() {
  if (!state_->ended) {
    int status = 0;
    // Calls waitpid again each time it fails, as when a signal interrupts it, until the child is
    // reaped.
    while (waitpid(state_->pid, &status, 0) < 0) {
    }
    state_->recordEnd(status);
  }
  return state_->result;
}

std::optional<CliResult> CliProcess::waitFor(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!state_->ended) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs; polling every 5 ms until the deadline,
    // a 100 ms limit gives about 20 polls.
    const pid_t ended = waitpid(state_->pid, &status, WNOHANG);
    if (ended == state_->pid) {
      state_->recordEnd(status);
    } else if (std::chrono::steady_clock::now() >= deadline) {
      return std::nullopt;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return state_->result;
}

// The temporary CliProcess is reaped in wait before its destructor runs, so the destructor sends
// no signal.
CliResult runCli(const std::vector<std::string>& args, const std::string& input) {
  return CliProcess(args, input).wait();
}

CliResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment) {
  return CliProcess(program, args, {}, environment).wait();
}

}  // namespace zorvqi::testing
