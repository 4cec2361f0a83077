// The steps of a plan's health from run to run, and the waits a site asks for.
#include "monitor/plan_health.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "base/clock.h"
#include "store/database.h"
#include "store/plan_health_store.h"
#include "support/process_settings.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

RunHealth failing(std::string cause) {
  return RunHealth{RunVerdict::NoMatch, 200, std::move(cause), {}};
}

const RunHealth kOk{RunVerdict::Ok, 200, {}, {}};

HealthClock at(int minute) {
  return HealthClock{"2024-3-5 10:" + std::to_string(minute) + ":0", 1000 + minute * 60};
}

TEST(PlanHealth, AFailureIsToldOnceAtTheThirdRunAndTheRecoveryOnce) {
  std::optional<PlanHealth> row;
  std::vector<HealthNewsKind> news;
  const std::vector<RunHealth> runs{failing("a"), failing("a"), failing("a"), failing("b"), kOk, kOk};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const HealthStep step = nextHealth(row, 7, runs[i], at(static_cast<int>(i)), 3);
    news.push_back(step.news);
    row = step.after;
  }
  EXPECT_EQ(news, (std::vector<HealthNewsKind>{HealthNewsKind::None, HealthNewsKind::None,
                                               HealthNewsKind::Failing, HealthNewsKind::None,
                                               HealthNewsKind::Recovered, HealthNewsKind::None}));
  EXPECT_EQ(row->outcome, "ok");
  EXPECT_EQ(row->failingRuns, 0);
  EXPECT_EQ(row->since, at(4).text);  // ok since the first ok run
  EXPECT_EQ(row->lastOk, at(5).text);
}

// 失败提醒轮数 changed between runs: each failure is told once, at the first run whose count
// has reached the number in force, and every told failure's recovery is told.
struct TellAfterCase {
  const char* name;
  std::vector<int> tellAfter;  // in force at each run; the runs fail, then one reads ok
  std::vector<HealthNewsKind> news;
  std::string failingLine;  // the line of the Failing news
};

class TellAfterChanges : public ::testing::TestWithParam<TellAfterCase> {};

TEST_P(TellAfterChanges, NeitherLoseNorRepeatTheLineNorHideTheRecovery) {
  const TellAfterCase& c = GetParam();
  std::optional<PlanHealth> row;
  std::vector<HealthNewsKind> news;
  std::string failingLine;
  for (std::size_t i = 0; i <= c.tellAfter.size(); ++i) {
    const bool last = i == c.tellAfter.size();
    const HealthStep step = nextHealth(row, 7, last ? kOk : failing("HTTP 404"), at(static_cast<int>(i)),
                                       last ? 3 : c.tellAfter[i]);
    news.push_back(step.news);
    if (step.news == HealthNewsKind::Failing) failingLine = healthLine(step.news, 7, "论坛", step.after);
    row = step.after;
  }
  EXPECT_EQ(news, c.news);
  EXPECT_EQ(failingLine, c.failingLine);
  EXPECT_FALSE(row->told);
}

constexpr HealthNewsKind kNone = HealthNewsKind::None;
constexpr HealthNewsKind kFailing = HealthNewsKind::Failing;
constexpr HealthNewsKind kRecovered = HealthNewsKind::Recovered;

