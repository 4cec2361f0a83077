// How one run of the plan worker ended, as the round learns it.
//
// Contract: `Read` means the page was fetched, cut and matched (whether anything was new or
// not); the others are the ways a plan fails a round. `Abandoned` is a run given up on: past
// its time limit, or its monitor stopped while it ran. `Waiting` is a run not made: the
// plan's site asked to be left alone for a while. `StoreFailed` is a run whose page was read
// but whose article store failed: what was stored before stays, the rest waits for the next
// run. Thread safety: a value type.
#pragma once

namespace zorvqi {

enum class PlanOutcome { Read, NothingFetched, NoRegion, NoMatch, Abandoned, Waiting, StoreFailed };

}  // namespace zorvqi
