/*
 * Exercises the live fetch, which reads a plan's page once and shows every match as a row in the
 * view without moving the plan's stored progress. The fixture points a list plan at a local page
 * server under a fixed clock. It seeds lastId, urlCache and cacheCounter so tests can check that
 * they stay put. Tests call runLiveFetch directly, or LiveFetches, whose run returns Ended or
 * TimedOut against a time limit, and compare the view's rows and status text.
 */
#include "monitor/live_fetch.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/event_pump.h"
#include "monitor/plan_worker_fixture.h"
#include "monitor/program_state.h"
#include "monitor/recording_view.h"
#include "store/cookie_jar.h"
#include "store/page_validators.h"
#include "store/plan.h"
#include "support/page_server.h"
#include "support/process_settings.h"
#include "support/raw_http_recorder.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"
#include "text/decode_text.h"
#include "text/template_refs.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::RecordingView;

// One <li> in the shape the plan's rule matches: link /a/n, the title, then the id n in a span.
// The trailing space separates items.
std::string listItem(int n, const std::string& title) {
  const std::string id = std::to_string(n);
  return "<li><a href=\"/a/" + id + "\">" + title + "</a><span>" + id + "</span></li> ";
}

class LiveFetchTest : public ::testing::Test {
 protected:
  // The seeded lastId 7, urlCache and cacheCounter 4 are the values the tests expect to find
  // unchanged after a live fetch.
  void SetUp() override {
    testing::describeListPlan(*plan, server.url("/list"));
    plan->detectMode = 8;
    plan->lastId = 7;
    plan->urlCache = {"http://site/a/1"};
    plan->cacheCounter = 4;
  }

  // Every page is served with a GBK charset label.
  void servePage(const std::string& body) { server.serve("/list", body, "text/html; charset=gbk"); }
  // Each row as its title, two spaces and its extra info, the form the region cases list their
  // expectations in.
  std::vector<std::string> titleCells() const {
    std::vector<std::string> cells;
    for (const NewArticle& row : view.rows()) cells.push_back(row.title + "  " + row.extra);
    return cells;
  }

  // The fixed time shows in a row as "5/3 9:07": month/day and hour:minute, seconds dropped.
  // ScopedClock keeps it in force for the fixture's life.
  FixedClock clock{LocalTime{2020, 5, 3, 9, 7, 5}};
  zorvqi::testing::ScopedClock clockInForce{clock};
  zorvqi::testing::PageServer server;
  RecordingView view;
  std::shared_ptr<Plan> plan = std::make_shared<Plan>();
};

// Thirty matches give thirty rows in page order, all with the one clock time and none marked key.
// lastId stays 7 though the page holds ids up to 30.
TEST_F(LiveFetchTest, ThirtyMatchesGiveThirtyLiveRowsInPageOrderWithOneTime) {
  std::string page = "<ul id=\"list\">";
  for (int n = 1; n <= 30; ++n) page += listItem(n, "标题" + std::to_string(n));
  servePage(page + "</ul>");
  clock.set({2020, 5, 3, 9, 7, 5});
  runLiveFetch(*plan, {}, view);

  const std::vector<NewArticle> rows = view.rows();
  ASSERT_EQ(rows.size(), 30u);
  for (int n = 1; n <= 30; ++n) {
    const NewArticle& row = rows[static_cast<std::size_t>(n - 1)];
    const std::string id = std::to_string(n);
    EXPECT_EQ(row.planId, plan->id);
    EXPECT_EQ(row.planName, "演示");
    EXPECT_EQ(row.title, "标题" + id);
    EXPECT_EQ(row.extra, "编号" + id);
    EXPECT_EQ(row.address, "http://site/a/" + id);
    EXPECT_EQ(row.time, "5/3 9:07");
    EXPECT_FALSE(row.key);
  }
  EXPECT_EQ(view.status(), "\r\n正在 采集源码、取有效源码、匹配文章 取到 30 篇文章");
  EXPECT_EQ(view.count("append:标题1"), 1);
  // Nothing of the plan's runtime state moves.
  EXPECT_EQ(plan->lastId, 7);
  EXPECT_EQ(plan->cacheCounter, 4);
  EXPECT_EQ(plan->urlCache, (std::unordered_set<std::string>{"http://site/a/1"}));
}

struct RegionCase {
  const char* name;
  const char* startMarker;
  const char* endMarker;
  std::vector<std::string> titles;  // empty: the refusal
};

class LiveFetchRegion : public LiveFetchTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(LiveFetchRegion, MatchesTheRegionItCuts) {
  // Item 1 sits before the list, item 2 inside and item 3 after, so the rows show which part of
  // the source the markers cut.
  servePage(listItem(1, "前") + "<ul id=\"list\">" + listItem(2, "中") + "</ul>" + listItem(3, "后"));
  plan->startMarker = GetParam().startMarker;
  plan->endMarker = GetParam().endMarker;
  runLiveFetch(*plan, {}, view);
  std::vector<std::string> expected;
  for (const std::string& title : GetParam().titles) expected.push_back(title);
  EXPECT_EQ(titleCells(), expected);
  if (expected.empty()) {
    EXPECT_EQ(view.status(),
              "\r\n正在 采集源码、取有效源码\r\n截取源码为空，请检查 采集区域设置、源站能否访问！");
  }
}

// The literal start marker NULL behaves like no start marker. Only the last case, whose end marker
// is absent from the page, cuts nothing and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveFetchRegion,
    ::testing::Values(
        RegionCase{"BothMarkersCut", "<ul id=\"list\">", "</ul>", {"中  编号2"}},
        RegionCase{
            "NullStartMarkerMatchesTheWholeSource", "NULL", "</ul>", {"前  编号1", "中  编号2", "后  编号3"}},
        // No start-marker check: a start marker alone, even one the page lacks, matches all.
        RegionCase{
            "OnlyAStartMarkerTheSourceLacks", "<nowhere>", "", {"前  编号1", "中  编号2", "后  编号3"}},
        RegionCase{"NoMarkers", "", "", {"前  编号1", "中  编号2", "后  编号3"}},
        RegionCase{"AnEmptyCutIsRefused", "<ul id=\"list\">", "<nowhere>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty page body ends in the same refusal as an empty cut, before any matching stage.
TEST_F(LiveFetchTest, NothingFetchedIsRefusedWithoutRows) {
  plan->url = server.url("/missing-and-empty");
  server.serve("/missing-and-empty", "");
  runLiveFetch(*plan, {}, view);
  EXPECT_TRUE(view.rows().empty());
  EXPECT_EQ(view.status(),
            "\r\n正在 采集源码、取有效源码\r\n截取源码为空，请检查 采集区域设置、源站能否访问！");
}

// The region is found but the rule matches nothing. The status still reaches the matching stage
// and reports 0.
TEST_F(LiveFetchTest, NoMatchCountsZeroAndAddsNoRow) {
  servePage("<ul id=\"list\"><p>nothing</p></ul>");
  runLiveFetch(*plan, {}, view);
  EXPECT_TRUE(view.rows().empty());
  EXPECT_EQ(view.status(), "\r\n正在 采集源码、取有效源码、匹配文章 取到 0 篇文章");
}

// Percent-UTF-8 decoding turns the title into 中文. The info template %E7%BC%96[3] decodes to 编
// followed by the id 5.
TEST_F(LiveFetchTest, ADecodingModeDecodesTitleAndExtraInfo) {
  servePage("<ul id=\"list\">" + listItem(5, "%E4%B8%AD%E6%96%87") + "</ul>");
  plan->infoTemplate = "%E7%BC%96[3]";
  plan->infoRefs = scanTemplateRefs(plan->infoTemplate);
  plan->decodeMode = kDecodePercentUtf8;
  runLiveFetch(*plan, {}, view);
  EXPECT_EQ(titleCells(), (std::vector<std::string>{"中文  编5"}));
}

// The recorder never answers, so the 300ms limit runs out and run returns TimedOut before the
// abandon grace. awaitAbandoned then waits for the abandoned fetch to end, and the view keeps only
// the first stage and no rows.
TEST_F(LiveFetchTest, ARunPastItsLimitIsAbandonedAndAddsNothingAfterwards) {
  zorvqi::testing::RawHttpRecorder silent("", zorvqi::testing::RawHttpRecorder::Mode::Silent);
  plan->url = silent.url("/list");
  LiveFetches fetches({.limit = 300ms, .abandonGrace = 5s * testing::kTimeScale});
  const auto started = SteadyClock::now();
  EXPECT_EQ(fetches.run(plan, {}, view), LiveFetchEnd::TimedOut);
  EXPECT_LT(SteadyClock::now() - started, 5s * testing::kTimeScale);
  EXPECT_EQ(fetches.awaitAbandoned(), LiveFetchEnd::Ended);
  EXPECT_TRUE(view.rows().empty());
  EXPECT_EQ(view.status(), "\r\n正在 采集源码");
}

TEST_F(LiveFetchTest, ARunWithinItsLimitEnds) {
  servePage("<ul id=\"list\">" + listItem(1, "甲") + "</ul>");
  LiveFetches fetches;
  EXPECT_EQ(fetches.run(plan, {}, view), LiveFetchEnd::Ended);
  EXPECT_EQ(titleCells(), (std::vector<std::string>{"甲  编号1"}));
}

TEST_F(LiveFetchTest, ASelfSignedPageIsReadOnlyFromATrustedHost) {
  zorvqi::testing::PageServer secure(zorvqi::testing::PageServer::Scheme::HttpsSelfSigned);
  secure.serve("/list", "<ul id=\"list\">" + listItem(1, "甲") + "</ul>", "text/html; charset=gbk");
  plan->url = secure.url("/list");
  LiveFetches fetches;
  EXPECT_EQ(fetches.run(plan, {"example.com"}, view), LiveFetchEnd::Ended);
  EXPECT_TRUE(view.rows().empty());
  EXPECT_EQ(view.status(),
            "\r\n正在 采集源码、取有效源码\r\n截取源码为空，请检查 采集区域设置、源站能否访问！");
  EXPECT_EQ(fetches.run(plan, {"example.com", "127.0.0.1"}, view), LiveFetchEnd::Ended);
  EXPECT_EQ(titleCells(), (std::vector<std::string>{"甲  编号1"}));
}

// A live fetch reads the page as its plan does: a plan on the cookie jar sends the jar's
// cookie (and keeps the one the site renews), but never asks only for a change, since it
// shows the whole list whatever a run kept.
TEST_F(LiveFetchTest, AJarPlanSendsTheJarsCookieAndNeverAsksOnlyForAChange) {
  testing::TempDir dir;
  testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
  ProgramState state;
  ASSERT_TRUE(state.database.openStore(dir.file("zorv.db")));
  JarCookie session;
  session.host = "127.0.0.1";
  session.name = "sid";
  session.value = "member";
  ASSERT_TRUE(saveJarCookies(state.database, {session}));
  ASSERT_TRUE(writePageValidators(state.database, *plan, PageValidators{"\"v1\"", {}}));
  plan->options.cookieJar = true;
  servePage("<ul id=\"list\">" + listItem(1, "一") + "</ul>");

  runLiveFetch(*plan, {}, view, &state.database);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("Cookie"), "sid=member");
  EXPECT_EQ(server.requests()[0].header("If-None-Match"), "");
  EXPECT_EQ(view.rows().size(), 1u);

  runLiveFetch(*plan, {}, view);  // no store given: no jar cookie
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].header("Cookie"), "");
}

}  // namespace
}  // namespace zorvqi
