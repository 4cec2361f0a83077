// How many times longer the tests' time limits and deadlines are in this build: 1, or more
// where a sanitizer slows the code down (ZORVQI_TIME_SCALE, set by the build).
#pragma once

#ifndef ZORVQI_TIME_SCALE
#define ZORVQI_TIME_SCALE 1
#endif

namespace zorvqi::testing {

inline constexpr int kTimeScale = ZORVQI_TIME_SCALE;

}  // namespace zorvqi::testing
