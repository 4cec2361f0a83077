// The one way a plan's page becomes its matches: the worker, the live fetch, the rule test
// and `zorvqi-cli extract` all read a page through `matchPlan`, so a new source of pages (a
// rendered one) or a proposed plan plugs in here.
//
// Contract: `matchPlan` takes the page as the caller got it and the plan's markers and rule
// expression, finds the region the rule runs over as that caller does (`regionToMatch`,
// which normalises for the rule test and refuses an empty source or region), and runs the
// rule over it (`searchMatches`, with its cap) where it lies in the page. `regionStatus` says
// why there is no region; `region` is the text matched for the rule test, which shows it
// (empty unless Ready, and for the other callers); `found` is empty without a region, and for
// an empty expression, which asks for the region alone.
// Thread safety: a pure function.
#pragma once

#include <string>
#include <string_view>

#include "extract/caller_steps.h"
#include "extract/find_matches.h"

namespace zorvqi {

// What of a plan decides its matches.
struct MatchRule {
  std::string_view startMarker;
  std::string_view endMarker;
  std::string_view expression;  // a RuleExpression
};

struct PlanMatch {
  RegionStatus regionStatus = RegionStatus::Ready;
  std::string region;
  MatchList found;
};

PlanMatch matchPlan(ExtractCaller caller, const MatchRule& rule, std::string_view page);

}  // namespace zorvqi
