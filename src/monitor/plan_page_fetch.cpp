/*
 * Gets a plan's page. fetchPlanPage builds the request, adds the stored validators for a plain
 * fetch, passes it to fetchAsPlan, then marks the result with the plan's form and the validators
 * it sent. fetchAsPlan puts the jar's cookie read before the fetch or render and the write-back
 * after it. planPage uses a page from the round's prefetch when it can, else calls fetchPlanPage,
 * which is also what fetchPagesAhead gives the prefetch.
 */
#include "monitor/plan_page_fetch.h"

#include <chrono>

#include "base/cancel_flag.h"
#include "fetch/render_page.h"
#include "fetch/split_url.h"
#include "monitor/page_prefetch.h"
#include "monitor/plan_request.h"
#include "monitor/program_state.h"
#include "store/cookie_jar.h"
#include "store/page_validators.h"
#include "store/plan.h"

namespace zorvqi {
namespace {

constexpr std::string_view kCookieJarFailedPrefix = "Cookie 库读写失败：";

// Puts the jar prefix before the store's cause, so the status line shows that the failure came
// from the jar.
Status jarFailure(const Status& failed) {
  return Status::failure(std::string(kCookieJarFailedPrefix) + failed.cause());
}

// Returns the validators it set so they can be kept in `asked`; keepPageValidators compares the
// answer with them to skip a needless write.
PageValidators askOnlyIfChanged(PageRequest& request, Database& database, const Plan& plan) {
  PageValidators stored = readPageValidators(database, plan);
  request.ifNoneMatch = stored.etag;
  request.ifModifiedSince = stored.lastModified;
  return stored;
}

}  // namespace

PlanPage fetchPlanPage(const Plan& plan, Database& database, const std::vector<std::string>& trustedHosts) {
  PageRequest request = planRequest(plan, trustedHosts);
  PageValidators asked;
  if (!plan.options.render) asked = askOnlyIfChanged(request, database, plan);
  PlanPage page = fetchAsPlan(plan, std::move(request), &database);
  page.planForm = planForm(plan);
  page.asked = std::move(asked);
  return page;
}

PlanPage fetchAsPlan(const Plan& plan, PageRequest request, Database* jarStore) {
  PlanPage page;
  const bool useJar = plan.options.cookieJar && jarStore;
  if (useJar) {
    Status read;
    request.useCookieJar = true;
    request.jarCookies = jarCookiesForHost(*jarStore, splitUrl(plan.url).host, &read);
    if (!read) page.cookieJar = jarFailure(read);
  }
  page.report = plan.options.render ? renderPageWithReport(request) : fetchPageWithReport(request);
  // Write-back needs a good read: a failed read leaves `cookieJar` false and keeps its cause. It
  // is also skipped once the work is abandoned or the fetch was cancelled.
  if (useJar && page.cookieJar && !threadWorkAbandoned() && page.report.problem != FetchProblem::Cancelled) {
    if (Status kept = writeBackJarCookies(*jarStore, request.jarCookies, page.report.jarCookiesAfter); !kept)
      page.cookieJar = jarFailure(kept);
  }
  return page;
}

PlanPage planPage(const Plan& plan, ProgramState& state, PagePrefetch* fetchedAhead) {
  if (fetchedAhead) {
    std::optional<PlanPage> ahead = fetchedAhead->await(plan.id);
    // A page fetched for an older form of the plan is dropped and fetched again below.
    if (ahead && ahead->planForm == planForm(plan)) return std::move(*ahead);
    // Abandoned while waiting: a Cancelled report, with no new fetch.
    if (threadWorkAbandoned()) {
      PlanPage given;
      given.report.problem = FetchProblem::Cancelled;
      return given;
    }
  }
  return fetchPlanPage(plan, state.database, state.reminderSettings.current()->trustedCertificateHosts);
}

Status keepPageValidators(Database& database, const Plan& plan, const PlanPage& page) {
  if (plan.options.render) return Status::success();
  const PageValidators answered{page.report.etag, page.report.lastModified};
  // An answer naming the same validators as the request, or none like it, writes nothing.
  if (answered == page.asked) return Status::success();
  return writePageValidators(database, plan, answered);
}

std::shared_ptr<PagePrefetch> fetchPagesAhead(ProgramState& state, const std::vector<int>& planIds) {
  const PlanTablePtr table = state.plans.current();
  std::vector<PlanAddress> plans;
  plans.reserve(planIds.size());
  for (int planId : planIds) {
    // A plan whose site asked to wait gets no fetch ahead.
    if (state.planHealth.waitingUntil(planId)) continue;
    plans.push_back(PlanAddress{planId, splitUrl(table->record(planId)->url).host});
  }
  const auto settings = state.reminderSettings.current();
  PrefetchLimits limits;
  limits.hostGap = std::chrono::seconds(settings->sameHostGapSeconds);
  // The hosts are copied into the fetch, so every fetch ahead in this round uses the settings read
  // here.
  auto fetch = [&state, table, hosts = settings->trustedCertificateHosts](int planId) {
    return fetchPlanPage(*table->record(planId), state.database, hosts);
  };
  return std::make_shared<PagePrefetch>(std::move(plans), std::move(fetch), limits);
}

}  // namespace zorvqi
