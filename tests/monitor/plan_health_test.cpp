// The steps of a plan's health from run to run, and the waits a site asks for.
#include "monitor/plan_health.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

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

std::string httpDateIn(int seconds) {
  const std::time_t when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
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

TEST(PlanHealth, TheLinesNameThePlanAndTheCause) {
  PlanHealth health;
  health.cause = "HTTP 404";
  EXPECT_EQ(healthLine(HealthNewsKind::Failing, 4, "论坛", health, 3), "方案4（论坛）连续3轮失败：HTTP 404");
  EXPECT_EQ(healthLine(HealthNewsKind::Recovered, 4, "论坛", health, 3), "方案4（论坛）已恢复");
  health.waitUntil = clockSeconds({2024, 3, 5, 10, 7, 0});
  EXPECT_EQ(healthLine(HealthNewsKind::Waiting, 4, "论坛", health, 3),
            "方案4（论坛）的网站要求稍后再访问，2024-3-5 10:7:0 之前跳过");
}

}  // namespace
}  // namespace zorvqi
