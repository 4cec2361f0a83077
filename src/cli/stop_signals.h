// SIGINT and SIGTERM, the signals that stop a long-running command (`watch`, `serve`).
//
// Contract: `blockStopSignals` blocks both in the calling thread and returns their set, for
// `sigwait`. Called before any other thread starts, every thread inherits the mask, so only the
// thread that waits on the set takes them. Thread safety: call it from the main thread first.
#pragma once

#include <signal.h>

namespace zorvqi::cli {

sigset_t blockStopSignals();

}  // namespace zorvqi::cli