INSTANTIATE_TEST_SUITE_P(
    PlanHealth, TellAfterChanges,
    ::testing::Values(TellAfterCase{"Unchanged",
                                    {3, 3, 3, 3},
                                    {kNone, kNone, kFailing, kNone, kRecovered},
                                    "方案7（论坛）连续3轮失败：HTTP 404"},
                      // lowered past the count: told at once, with the count it has reached
                      TellAfterCase{"LoweredPastTheCount",
                                    {5, 5, 5, 5, 3, 3},
                                    {kNone, kNone, kNone, kNone, kFailing, kNone, kRecovered},
                                    "方案7（论坛）连续5轮失败：HTTP 404"},
                      // raised after the line: not told again when the count reaches the new number
                      TellAfterCase{"RaisedAfterTheLine",
                                    {3, 3, 3, 5, 5, 5},
                                    {kNone, kNone, kFailing, kNone, kNone, kNone, kRecovered},
                                    "方案7（论坛）连续3轮失败：HTTP 404"},
                      // raised before the count reached it: told at the new number
                      TellAfterCase{"RaisedBeforeTheLine",
                                    {3, 3, 5, 5, 5},
                                    {kNone, kNone, kNone, kNone, kFailing, kRecovered},
                                    "方案7（论坛）连续5轮失败：HTTP 404"},
                      TellAfterCase{"NeverReached", {5, 5, 5, 5}, {kNone, kNone, kNone, kNone, kNone}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanHealth, AShortFailureIsNeverToldAndSinceFollowsTheOutcome) {
  HealthStep step = nextHealth(std::nullopt, 7, failing("x"), at(1), 3);
  EXPECT_EQ(step.after.since, at(1).text);
  step = nextHealth(step.after, 7, failing("x"), at(2), 3);
  EXPECT_EQ(step.after.since, at(1).text);
  EXPECT_EQ(step.after.failingRuns, 2);
  step = nextHealth(step.after, 7, kOk, at(3), 3);
  EXPECT_EQ(step.news, HealthNewsKind::None);  // recovered before it was told
  EXPECT_EQ(step.after.since, at(3).text);
}

TEST(PlanHealth, TooManyRequestsWithRetryAfterStartsAWait) {
  const RunHealth busy{RunVerdict::Http, 429, "HTTP 429，Retry-After: 120", "120"};
  const HealthStep step = nextHealth(std::nullopt, 7, busy, at(0), 3);
  EXPECT_TRUE(step.waitStarted);
  EXPECT_EQ(step.after.waitUntil, at(0).seconds + 120);
  EXPECT_EQ(step.after.outcome, "http-429");
  EXPECT_EQ(step.after.failingRuns, 1);  // the run that got the 429 failed
  const RunHealth notFound{RunVerdict::Http, 404, "HTTP 404", "120"};
  EXPECT_FALSE(nextHealth(std::nullopt, 7, notFound, at(0), 3).waitStarted);
  const RunHealth busyNoMore{RunVerdict::Http, 503, "HTTP 503，Retry-After: 0", "0"};
  const HealthStep over = nextHealth(std::nullopt, 7, busyNoMore, at(0), 3);
  EXPECT_FALSE(over.waitStarted);  // nothing to wait for, nothing to announce
  EXPECT_EQ(over.after.waitUntil, 0);
}

std::string httpDateIn(int seconds, const char* form = "%a, %d %b %Y %H:%M:%S GMT") {
  const std::time_t when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[64];
  std::strftime(text, sizeof text, form, &parts);
  return text;
}

TEST(PlanHealth, RetryAfterIsSecondsOrAnHttpDateAndAtMostAnHour) {
  EXPECT_EQ(retryAfterSeconds("1"), 1);
  EXPECT_EQ(retryAfterSeconds("7200"), 3600);
  EXPECT_EQ(retryAfterSeconds("99999999999999"), 3600);
  EXPECT_FALSE(retryAfterSeconds("soon"));
  EXPECT_FALSE(retryAfterSeconds(""));
  const std::optional<std::int64_t> inAMinute = retryAfterSeconds(httpDateIn(60));
  ASSERT_TRUE(inAMinute);
  EXPECT_GE(*inAMinute, 55);
  EXPECT_LE(*inAMinute, 60);
  EXPECT_EQ(retryAfterSeconds(httpDateIn(-60)), 0);
}

// The obsolete forms that HTTP/1.1 recipients must still read: RFC 850 and asctime.
TEST(PlanHealth, RetryAfterReadsEachFormOfAnHttpDate) {
  const char* forms[] = {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %e %H:%M:%S %Y"};
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    const std::string inTenMinutes = httpDateIn(600, form);
    const std::optional<std::int64_t> wait = retryAfterSeconds(inTenMinutes);
    ASSERT_TRUE(wait) << inTenMinutes;
    EXPECT_GE(*wait, 595);
    EXPECT_LE(*wait, 600);
    EXPECT_EQ(retryAfterSeconds(httpDateIn(-600, form)), 0);
  }
  // asctime pads a one-digit day with a space: "Sun Nov  6 08:49:37 1994".
  EXPECT_EQ(retryAfterSeconds("Sun Nov  6 08:49:37 1994"), 0);
  EXPECT_EQ(retryAfterSeconds("Sunday, 06-Nov-94 08:49:37 GMT"), 0);
  EXPECT_FALSE(retryAfterSeconds("Sunday, 06-Nov-94 08:49:37"));  // no zone
  EXPECT_FALSE(retryAfterSeconds("Sun Nov  6 08:49:37 1994 GMT"));
}

TEST(PlanHealth, TheLinesNameThePlanAndTheCause) {
  PlanHealth health;
  health.cause = "HTTP 404";
  health.failingRuns = 3;
  EXPECT_EQ(healthLine(HealthNewsKind::Failing, 4, "论坛", health), "方案4（论坛）连续3轮失败：HTTP 404");
  EXPECT_EQ(healthLine(HealthNewsKind::Recovered, 4, "论坛", health), "方案4（论坛）已恢复");
  PlanHealth login = health;
  login.outcome = "login";
  EXPECT_EQ(healthLine(HealthNewsKind::Failing, 4, "论坛", login),
            "方案4（论坛）登录可能已过期，请右击方案选择“在浏览器中登录”");
  EXPECT_EQ(healthLine(HealthNewsKind::Recovered, 4, "论坛", login), "方案4（论坛）已恢复");
  health.waitUntil = clockSeconds({2024, 3, 5, 10, 7, 0});
  EXPECT_EQ(healthLine(HealthNewsKind::Waiting, 4, "论坛", health),
            "方案4（论坛）的网站要求稍后再访问，2024-3-5 10:7:0 之前跳过");
}

// The keeper writes a row only when the plan's state changes, and a round's changes at its
// end, together; the time of the last ok run rides along with the next write.
class PlanHealthKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    ASSERT_TRUE(db.openStore(dir.file("zorv.db")));
    ASSERT_TRUE(ensurePlanHealthTable(db));
  }
  HealthStep recordAt(int minute, int planId, const RunHealth& run) {
    clock.set(LocalTime{2024, 3, 5, 10, minute, 0});
    return keeper.recordRun(planId, run, 3);
  }
  std::string storedLastOk(int planId) { return readPlanHealth(db, planId).value_or(PlanHealth{}).lastOk; }

  FixedClock clock{LocalTime{2024, 3, 5, 10, 0, 0}};
  testing::ScopedClock clockInForce{clock};
  testing::TempDir dir;
  Database db;
  PlanHealthKeeper keeper{db};
};

