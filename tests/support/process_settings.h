// Guards for the replaceable process settings a test changes: each replaces the setting for
// its scope and puts the program's own back when it ends, so no test leaves its clock,
// program directory or pump to the next one.
// Thread safety: make and end a guard on the test's main thread while no worker runs.
#pragma once

#include <string>

#include "base/clock.h"
#include "base/event_pump.h"
#include "base/program_dir.h"

namespace zorvqi::testing {

class ScopedProgramDir {
 public:
  explicit ScopedProgramDir(const std::string& dir) { setProgramDir(dir); }
  ~ScopedProgramDir() { setProgramDir(executableDir()); }
  ScopedProgramDir(const ScopedProgramDir&) = delete;
  ScopedProgramDir& operator=(const ScopedProgramDir&) = delete;
};

class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock) { setCurrentClock(&clock); }
  ~ScopedClock() { setCurrentClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

class ScopedThreadPump {
 public:
  explicit ScopedThreadPump(EventPump& pump) { setThreadPump(&pump); }
  ~ScopedThreadPump() { setThreadPump(nullptr); }
  ScopedThreadPump(const ScopedThreadPump&) = delete;
  ScopedThreadPump& operator=(const ScopedThreadPump&) = delete;
};

}  // namespace zorvqi::testing
