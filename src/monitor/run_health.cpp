/*
 * Sorts one run of a plan into a health verdict and names verdicts for storage. judgeRun takes the
 * first cause that holds, from no usable answer down to no match. The helpers build the RunHealth
 * with the fetch's HTTP status and Retry-After value.
 */
#include "monitor/run_health.h"

#include "fetch/render_page.h"
#include "store/plan.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

// The path of an address: after the host, before any query or fragment.
std::string_view addressPath(std::string_view address) {
  const std::size_t scheme = address.find("://");
  const std::size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t pathStart = address.find('/', hostStart);
  if (pathStart == std::string_view::npos) return {};
  const std::string_view path = address.substr(pathStart);
  return path.substr(0, path.find_first_of("?#"));
}

bool looksLikeLogin(const FetchReport& report, const Plan& plan) {
  // Only a plan that sends a cookie, its own or the jar's, is judged for an expired login; for
  // others such a page falls to the marker and match checks.
  if (plan.cookie.empty() && !plan.options.cookieJar) return false;
  return report.passwordForm || gbkContains(addressPath(report.finalAddress), "login", Case::Ignore);
}

RunHealth verdict(RunVerdict kind, const FetchReport& report, std::string cause) {
  return RunHealth{kind, report.httpStatus, std::move(cause), report.retryAfter};
}

// A page that was read but found wanting keeps what the fetch noticed (a body cut at the cap).
RunHealth pageVerdict(RunVerdict kind, const FetchReport& report, std::string cause) {
  // The fetch's cause is added only when the fetch reported no problem, such as a body cut at the
  // cap, after the page's own cause and a full-width semicolon.
  if (report.problem == FetchProblem::None && !report.cause.empty()) cause += "；" + report.cause;
  return verdict(kind, report, std::move(cause));
}

}  // namespace

RunHealth judgeRun(const FetchReport& report, const Plan& plan, RegionStatus region, std::size_t matches) {
  // Any match means Ok before the fetch's problems are looked at, so an error page that still
  // matched counts as healthy.
  if (matches > 0) return RunHealth{RunVerdict::Ok, report.httpStatus, {}, {}};
  if (isRenderTimeout(report)) return verdict(RunVerdict::Timeout, report, report.cause);
  if (report.problem == FetchProblem::Unreachable || report.problem == FetchProblem::EmptyPage)
    return verdict(RunVerdict::Unreachable, report, report.cause);
  if (report.problem == FetchProblem::HttpError) return verdict(RunVerdict::Http, report, report.cause);
  if (looksLikeLogin(report, plan))
    return verdict(RunVerdict::Login, report, "登录可能已过期（页面要求登录）：" + report.finalAddress);
  if (!report.startMarkerFound) return pageVerdict(RunVerdict::NoMarker, report, "页面中没有开始标记");
  if (!report.endMarkerFound)
    return pageVerdict(RunVerdict::NoMarker, report, "页面中开始标记之后没有结束标记");
  if (region == RegionStatus::EmptyRegion || region == RegionStatus::EmptySource)
    return pageVerdict(RunVerdict::EmptyRegion, report, "开始与结束标记之间没有内容");
  return pageVerdict(RunVerdict::NoMatch, report, "规则没有匹配到文章");
}

std::string verdictName(const RunHealth& health) {
  switch (health.verdict) {
    case RunVerdict::Ok:
      return "ok";
    case RunVerdict::Waiting:
      return "waiting";
    case RunVerdict::Timeout:
      return "timeout";
    case RunVerdict::Unreachable:
      return "unreachable";
    case RunVerdict::Http:
      return "http-" + decimalText(health.httpStatus);
    case RunVerdict::Login:
      return "login";
    case RunVerdict::NoMarker:
      return "no-marker";
    case RunVerdict::EmptyRegion:
      return "empty-region";
    case RunVerdict::NoMatch:
      return "no-match";
    case RunVerdict::StoreFailed:
      return "store-failed";
  }
  // Reached only for a value outside the enumerators, which reads as ok.
  return "ok";
}

}  // namespace zorvqi
