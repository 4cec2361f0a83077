/*
 * Cuts the caller's region, returns just its status unless Ready, copies the region only for the
 * rule test, and searches it only for a non-empty expression.
 */
#include "extract/match_plan.h"

namespace zorvqi {

PlanMatch matchPlan(ExtractCaller caller, const MatchRule& rule, std::string_view page) {
  PlanMatch result;
  std::string normalised;
  const Region region = regionToMatch(caller, page, rule.startMarker, rule.endMarker, normalised);
  result.regionStatus = region.status;
  if (region.status != RegionStatus::Ready) return result;
  if (caller == ExtractCaller::RuleTest) result.region = std::string(region.text);
  if (!rule.expression.empty()) result.found = searchMatches(std::string(rule.expression), region.text);
  return result;
}

}  // namespace zorvqi
