// The page of a plan as a run reads it, and the round's pages fetched ahead.
//
// Contract:
// - `fetchPlanPage` builds the plan's request (plan_request.h) with the hosts whose
//   certificates are trusted; adds the validators stored for the plan as it is now
//   (page_validators.h) as If-None-Match / If-Modified-Since, except for a plan that renders;
//   for a plan on the cookie jar (`options.cookieJar`) sends the jar's cookies for the page's
//   host through the fetch's cookie engine; fetches with `fetchPageWithReport`, or with
//   `renderPageWithReport` for a plan that renders (`options.render`); and writes back at
//   once what the jar holds after the answer (renewed cookies kept, deleted ones gone), unless
//   the fetch was given up on. The answer's validators stay in the report: the worker keeps
//   them with `keepPageValidators` only once its run has stored everything, so a run that
//   failed part way is fetched whole next time. An answer that names the validators the
//   request sent (or, like it, none) writes nothing: the store holds them already for the
//   plan as it was fetched for, which is the plan the run has. `cookieJar` says whether
//   reading or writing back the jar failed, and why; a failed read of the validators only
//   costs a whole fetch.
// - `fetchAsPlan` fetches `request` the way the plan reads its page: rendered for a plan that
//   renders, with the jar's cookies sent and written back for a plan on the jar when a store
//   for the jar is given (none: no jar cookie is sent). It adds no validators; the live fetch
//   uses it. `fetchPlanPage` is this with the plan's own request and validators.
// - `planPage` is what the worker reads: the page its round fetched ahead (page_prefetch.h)
//   when there is one and it was fetched for the plan as it is now (its `planForm`,
//   page_validators.h), else the page fetched now on the calling thread: a plan edited after
//   its page was fetched reads its new address, request or rule whole.
// - `fetchPagesAhead` starts a round's fetches ahead for its plans in the round's order,
//   leaving out the plans whose site asked to wait (plan_health.h), with the gap between two
//   requests to one host of the settings in force (`同站间隔`).
// Thread safety: any thread; the store is used as Database allows, the jar written back in
// one transaction per answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "fetch/fetch_report.h"
#include "store/page_validators.h"

namespace zorvqi {

class Database;
class PagePrefetch;
struct Plan;
struct ProgramState;

struct PlanPage {
  FetchReport report;
  Status cookieJar;        // reading the jar's cookies and writing them back
  std::string planForm{};  // of the plan as it was fetched for
  PageValidators asked{};  // the validators the request sent (none for a whole read)
};

PlanPage fetchPlanPage(const Plan& plan, Database& database, const std::vector<std::string>& trustedHosts);

PlanPage fetchAsPlan(const Plan& plan, PageRequest request, Database* jarStore);

PlanPage planPage(const Plan& plan, ProgramState& state, PagePrefetch* fetchedAhead);

Status keepPageValidators(Database& database, const Plan& plan, const PlanPage& page);

std::shared_ptr<PagePrefetch> fetchPagesAhead(ProgramState& state, const std::vector<int>& planIds);

}  // namespace zorvqi
