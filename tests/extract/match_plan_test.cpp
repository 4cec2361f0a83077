#include "extract/match_plan.h"

#include <gtest/gtest.h>

namespace zorvqi {
namespace {

constexpr std::string_view kPage =
    "<nav><a href=\"/x\">x</a></nav><ul><li><a href=\"/1\">一</a></li>"
    "<li><a href=\"/2\">二</a></li></ul>";
constexpr std::string_view kRule = "<li><a href=\"(.*?)\">(.*?)</a></li>";

// The worker's region is read where it lies in the page and not kept; the rule test keeps its
// own to show.
TEST(MatchPlan, MatchesOnlyTheRegionBetweenTheMarkers) {
  const PlanMatch matched = matchPlan(ExtractCaller::PlanWorker, {"<ul>", "</ul>", kRule}, kPage);
  ASSERT_EQ(matched.regionStatus, RegionStatus::Ready);
  EXPECT_TRUE(matched.region.empty());
  const PlanMatch tested = matchPlan(ExtractCaller::RuleTest, {"<ul>", "</ul>", kRule}, kPage);
  EXPECT_TRUE(tested.region.starts_with("<li>"));
  EXPECT_TRUE(tested.region.ends_with("</li>"));
  ASSERT_EQ(matched.found.matches.size(), 2u);
  ASSERT_EQ(tested.found.matches.size(), 2u);
  EXPECT_EQ(matched.found.matches[1].field(1), "/2");
  EXPECT_EQ(matched.found.matches[1].field(2), "二");
}

// Each caller's refusals come through, and no search runs without a region.
TEST(MatchPlan, SaysWhyThereIsNoRegion) {
  EXPECT_EQ(matchPlan(ExtractCaller::PlanWorker, {"<ol>", "</ol>", kRule}, kPage).regionStatus,
            RegionStatus::EmptyRegion);
  EXPECT_EQ(matchPlan(ExtractCaller::RuleTest, {"<ol>", "", kRule}, kPage).regionStatus,
            RegionStatus::StartMarkerMissing);
  const PlanMatch empty = matchPlan(ExtractCaller::LiveFetch, {"", "", kRule}, "");
  EXPECT_EQ(empty.regionStatus, RegionStatus::EmptySource);
  EXPECT_TRUE(empty.found.matches.empty());
}

TEST(MatchPlan, AnEmptyExpressionAsksForTheRegionAlone) {
  const PlanMatch region = matchPlan(ExtractCaller::RuleTest, {"<ul>", "</ul>", ""}, kPage);
  EXPECT_EQ(region.regionStatus, RegionStatus::Ready);
  EXPECT_FALSE(region.region.empty());
  EXPECT_TRUE(region.found.matches.empty());
}

}  // namespace
}  // namespace zorvqi
