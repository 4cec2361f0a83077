#include "fetch/render_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "base/cancel_flag.h"

extern char** environ;

namespace zorvqi {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReportFd = 3;
// Above the descriptors the child is given, so dup2 never meets one of ours in place.
constexpr int kFirstOwnFd = 10;
constexpr int kPollMs = 100;
constexpr std::size_t kReadChunk = 64 * 1024;

// A descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }

  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// `fd` moved above the child's descriptors, close-on-exec.
Fd movedHigh(int fd) {
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstOwnFd);
  ::close(fd);
  return Fd(moved);
}

struct Channel {
  Fd ours;
  Fd childs;
};

bool makePipe(Channel& channel) {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return false;
  channel.ours = movedHigh(ends[0]);
  channel.childs = movedHigh(ends[1]);
  return channel.ours.open() && channel.childs.open() &&
         ::fcntl(channel.ours.get(), F_SETFL, O_NONBLOCK) == 0;
}

// The child's standard input is a socket, so that writing to a child that is gone fails
// with EPIPE (MSG_NOSIGNAL) instead of raising SIGPIPE in the caller.
bool makeInputSocket(Channel& channel) {
  std::array<int, 2> ends{};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) return false;
  channel.ours = movedHigh(ends[0]);
  channel.childs = movedHigh(ends[1]);
  return channel.ours.open() && channel.childs.open();
}

std::vector<char*> pointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Channels {
  Channel input, output, errors, report;
};

// Starts the child in a group of its own; its pid, or -1 with the cause in `failure`.
pid_t spawnChild(const std::string& program, const std::vector<std::string>& args, Channels& channels,
                 std::string& failure) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv = pointersTo(words);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channels.input.childs.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, channels.output.childs.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, channels.errors.childs.get(), STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, channels.report.childs.get(), kReportFd);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    failure = std::strerror(error);
    return -1;
  }
  return pid;
}

// Reads what `fd` holds now into `into`, keeping at most `keep` bytes (the first ones, or
// with `keepLast` the last ones); false once the writer has closed it.
bool readAvailable(Fd& fd, std::string& into, std::size_t keep, bool keepLast, bool& cut) {
  std::array<char, kReadChunk> chunk{};
  while (true) {
    const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    if (got == 0) {
      fd.reset();
      return false;
    }
    into.append(chunk.data(), static_cast<std::size_t>(got));
    if (into.size() > keep) {
      cut = true;
      if (keepLast) {
        into.erase(0, into.size() - keep);
      } else {
        into.resize(keep);
      }
    }
  }
}

// Writes what it can of the input; closes our end when all of it is written or the child
// will take no more.
void writeAvailable(Fd& fd, std::string_view& input) {
  while (!input.empty()) {
    const ssize_t sent = ::send(fd.get(), input.data(), input.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (sent < 0) break;
    input.remove_prefix(static_cast<std::size_t>(sent));
  }
  fd.reset();
}

bool childHasExited(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
  return info.si_pid == pid;
}

class ChildRun {
 public:
  ChildRun(Channels& channels, std::string_view input, const ProcessLimits& limits)
      : channels_(channels), input_(input), limits_(limits) {}

  // Follows the child until it exits, times out or is abandoned.
  ProcessEnd follow(pid_t pid, ProcessRun& run) {
    const auto deadline = Clock::now() + limits_.killAfter;
    if (input_.empty()) channels_.input.ours.reset();
    while (true) {
      pollOnce(run);
      if (childHasExited(pid)) {
        drain(run);
        return ProcessEnd::Exited;
      }
      if (Clock::now() >= deadline) return ProcessEnd::TimedOut;
      if (threadWorkAbandoned()) return ProcessEnd::Cancelled;
    }
  }

 private:
  void pollOnce(ProcessRun& run) {
    std::array<pollfd, 4> watched{};
    watched[0] = {channels_.output.ours.get(), POLLIN, 0};
    watched[1] = {channels_.errors.ours.get(), POLLIN, 0};
    watched[2] = {channels_.report.ours.get(), POLLIN, 0};
    watched[3] = {channels_.input.ours.get(), POLLOUT, 0};
    // A closed channel has descriptor -1, which poll skips.
    if (::poll(watched.data(), watched.size(), kPollMs) <= 0) return;
    if (watched[0].revents)
      read(channels_.output.ours, run.output, limits_.maxOutputBytes, false, run.outputCut);
    if (watched[1].revents) read(channels_.errors.ours, run.errors, kKeptErrorBytes, true, errorsCut_);
    if (watched[2].revents) read(channels_.report.ours, run.report, kMaxReportBytes, false, reportCut_);
    if (watched[3].revents) writeAvailable(channels_.input.ours, input_);
  }

  // What the child wrote before it exited: all of it is in the pipes by now.
  void drain(ProcessRun& run) {
    read(channels_.output.ours, run.output, limits_.maxOutputBytes, false, run.outputCut);
    read(channels_.errors.ours, run.errors, kKeptErrorBytes, true, errorsCut_);
    read(channels_.report.ours, run.report, kMaxReportBytes, false, reportCut_);
  }

  static void read(Fd& fd, std::string& into, std::size_t keep, bool keepLast, bool& cut) {
    if (fd.open()) readAvailable(fd, into, keep, keepLast, cut);
  }

  Channels& channels_;
  std::string_view input_;
  const ProcessLimits& limits_;
  bool errorsCut_ = false;
  bool reportCut_ = false;
};

}  // namespace

ProcessRun runRenderProcess(const std::string& program, const std::vector<std::string>& args,
                            std::string_view input, const ProcessLimits& limits) {
  ProcessRun run;
  Channels channels;
  if (!makeInputSocket(channels.input) || !makePipe(channels.output) || !makePipe(channels.errors) ||
      !makePipe(channels.report)) {
    run.startFailure = std::strerror(errno);
    return run;
  }
  const pid_t pid = spawnChild(program, args, channels, run.startFailure);
  if (pid < 0) return run;
  for (Channel* channel : {&channels.input, &channels.output, &channels.errors, &channels.report}) {
    channel->childs.reset();
  }

  run.end = ChildRun(channels, input, limits).follow(pid, run);
  // The group outlives its leader until the leader is reaped, so this reaches only its own.
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (run.end == ProcessEnd::Exited && WIFSIGNALED(status)) run.end = ProcessEnd::Signalled;
  run.status = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
  return run;
}

}  // namespace zorvqi
