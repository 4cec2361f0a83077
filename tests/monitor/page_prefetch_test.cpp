// Pages fetched ahead: real fetches from loopback sites on several loopback addresses.
#include "monitor/page_prefetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "base/tracked_thread.h"
#include "fetch/fetch_report.h"
#include "monitor/loopback_hosts.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::HostVisit;
using testing::kTimeScale;
using testing::LoopbackHosts;

// Counts the entries under /proc/self/task, one per thread of this process on Linux.
std::size_t threadCount() {
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Plan N's page is /N on the host given for it.
class PagePrefetchTest : public ::testing::Test {
 protected:
  // Every host serves /1 to /8 with the body "page N", so any plan can sit on any host.
  PagePrefetchTest() {
    for (int plan = 1; plan <= 8; ++plan)
      hosts.serve("/" + std::to_string(plan), "page " + std::to_string(plan));
  }

  // Element i is the host index for plan i + 1. Example: {0, 0, 1} puts plans 1 and 2 on host 0
  // and plan 3 on host 1. It also records each plan's URL for fetch().
  std::vector<PlanAddress> plansOn(const std::vector<int>& hostOfPlan) {
    std::vector<PlanAddress> plans;
    for (std::size_t i = 0; i < hostOfPlan.size(); ++i) {
      const int planId = static_cast<int>(i) + 1;
      urls[planId] = hosts.url(hostOfPlan[i], "/" + std::to_string(planId));
      plans.push_back(PlanAddress{planId, LoopbackHosts::address(hostOfPlan[i])});
    }
    return plans;
  }

  // Fetches the plan's page, noting how each fetch ended.
  PagePrefetch::Fetch fetch() {
    // Runs on prefetch threads, so the outcome is written to `ended` under the mutex.
    return [this](int planId) {
      PageRequest request;
      request.url = urls.at(planId);
      PlanPage page{fetchPageWithReport(request), {}};
      std::lock_guard lock(mutex);
      ended[planId] = page.report.problem;
      return page;
    };
  }
  // Empty until that plan's fetch has returned, whatever the outcome.
  std::optional<FetchProblem> endOf(int planId) {
    std::lock_guard lock(mutex);
    const auto it = ended.find(planId);
    return it == ended.end() ? std::nullopt : std::optional<FetchProblem>(it->second);
  }

  // Sorted by arrival time, so gaps can be measured between consecutive requests.
  std::vector<HostVisit> visitsInOrder() {
    std::vector<HostVisit> visits = hosts.visits();
    std::sort(visits.begin(), visits.end(),
              [](const HostVisit& a, const HostVisit& b) { return a.came < b.came; });
    return visits;
  }

  // The tests use host indices 0 to 5.
  LoopbackHosts hosts{6, 100ms};
  std::map<int, std::string> urls;
  std::mutex mutex;
  std::map<int, FetchProblem> ended;
};

TEST_F(PagePrefetchTest, PlansOnOneHostAreFetchedOneAtATimeInOrderWithTheGapBetween) {
  // From these tests: the first limit caps concurrent fetches, the second caps how many plans
  // ahead are fetched, and the third is the gap between requests to one host.
  PagePrefetch prefetch(plansOn({0, 0, 0}), fetch(), PrefetchLimits{8, 32, 300ms});
  for (int plan = 1; plan <= 3; ++plan) {
    const std::optional<PlanPage> page = prefetch.await(plan);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->report.text, "page " + std::to_string(plan));
  }
  const std::vector<HostVisit> visits = visitsInOrder();
  ASSERT_EQ(visits.size(), 3u);
  for (std::size_t i = 0; i < visits.size(); ++i) EXPECT_EQ(visits[i].path, "/" + std::to_string(i + 1));
  // The gap runs from one request's end to the next request's arrival, so it is measured between
  // requests, not between their starts.
  for (std::size_t i = 1; i < visits.size(); ++i)
    EXPECT_GE(visits[i].came - visits[i - 1].left, 300ms) << "request " << i;
}

TEST_F(PagePrefetchTest, PlansOnDifferentHostsAreFetchedAtOnce) {
  // A page that takes 300 ms, scaled, to answer, long enough for overlapping requests to show.
  hosts.serve("/slow", LoopbackHosts::Page{"slow", {}, {}, 300ms * kTimeScale, false});
  std::vector<PlanAddress> plans = plansOn({0, 1, 2, 3});
  // Points all four plans at the slow page, each on its own host.
  for (int plan = 1; plan <= 4; ++plan) urls[plan] = hosts.url(plan - 1, "/slow");
  PagePrefetch prefetch(std::move(plans), fetch(), PrefetchLimits{8, 32, 1000ms});
  for (int plan = 1; plan <= 4; ++plan) ASSERT_TRUE(prefetch.await(plan));
  const std::vector<HostVisit> visits = hosts.visits();
  ASSERT_EQ(visits.size(), 4u);
  const auto lastCame =
      std::max_element(visits.begin(), visits.end(), [](auto& a, auto& b) { return a.came < b.came; });
  const auto firstLeft =
      std::min_element(visits.begin(), visits.end(), [](auto& a, auto& b) { return a.left < b.left; });
  // If the last request arrived before the first one ended, all four were under way together.
  EXPECT_LT(lastCame->came, firstLeft->left) << "the four requests were not all under way together";
}

