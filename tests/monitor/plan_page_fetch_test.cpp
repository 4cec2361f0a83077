// The plan's page fetch: the cookie jar and the page validators around a real fetch from a
// loopback site, on a real zorv.db.
#include "monitor/plan_page_fetch.h"

#include <gtest/gtest.h>

#include <thread>

#include "monitor/loopback_hosts.h"
#include "monitor/page_prefetch.h"
#include "monitor/plan_worker_fixture.h"
#include "store/cookie_jar.h"
#include "store/page_validators.h"
#include "store/plan_table.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackHosts;

// Tests how a plan's page is fetched from a loopback site into a real zorv.db: which cookies go
// out and come back, which page validators are sent, and when a page fetched ahead of time may be
// reused. SetUp creates the database with the shipped schema and rule row 1, opens it, and points
// plan 1 at host 0's /list. Each test then serves that path, changes the plan or store, fetches,
// and checks both what the host recorded per visit and what the store kept. SetUp uses dir and
// hosts, so they are declared before state and plan.
class PlanPageFetchTest : public ::testing::Test {
 protected:
  // Rule row 1 matches the id 1 that describeListPlan gives the plan, and the file must exist
  // before openStore can open it.
  void SetUp() override {
    testing::createSqliteFile(dir.file("zorv.db"),
                              testing::shippedSchema() + "INSERT INTO rule (id, name) VALUES (1, 'p');");
    ASSERT_TRUE(state.database.openStore(dir.file("zorv.db")));
    testing::describeListPlan(plan, hosts.url(0, "/list"));
  }
  // Each call makes one request to the host, so the tests can count visits by counting calls.
  PlanPage fetch() { return fetchPlanPage(plan, state.database, {}); }

  testing::TempDir dir;
  LoopbackHosts hosts{1, 0ms};
  ProgramState state;
  Plan plan;
};

// Trace: the first request carries the stored sid=first, and the site answers Set-Cookie
// sid=renewed. The jar replaces the cookie of that name, so the second request carries sid=renewed
// and only one cookie remains for the host.
TEST_F(PlanPageFetchTest, AJarPlanSendsTheJarsCookieAndKeepsTheOneTheSiteRenews) {
  hosts.serve("/list", LoopbackHosts::Page{"<ul id=\"list\"></ul>", {}, "sid=renewed; Path=/", {}, false});
  JarCookie session;
  session.host = LoopbackHosts::address(0);
  session.name = "sid";
  session.value = "first";
  ASSERT_TRUE(saveJarCookies(state.database, {session}));
  // With this off, the jar is neither read nor written, as the next test shows.
  plan.options.cookieJar = true;

  const PlanPage first = fetch();
  EXPECT_TRUE(first.cookieJar) << first.cookieJar.cause();
  const PlanPage second = fetch();
  EXPECT_TRUE(second.cookieJar) << second.cookieJar.cause();
  const std::vector<testing::HostVisit> visits = hosts.visits();
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[0].cookie, "sid=first");
  EXPECT_EQ(visits[1].cookie, "sid=renewed");
  const std::vector<JarCookie> kept = jarCookiesForHost(state.database, LoopbackHosts::address(0));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].value, "renewed");
}

// The jar option stays at its default here: no Cookie header is sent, and the stored value is
// still "first" after the site's Set-Cookie.
TEST_F(PlanPageFetchTest, APlanOffTheJarNeitherSendsNorKeepsItsCookies) {
  hosts.serve("/list", LoopbackHosts::Page{"<ul id=\"list\"></ul>", {}, "sid=renewed; Path=/", {}, false});
  JarCookie session;
  session.host = LoopbackHosts::address(0);
  session.name = "sid";
  session.value = "first";
  ASSERT_TRUE(saveJarCookies(state.database, {session}));
  fetch();
  EXPECT_EQ(hosts.visits().at(0).cookie, "");
  EXPECT_EQ(jarCookiesForHost(state.database, LoopbackHosts::address(0)).at(0).value, "first");
}

// Sequence: the first fetch reports etag "v7" but keeps nothing, so the second sends no
// If-None-Match. Only after keepPageValidators does the third send "v7", and the answer counts as
// not modified rather than as a problem.
TEST_F(PlanPageFetchTest, OnlyKeptValidatorsAreSentAndAnUnchangedPageComesBackAsSuch) {
  hosts.serve("/list", LoopbackHosts::Page{"<ul id=\"list\"></ul>", "\"v7\"", {}, {}, false});
  const PlanPage whole = fetch();
  EXPECT_FALSE(whole.report.notModified);
  EXPECT_EQ(whole.report.etag, "\"v7\"");
  const PlanPage notKept = fetch();  // the run did not keep them: the page is read whole
  EXPECT_FALSE(notKept.report.notModified);
  ASSERT_TRUE(keepPageValidators(state.database, plan, whole));
  const PlanPage unchanged = fetch();
  EXPECT_TRUE(unchanged.report.notModified);
  EXPECT_EQ(unchanged.report.problem, FetchProblem::None);
  const std::vector<testing::HostVisit> visits = hosts.visits();
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[1].ifNoneMatch, "");
  EXPECT_EQ(visits[2].ifNoneMatch, "\"v7\"");
}

