#include "extract/match_plan.h"

namespace zorvqi {

PlanMatch matchPlan(ExtractCaller caller, const MatchRule& rule, std::string_view page) {
  PlanMatch result;
  Region region = regionToMatch(caller, page, rule.startMarker, rule.endMarker);
  result.regionStatus = region.status;
  if (region.status != RegionStatus::Ready) return result;
  result.region = std::move(region.text);
  if (!rule.expression.empty()) result.found = searchMatches(std::string(rule.expression), result.region);
  return result;
}

}  // namespace zorvqi