TEST_F(PagePrefetchTest, NoMoreFetchesAtOnceThanTheLimit) {
  // A gap of 0 ms, so only the limit of two can keep requests apart.
  PagePrefetch prefetch(plansOn({0, 1, 2, 3, 4, 5}), fetch(), PrefetchLimits{2, 32, 0ms});
  for (int plan = 1; plan <= 6; ++plan) ASSERT_TRUE(prefetch.await(plan));
  EXPECT_EQ(hosts.mostAtOnce(), 2);
}

TEST_F(PagePrefetchTest, OnlyTheNextPlansAreFetchedWhileTheFirstIsNotTaken) {
  // A look-ahead of 2, with no plan awaited yet.
  PagePrefetch prefetch(plansOn({0, 1, 2, 3}), fetch(), PrefetchLimits{8, 2, 0ms});
  // Enough time for all four fetches to finish if the look-ahead did not hold them back.
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(hosts.visits().size(), 2u);
  ASSERT_TRUE(prefetch.await(1));
  for (int plan = 2; plan <= 4; ++plan) ASSERT_TRUE(prefetch.await(plan));
  EXPECT_EQ(hosts.visits().size(), 4u);
}

TEST_F(PagePrefetchTest, APageIsHandedOverOnceAndNothingComesForDroppedOrUnknownPlans) {
  PagePrefetch prefetch(plansOn({0, 1, 2}), fetch(), PrefetchLimits{8, 32, 0ms});
  // A second await for the same plan gets nothing, because the page was already handed over.
  EXPECT_TRUE(prefetch.await(1));
  EXPECT_FALSE(prefetch.await(1));
  prefetch.drop(2);
  EXPECT_FALSE(prefetch.await(2));
  // An unknown id returns empty at once instead of blocking.
  EXPECT_FALSE(prefetch.await(99));
  EXPECT_TRUE(prefetch.await(3));
}

TEST_F(PagePrefetchTest, DestroyingItWhileFetchesWaitForTheirHostStartsNoneAndLeavesNoThread) {
  const std::size_t before = threadCount();
  const auto started = std::chrono::steady_clock::now();
  {
    // A 30 s gap, so plans 2 and 3 are still waiting for host 0 when the prefetch is destroyed.
    // The destructor must neither start them nor wait out the gap.
    PagePrefetch prefetch(plansOn({0, 0, 0}), fetch(), PrefetchLimits{8, 32, 30s});
    ASSERT_TRUE(prefetch.await(1));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s * kTimeScale);
  EXPECT_EQ(hosts.visits().size(), 1u);
  // No thread may outlive the prefetch.
  EXPECT_EQ(threadCount(), before);
}

// Plans 1 and 2 hang; plans 3 and 4 are on the same hosts, so they start only once the
// hanging fetches have been given up on.
TEST_F(PagePrefetchTest, AWaiterCancelledOrAPlanDroppedCancelsItsFetchUnderWay) {
  // Plans 1 and 3 are on host 0 and plans 2 and 4 on host 1; only plans 1 and 2 are sent to the
  // hanging path.
  hosts.hang("/hang");
  std::vector<PlanAddress> plans = plansOn({0, 1, 0, 1});
  urls[1] = hosts.url(0, "/hang");
  urls[2] = hosts.url(1, "/hang");
  PagePrefetch prefetch(std::move(plans), fetch(), PrefetchLimits{8, 32, 0ms});

  auto flag = std::make_shared<CancelFlag>();
  std::atomic<bool> gotPage{true};
  // The awaiting thread carries `flag`; cancelling the flag must make its await return empty.
  TrackedThread waiter = startTrackedThread(flag, [&] { gotPage = prefetch.await(1).has_value(); });
  while (hosts.mostAtOnce() < 2) std::this_thread::sleep_for(5ms);
  const auto cancelled = std::chrono::steady_clock::now();
  flag->cancel();
  prefetch.drop(2);
  waiter.thread.join();
  EXPECT_FALSE(gotPage);
  // These succeed only after the cancelled fetches have freed their hosts.
  ASSERT_TRUE(prefetch.await(3));
  ASSERT_TRUE(prefetch.await(4));
  // Polls until both hanging fetch callbacks return, and fails if that takes longer than 3 s,
  // scaled.
  while (!endOf(1) || !endOf(2)) {
    ASSERT_LT(std::chrono::steady_clock::now() - cancelled, 3s * kTimeScale)
        << "a transfer was not cancelled";
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(endOf(1), FetchProblem::Cancelled);
  EXPECT_EQ(endOf(2), FetchProblem::Cancelled);
}

}  // namespace
}  // namespace zorvqi
