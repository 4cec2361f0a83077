// Rounds over plans that fail in every way a site can fail them, against loopback servers:
// each failing plan is told once after its third failing run, a repaired one once when it
// recovers, and the health table names each cause.
#include <gtest/gtest.h>

#include <algorithm>

#include "monitor/monitor.h"
#include "monitor/program_state.h"
#include "monitor/recording_view.h"
#include "monitor/store_plan_runner.h"
#include "monitor/tree_plan_selection.h"
#include "store/load_plans.h"
#include "store/plan_health_store.h"
#include "store/settings_file.h"
#include "support/page_server.h"
#include "support/process_settings.h"
#include "support/raw_http_recorder.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::okResponse;
using testing::RawHttpRecorder;

// The C++ escapes leave a backslash before each quote in the rule text inserted into SQL.
constexpr const char* kRule = "<li><a href=\\\"(.*?)\\\">(.*?)</a></li>";
// One article; it is the good page and also the body behind the 500 response.
const std::string kList = "<ul id=\"list\"><li><a href=\"/a/1\">一</a></li></ul>";

struct PlanCase {
  const char* name;
  std::string url;
  std::string cookie;
  // The expected outcome text in the health row after three rounds; `cause` is its expected cause.
  std::string outcome;  // after three rounds
  std::string cause;
  std::string startMarker = "<ul id=\"list\">";
};

// Values are pasted in unescaped. That is why the quoted case gives its start marker with the
// quote already doubled.
std::string planRow(int id, const PlanCase& plan) {
  return "INSERT INTO rule (id, class, code, name, url, cookie, ua, buquan, regular, before, after, tindex, "
         "uindex, oindex, isdo, type) VALUES (" +
         std::to_string(id) + ", 1, '1', '" + plan.name + "', '" + plan.url + "', '" + plan.cookie +
         "', 'User-Agent: t', 'http://site[1]', '" + kRule + "', '" + plan.startMarker +
         "', '</ul>', 2, 0, '', 1, 5);";
}

class PlanHealthRoundsTest : public ::testing::Test {
 protected:
  // Raw responders for answers the page server does not give: 404, 429 with Retry-After, no answer
  // at all, and 500 with a usable list.
  PlanHealthRoundsTest()
      : notFound("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\ngone"),
        busy(
            "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 1\r\nContent-Length: 0\r\nConnection: "
            "close\r\n\r\n"),
        silent("", RawHttpRecorder::Mode::Silent),
        errorWithArticles("HTTP/1.1 500 Oops\r\nContent-Length: " + std::to_string(kList.size()) +
                          "\r\nConnection: close\r\n\r\n" + kList) {
    pages.serve("/good", kList);
    pages.serve("/moved", "<p>moved</p>");
    pages.serve("/empty", "<ul id=\"list\"></ul>");
    pages.serve("/other", "<ul id=\"list\"><li>no links</li></ul>");
    pages.serve("/quoted", "<ul class='list'><li><a href=\"/a/1\">一</a></li></ul>");
    pages.serve("/unended", "<ul id=\"list\"><li><a href=\"/a/1\">一</a></li>");
    pages.redirect("/member", "/login.php");
    pages.serve("/login.php", "<form><input type=\"password\" name=\"pw\"></form>");
    // A case's position plus one is its plan id; the tests rely on 3 being gone, 4 busy and 5
    // moved.
    cases = {
        {"closed", "http://127.0.0.1:1/list", "", "unreachable", "WinHTTP：连接被拒绝；WinINet：连接被拒绝"},
        {"silent", silent.url("/list"), "", "timeout", "执行超时"},
        {"gone", notFound.url("/list"), "", "http-404", "HTTP 404"},
        {"busy", busy.url("/list"), "", "http-429",
         "WinHTTP：HTTP 429，Retry-After: 1；WinINet：HTTP 429，Retry-After: 1"},
        {"moved", pages.url("/moved"), "", "no-marker", "页面中没有开始标记"},
        {"unended", pages.url("/unended"), "", "no-marker", "页面中开始标记之后没有结束标记"},
        {"empty", pages.url("/empty"), "", "empty-region", "开始与结束标记之间没有内容"},
        {"other", pages.url("/other"), "", "no-match", "规则没有匹配到文章"},
        {"member", pages.url("/member"), "sid=old", "login",
         "登录可能已过期（页面要求登录）：" + pages.url("/login.php")},
        {"oops", errorWithArticles.url("/list"), "", "ok", ""},
        {"good", pages.url("/good"), "", "ok", ""},
        {"quoted", pages.url("/quoted"), "", "ok", "", "<ul class=''list''>"},  // a quote as SQL writes it
    };
    std::string rows;
    for (std::size_t i = 0; i < cases.size(); ++i) rows += planRow(static_cast<int>(i + 1), cases[i]);
    // Writes the shipped schema and one rule row per case into the store before it is opened.
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema() + rows);
    settings.write(kConfigSection, "类别", "<c>");
    EXPECT_TRUE(state.database.openStore(dir.file("zorv.db")));
    PlanLoad load = loadPlans(state.database, settings, dialogs);
    EXPECT_EQ(load.status, PlanLoadStatus::Loaded);
    state.plans.replace(load.table);
    selection = std::make_unique<TreePlanSelection>(std::move(load.tree));
    // 700 ms, scaled, so the silent server's plan runs out of time and gets the cause 执行超时.
    limits.workerLimit = 700ms * testing::kTimeScale;
    // The sites are servers of one host, 127.0.0.1: no gap between their requests.
    ReminderSettings noGap;
    noGap.sameHostGapSeconds = 0;
    state.reminderSettings.publish(noGap);
  }

  // One round, two minutes after the last on the program clock (so the 429's wait is over).
  void round() {
    // Two minutes per round, well past the one-second Retry-After, so the busy site is asked again
    // each round.
    minute += 2;
    clock.set({2024, 3, 5, 10, minute, 0});
    // A new Monitor each round, but state, runner and store are shared, so plan health carries
    // over between rounds.
    Monitor monitor(state, view, *selection, dialogs, runner, nullptr, limits);
    monitor.runRounds(Selection::Checked, 0, false);
  }
  int linesWith(const std::string& text) {
    int count = 0;
    const std::string status = view.status();
    // Searching again from `at + 1` counts every occurrence, including overlapping ones.
    for (std::size_t at = status.find(text); at != std::string::npos; at = status.find(text, at + 1)) ++count;
    return count;
  }

  testing::TempDir dir;
  testing::PageServer pages;
  RawHttpRecorder notFound, busy, silent, errorWithArticles;
  std::vector<PlanCase> cases;
  SettingsFile settings{dir.file("zorvqi.ini")};
  RecordingDialogs dialogs;
  ProgramState state;
  testing::RecordingView view;
  StorePlanRunner runner{state, view};
  std::unique_ptr<TreePlanSelection> selection;
  MonitorLimits limits;
  int minute = 0;
  FixedClock clock{LocalTime{2024, 3, 5, 10, 0, 0}};
  testing::ScopedClock clockInForce{clock};
};

