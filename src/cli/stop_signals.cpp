/*
 * Blocks SIGINT and SIGTERM in the calling thread and returns that set, so that a thread can later
 * take them with sigwait.
 */
#include "cli/stop_signals.h"

#include <pthread.h>

namespace zorvqi::cli {

sigset_t blockStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

}  // namespace zorvqi::cli
