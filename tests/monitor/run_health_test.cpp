// How a plan run is judged from what the fetch reported, the region and the matches.
#include "monitor/run_health.h"

#include <gtest/gtest.h>

#include "store/plan.h"

namespace zorvqi {
namespace {

// Builds a report that passes every fetch check: status 200, both markers found and an ordinary
// final address. Each case below changes one or two fields of it.
FetchReport usedPage() {
  FetchReport report;
  report.text = "<ul>x</ul>";
  report.httpStatus = 200;
  report.finalAddress = "http://site/list";
  report.startMarkerFound = true;
  report.endMarkerFound = true;
  return report;
}

// Each case pairs the worker's inputs with the expected verdict name and cause. An empty cause
// means none is expected.
struct JudgeCase {
  const char* name;
  FetchReport report;
  RegionStatus region;
  std::size_t matches;
  std::string outcome;
  std::string cause;
};

// Several cases hold more than one failure at once, so the order of the checks decides the
// verdict. A 404 page with 2 matches is still "ok". The same page with 0 matches is "http-404",
// not "login", despite its password form. A login address wins over the missing start marker.
TEST(JudgeRun, TheFirstFailureThatHoldsNamesTheRun) {
  Plan plan;
  // With a cookie on the plan a password form would count as a login (see the next test). This
  // makes the 404 case a real test of order.
  plan.cookie = "sid=1";
  FetchReport refused;
  refused.problem = FetchProblem::Unreachable;
  refused.cause = "WinHTTP：连接被拒绝；WinINet：连接被拒绝";
  FetchReport renderKilled;
  // This has the same problem as "refused", but the stack and cause differ, and the expected
  // verdict is "timeout" rather than "unreachable".
  renderKilled.stack = "zorvqi-render";
  renderKilled.problem = FetchProblem::Unreachable;
  renderKilled.cause = "渲染超时（zorvqi-render 30 秒内没有完成，已被结束）";
  FetchReport notFound = usedPage();
  notFound.httpStatus = 404;
  notFound.problem = FetchProblem::HttpError;
  notFound.cause = "HTTP 404";
  notFound.passwordForm = true;
  FetchReport login = usedPage();
  login.finalAddress = "http://site/Login.php?back=1";
  login.startMarkerFound = false;
  FetchReport noStart = usedPage();
  noStart.startMarkerFound = false;
  FetchReport noEnd = usedPage();
  noEnd.endMarkerFound = false;
  // The fetch's own cause is kept and joined after the no-match cause with "；".
  FetchReport capped = usedPage();
  capped.cause = "页面超过 64 MiB，只读了前 64 MiB";
  const std::vector<JudgeCase> cases{
      {"an error page with articles", notFound, RegionStatus::Ready, 2, "ok", ""},
      {"refused", refused, RegionStatus::EmptySource, 0, "unreachable", refused.cause},
      {"renderer killed at its limit", renderKilled, RegionStatus::EmptySource, 0, "timeout",
       renderKilled.cause},
      {"404 with a password form", notFound, RegionStatus::Ready, 0, "http-404", "HTTP 404"},
      {"sent to a login page", login, RegionStatus::EmptyRegion, 0, "login",
       "登录可能已过期（页面要求登录）：http://site/Login.php?back=1"},
      {"no start marker", noStart, RegionStatus::EmptyRegion, 0, "no-marker", "页面中没有开始标记"},
      {"no end marker", noEnd, RegionStatus::EmptyRegion, 0, "no-marker", "页面中开始标记之后没有结束标记"},
      {"empty region", usedPage(), RegionStatus::EmptyRegion, 0, "empty-region",
       "开始与结束标记之间没有内容"},
      {"no match", usedPage(), RegionStatus::Ready, 0, "no-match", "规则没有匹配到文章"},
      {"no match on a cut page", capped, RegionStatus::Ready, 0, "no-match",
       "规则没有匹配到文章；页面超过 64 MiB，只读了前 64 MiB"},
  };
  for (const JudgeCase& c : cases) {
    // Each failure is labelled with its case name, since all cases share one loop.
    SCOPED_TRACE(c.name);
    const RunHealth health = judgeRun(c.report, plan, c.region, c.matches);
    EXPECT_EQ(verdictName(health), c.outcome);
    EXPECT_EQ(health.cause, c.cause);
  }
}

// With neither a cookie nor a cookie jar, a password form gives "no-match". A cookie or the
// cookieJar option turns the same report into "login".
TEST(JudgeRun, APasswordFormIsALoginOnlyForAPlanThatSendsACookie) {
  FetchReport report = usedPage();
  report.passwordForm = true;
  Plan plan;
  EXPECT_EQ(verdictName(judgeRun(report, plan, RegionStatus::Ready, 0)), "no-match");
  plan.cookie = "sid=1";
  EXPECT_EQ(verdictName(judgeRun(report, plan, RegionStatus::Ready, 0)), "login");
  Plan jarPlan;
  jarPlan.options.cookieJar = true;
  EXPECT_EQ(verdictName(judgeRun(report, jarPlan, RegionStatus::Ready, 0)), "login");
}

}  // namespace
}  // namespace zorvqi
