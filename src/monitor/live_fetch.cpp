/*
 * Runs a plan's live fetch and keeps the threads it runs on. runLiveFetch fetches the page without
 * markers, reports each step to the view, matches the plan's region and rule and shows one article
 * per match; LiveFetches::run starts it on a tracked thread with a cancel flag and pumps the
 * calling thread's events until it ends, the limit passes or the wait is interrupted.
 * awaitAbandoned gives the newest run a grace period, and the destructor cancels every run and
 * joins every thread.
 */
#include "monitor/live_fetch.h"

#include "base/event_pump.h"
#include "extract/caller_steps.h"
#include "extract/find_matches.h"
#include "extract/match_plan.h"
#include "monitor/monitor_view.h"
#include "monitor/plan_page_fetch.h"
#include "monitor/plan_request.h"
#include "store/plan.h"
#include "text/now_text.h"
#include "text/number.h"

namespace zorvqi {

namespace {

// A live fetch shows the whole list page: the markers are applied after it, not in the fetch.
PageRequest liveRequest(const Plan& plan, const std::vector<std::string>& trustedHosts) {
  PageRequest request = planRequest(plan, trustedHosts);
  request.startMarker.clear();
  request.endMarker.clear();
  return request;
}

NewArticle liveArticleOf(const Plan& plan, const ArticleFields& article, const std::string& time) {
  return NewArticle{plan.id, plan.name, article.title, article.address, article.extra, time, false};
}

}  // namespace

void runLiveFetch(const Plan& plan, const std::vector<std::string>& trustedHosts, MonitorView& view,
                  Database* jarStore) {
  view.appendRawStatus("\r\n正在 采集源码");
  const std::string source = fetchAsPlan(plan, liveRequest(plan, trustedHosts), jarStore).report.text;
  // An abandoned run stops here before touching the view again.
  if (threadWorkAbandoned()) return;
  view.appendRawStatus("、取有效源码");
  const PlanMatch matched =
      matchPlan(ExtractCaller::LiveFetch, {plan.startMarker, plan.endMarker, plan.rule}, source);
  if (matched.regionStatus != RegionStatus::Ready) {
    view.appendRawStatus(std::string(failureMessage(ExtractCaller::LiveFetch, matched.regionStatus)));
    return;
  }
  view.appendRawStatus("、匹配文章");
  const MatchList& found = matched.found;
  view.appendRawStatus(" 取到 " + decimalText(static_cast<std::int64_t>(found.matches.size())) + " 篇文章");
  // A capped list still has its matches shown below.
  if (found.capped) view.appendStatus(std::string(kTooManyMatchesMessage));
  if (found.matches.empty()) return;

  const ArticleRule rule{plan.titleField,   plan.idField,  plan.urlTemplate, plan.urlRefs,
                         plan.infoTemplate, plan.infoRefs, plan.decodeMode,  plan.url};
  // The time text is taken once, so every article of this fetch shows the same time.
  const std::string time = nowText(TimeForm::Short);
  for (const Match& match : found.matches) {
    // Checked before each article, so a cancelled run stops part way through the list.
    if (threadWorkAbandoned()) return;
    view.showLiveArticle(liveArticleOf(plan, liveArticle(rule, match), time));
  }
}

LiveFetches::~LiveFetches() {
  // A cancelled run may still be handing a change to this thread: keep its events going.
  for (TrackedThread& run : runs_) run.flag->cancel();
  const auto allDone = [this] {
    for (const TrackedThread& run : runs_)
      if (!run.done->load()) return false;
    return true;
  };
  // The loop repeats only on a timed-out wait: it ends once every run is done or the wait is
  // interrupted, and then every thread is joined.
  while (threadPump().waitUntil(allDone, SteadyClock::now() + limits_.abandonGrace) == WaitResult::TimedOut) {
  }
  for (TrackedThread& run : runs_) run.thread.join();
}

LiveFetchEnd LiveFetches::run(std::shared_ptr<const Plan> plan, std::vector<std::string> trustedHosts,
                              MonitorView& view) {
  joinFinishedThreads(runs_);
  auto flag = std::make_shared<CancelFlag>();
  // The plan and hosts are moved into the thread, but the view is captured by reference and must
  // stay alive until the thread ends.
  runs_.push_back(startTrackedThread(flag, [plan = std::move(plan), hosts = std::move(trustedHosts), &view,
                                            store = jarStore_] { runLiveFetch(*plan, hosts, view, store); }));
  const auto done = runs_.back().done;

  const auto isDone = [&done] { return done->load(); };
  const WaitResult result = threadPump().waitUntil(isDone, SteadyClock::now() + limits_.limit);
  if (result == WaitResult::Satisfied) return LiveFetchEnd::Ended;
  // Both a time-out and an interruption cancel the run; its thread stays in runs_ for
  // awaitAbandoned and the destructor.
  flag->cancel();
  return result == WaitResult::TimedOut ? LiveFetchEnd::TimedOut : LiveFetchEnd::Interrupted;
}

LiveFetchEnd LiveFetches::awaitAbandoned() {
  // With no run ever started there is nothing to wait for.
  if (runs_.empty()) return LiveFetchEnd::Ended;
  const auto done = runs_.back().done;
  const WaitResult stopped =
      threadPump().waitUntil([&done] { return done->load(); }, SteadyClock::now() + limits_.abandonGrace);
  if (stopped == WaitResult::Satisfied) return LiveFetchEnd::Ended;
  return stopped == WaitResult::TimedOut ? LiveFetchEnd::NotStopped : LiveFetchEnd::Interrupted;
}

}  // namespace zorvqi