TEST_F(PlanHealthRoundsTest, EachFailingPlanIsToldOnceWithItsCauseAndARepairedOneRecovers) {
  ReminderSettings popupOn;
  popupOn.popup = true;
  popupOn.sameHostGapSeconds = 0;
  state.reminderSettings.publish(popupOn);
  // Three rounds bring each failing plan to three failing runs.
  for (int i = 0; i < 3; ++i) round();
  // With the popup switch on, the failing line is also a popup row leading to the list page.
  const std::vector<std::string> events = view.events();
  EXPECT_EQ(std::count(events.begin(), events.end(),
                       "popup:方案3（gone）连续3轮失败：HTTP 404|" + notFound.url("/list")),
            1);
  const std::vector<PlanHealth> rows = readAllPlanHealth(state.database);
  ASSERT_EQ(rows.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(rows[i].outcome, cases[i].outcome);
    EXPECT_EQ(rows[i].cause, cases[i].cause);
    // A lapsed login is told with what to do about it instead of the failing count.
    const std::string told =
        "方案" + std::to_string(i + 1) + "（" + cases[i].name + "）" +
        (cases[i].outcome == "login" ? "登录可能已过期，请右击方案选择“在浏览器中登录”" : "连续3轮失败：");
    EXPECT_EQ(linesWith(told), cases[i].outcome == "ok" ? 0 : 1) << view.status();
    // Every non-ok plan failed all three rounds; the ok plans, including the one behind the 500,
    // count none.
    EXPECT_EQ(rows[i].failingRuns, cases[i].outcome == "ok" ? 0 : 3);
  }
  // The busy site answers 429 each round, so its waiting line appears once per round.
  EXPECT_EQ(linesWith("方案4（busy）的网站要求稍后再访问"), 3);

  pages.serve("/moved", kList);  // the site is back
  // The first round after the repair tells the recovery; the next tells nothing new.
  round();
  EXPECT_EQ(linesWith("方案5（moved）已恢复"), 1);
  round();
  EXPECT_EQ(linesWith("方案5（moved）已恢复"), 1);
  EXPECT_EQ(linesWith("方案3（gone）连续3轮失败："), 1);  // nothing more while nothing changes
}

TEST_F(PlanHealthRoundsTest, APlanIsSkippedWhileItsSiteAsksToWait) {
  round();
  const int runsBefore = static_cast<int>(busy.requests().size());
  // The clock is not moved, so the Retry-After wait from the first round is still running.
  Monitor monitor(state, view, *selection, dialogs, runner, nullptr, limits);  // same minute: still waiting
  monitor.runRounds(Selection::Checked, 0, false);
  EXPECT_EQ(static_cast<int>(busy.requests().size()), runsBefore);
  const std::optional<PlanHealth> row = readPlanHealth(state.database, 4);
  ASSERT_TRUE(row);
  // The skipped run is not counted, so failingRuns stays at 1.
  EXPECT_EQ(row->failingRuns, 1);  // a skipped run is no run
}

}  // namespace
}  // namespace zorvqi