// Validators the answer repeats are in the store already: keeping them writes nothing (a
// trigger refuses every write), while new ones are written.
TEST_F(PlanPageFetchTest, ValidatorsTheRequestSentAreNotWrittenAgain) {
  // The table has to exist before triggers can be created on it.
  ASSERT_TRUE(ensurePageValidatorsTable(state.database));
  ASSERT_TRUE(state.database.execStatement(
      "CREATE TRIGGER unwritten BEFORE INSERT ON pagevalidators BEGIN SELECT RAISE(ABORT, 'written'); END;"
      "CREATE TRIGGER undeleted BEFORE DELETE ON pagevalidators BEGIN SELECT RAISE(ABORT, 'deleted'); END;"));
  // Three calls: validators equal to those asked keep the store untouched. Empty asked and empty
  // answer also write nothing. A new etag "v8" against empty asked values tries an insert, which
  // the trigger aborts, so the Status fails with "written" in its cause.
  PlanPage page;
  page.planForm = planForm(plan);
  page.asked = PageValidators{"\"v7\"", "Tue, 01 Dec 2026 08:00:00 GMT"};
  page.report.etag = "\"v7\"";
  page.report.lastModified = "Tue, 01 Dec 2026 08:00:00 GMT";
  EXPECT_TRUE(keepPageValidators(state.database, plan, page));
  page.asked = {};
  page.report.etag.clear();
  page.report.lastModified.clear();
  EXPECT_TRUE(keepPageValidators(state.database, plan, page));
  page.report.etag = "\"v8\"";
  const Status written = keepPageValidators(state.database, plan, page);
  EXPECT_FALSE(written);
  EXPECT_NE(written.cause().find("written"), std::string::npos) << written.cause();
}

TEST_F(PlanPageFetchTest, AWorkerWhosePlanWasNotFetchedAheadFetchesItNow) {
  hosts.serve("/list", "<ul id=\"list\"></ul>");
  // The prefetch holds no plan, so planPage fetches now: one visit, status 200.
  PagePrefetch others({}, [](int) { return PlanPage{}; });
  const PlanPage page = planPage(plan, state, &others);
  EXPECT_EQ(page.report.httpStatus, 200);
  EXPECT_EQ(hosts.visits().size(), 1u);
}

// A plan edited after its round fetched its page ahead is read from its page as it is now;
// a plan only reloaded, or edited in what its page does not depend on, keeps the page fetched.
struct EditAfterFetch {
  const char* name;
  void (*edit)(Plan&);
  const char* readPath;
  std::size_t visits;  // 2: fetched again for the plan as edited
};

class PlanEditedAfterFetch : public PlanPageFetchTest,
                             public ::testing::WithParamInterface<EditAfterFetch> {};

TEST_P(PlanEditedAfterFetch, ThePageReadIsThatOfThePlanAsItIsNow) {
  hosts.serve("/list", "<ul id=\"list\"><li>old page</li></ul>");
  hosts.serve("/moved", "<ul id=\"list\"><li>new page</li></ul>");
  // Wraps one plan in a fresh table keyed by its id, so replacing state.plans looks like a reload.
  const auto tableOf = [](const Plan& record) {
    auto table = std::make_shared<PlanTable>(record.id);
    table->put(std::make_shared<Plan>(record));
    return PlanTablePtr(table);
  };
  state.plans.replace(tableOf(plan));
  // The ahead fetch runs on its own thread. Polling until the host logs a visit makes sure the
  // edit happens after that fetch.
  const std::shared_ptr<PagePrefetch> ahead = fetchPagesAhead(state, {plan.id});
  while (hosts.visits().empty()) std::this_thread::sleep_for(5ms);

  Plan edited = plan;
  GetParam().edit(edited);
  // An edit marks a new address only by changing url, and the real moved address is put in its
  // place here.
  if (edited.url != plan.url) edited.url = hosts.url(0, "/moved");
  state.plans.replace(tableOf(edited));
  // Reads the record from the current table, which holds the edited plan.
  const PlanPage page = planPage(*state.plans.current()->record(plan.id), state, ahead.get());

  const std::vector<testing::HostVisit> visits = hosts.visits();
  EXPECT_EQ(visits.back().path, GetParam().readPath);
  EXPECT_EQ(visits.size(), GetParam().visits);
  const bool readNew = page.report.text.find("new page") != std::string::npos;
  EXPECT_EQ(readNew, std::string(GetParam().readPath) == "/moved");
}

// A visit count of 1 means the page fetched ahead was reused, and 2 means the plan as edited was
// fetched again.
INSTANTIATE_TEST_SUITE_P(
    Edits, PlanEditedAfterFetch,
    ::testing::Values(EditAfterFetch{"Reloaded", [](Plan&) {}, "/list", 1},
                      EditAfterFetch{"Renamed", [](Plan& p) { p.name = "改名"; }, "/list", 1},
                      EditAfterFetch{"NewAddress", [](Plan& p) { p.url = "moved"; }, "/moved", 2},
                      // The page kept may be a 304 to the old rule's validators: read whole.
                      EditAfterFetch{"NewRule", [](Plan& p) { p.rule = "<li>(.*?)</li>"; }, "/list", 2},
                      EditAfterFetch{"NewHeaders", [](Plan& p) { p.headers = "User-Agent:other"; }, "/list",
                                     2}),
    [](const ::testing::TestParamInfo<EditAfterFetch>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvqi
