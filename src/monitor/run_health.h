// How one run of a plan went, for the plan's health: judged from what the fetch reported,
// the region and the matches.
//
// Contract: a run that found a match is `Ok` whatever the HTTP status (error pages are read
// like any page). Otherwise, the first that holds: `Unreachable` (no usable answer: the
// cause says why), `Http` (status 400 or more), `Login` (the plan sends a cookie, its own or
// the jar's, and the page holds a password field or the final address has "login" in its
// path: a login that has likely expired), `NoMarker` (the start marker is set and absent from the page, or
// the end marker is set and absent after it), `EmptyRegion` (the markers are there, the region between them
// is empty), `NoMatch`. `Timeout` and `Waiting` are the round's (a worker past its limit; a plan skipped
// while a site asked to wait); `StoreFailed` the worker's (an article could not be stored: the cause carries
// SQLite's words). `verdictName` is the outcome's name in the health table and `zorvqi-cli plans --health`:
// ok, timeout, unreachable, http-NNN, login, no-marker, empty-region, no-match, waiting, store-failed. Thread
// safety: pure functions.
#pragma once

#include <cstddef>
#include <string>

#include "extract/caller_steps.h"
#include "fetch/fetch_report.h"

namespace zorvqi {

struct Plan;

enum class RunVerdict {
  Ok,
  Waiting,
  Timeout,
  Unreachable,
  Http,
  Login,
  NoMarker,
  EmptyRegion,
  NoMatch,
  StoreFailed
};

struct RunHealth {
  RunVerdict verdict = RunVerdict::Ok;
  long httpStatus = 0;
  std::string cause;       // GBK, the words of the status line; empty for ok
  std::string retryAfter;  // the site's Retry-After value with an HTTP status, if any
};

RunHealth judgeRun(const FetchReport& report, const Plan& plan, RegionStatus region, std::size_t matches);
std::string verdictName(const RunHealth& health);

}  // namespace zorvqi
