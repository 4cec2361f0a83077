// The limits every HTTP request of the program runs under.
//
// Contract: the defaults: 50 s to resolve and connect, a transfer that sends and receives
// nothing for 50 s ends, and no page fetch lasts past 110 s, both stacks together (below the
// monitor's 120 s wait for a worker): one request gets at most `totalTimeout`, and the second
// stack of a fetch only what the first left of it. A response body is cut at 64 MiB so a
// hostile or broken site cannot exhaust memory; a decompressed body is cut at the same size.
// Only tests set other values. Thread safety: a plain value.
#pragma once

#include <chrono>
#include <cstddef>

namespace zorvqi {

inline constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;

struct FetchLimits {
  std::chrono::milliseconds connectTimeout{50000};
  std::chrono::milliseconds idleTimeout{50000};
  std::chrono::milliseconds totalTimeout{110000};
  std::size_t maxBodyBytes = kMaxBodyBytes;
};

}  // namespace zorvqi