TEST_F(PlanHealthKeeperTest, WritesOnlyChangesAndARoundsChangesTogether) {
  recordAt(1, 1, kOk);
  recordAt(1, 2, failing("a"));
  EXPECT_TRUE(readAllPlanHealth(db).empty());  // nothing before the round's end
  ASSERT_TRUE(keeper.writeChanges());
  ASSERT_EQ(readAllPlanHealth(db).size(), 2u);
  EXPECT_EQ(storedLastOk(1), "2024-3-5 10:1:0");

  // A steady ok plan writes nothing; a failing one counts on.
  recordAt(2, 1, kOk);
  recordAt(2, 2, failing("a"));
  ASSERT_TRUE(keeper.writeChanges());
  EXPECT_EQ(storedLastOk(1), "2024-3-5 10:1:0");
  EXPECT_EQ(readPlanHealth(db, 2)->failingRuns, 2);

  // A change written later carries the last ok run this keeper saw.
  const HealthStep failed = recordAt(3, 1, failing("b"));
  EXPECT_EQ(failed.after.lastOk, "2024-3-5 10:2:0");
  ASSERT_TRUE(keeper.writeChanges());
  const PlanHealth row = *readPlanHealth(db, 1);
  EXPECT_EQ(row.outcome, "no-match");
  EXPECT_EQ(row.lastOk, "2024-3-5 10:2:0");
  EXPECT_EQ(row.since, "2024-3-5 10:3:0");
}

// A round's rows not yet written are what the next step and the wait are judged from, and
// the keeper's end writes them.
TEST_F(PlanHealthKeeperTest, UnwrittenRowsCountAndAreWrittenAtTheEnd) {
  {
    PlanHealthKeeper ending{db};
    clock.set(LocalTime{2024, 3, 5, 10, 0, 0});
    ending.recordRun(4, RunHealth{RunVerdict::Http, 429, "HTTP 429", "60"}, 3);
    EXPECT_TRUE(ending.waitingUntil(4));
    EXPECT_EQ(ending.recordRun(4, failing("a"), 3).after.failingRuns, 2);
    EXPECT_TRUE(readAllPlanHealth(db).empty());
  }
  ASSERT_TRUE(readPlanHealth(db, 4));
  EXPECT_EQ(readPlanHealth(db, 4)->failingRuns, 2);
}

// A program that ends (a one-round run, a stopped watch) leaves the last ok run it saw in the
// row, though no round wrote it: the next program, and `plans --health`, read it there.
TEST_F(PlanHealthKeeperTest, TheLastOkRunSeenIsWrittenAtTheEnd) {
  recordAt(1, 1, kOk);
  recordAt(1, 2, kOk);
  ASSERT_TRUE(keeper.writeChanges());
  {
    PlanHealthKeeper nextProgram{db};
    clock.set(LocalTime{2024, 3, 5, 10, 7, 0});
    nextProgram.recordRun(1, kOk, 3);
    ASSERT_TRUE(nextProgram.writeChanges());
    EXPECT_EQ(storedLastOk(1), "2024-3-5 10:1:0");  // a steady round writes nothing
  }
  const PlanHealth row = *readPlanHealth(db, 1);
  EXPECT_EQ(row.lastOk, "2024-3-5 10:7:0");
  EXPECT_EQ(row.since, "2024-3-5 10:1:0");
  EXPECT_EQ(storedLastOk(2), "2024-3-5 10:1:0");
}

// The keeper reads the stored rows once a round, all together; a row changed in the store by
// anyone else is read at the next round, after the round's end has written the changes.
TEST_F(PlanHealthKeeperTest, StoredRowsAreReadAgainEachRound) {
  recordAt(1, 1, failing("a"));
  ASSERT_TRUE(keeper.writeChanges());
  ASSERT_TRUE(writePlanHealth(db, {1, "http-429", "HTTP 429", "", 5, "", clockSeconds(clock.now()) + 600}));
  EXPECT_TRUE(keeper.waitingUntil(1));  // a new round: read anew
  EXPECT_EQ(recordAt(2, 1, failing("a")).after.failingRuns, 6);
}

}  // namespace
}  // namespace zorvqi
