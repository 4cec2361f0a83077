// Rounds with the real worker, store and demo site: what a user's monitor does.
#include <gtest/gtest.h>

#include "demo_site.h"
#include "monitor/monitor.h"
#include "monitor/program_state.h"
#include "monitor/recording_view.h"
#include "monitor/store_plan_runner.h"
#include "monitor/tree_plan_selection.h"
#include "store/load_plans.h"
#include "store/settings_file.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;

// The fixture starts the demo site and writes a store holding two plans, "slow" and "forum". Both
// plans point at list pages on that one site and share the same rule. It then loads the plans
// through the settings and dialogs, and publishes reminder settings, all before any test body
// runs.
class RoundsWithDemoSite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(site.start());
    const std::string base = site.baseUrl();
    // The regular expression, the start marker and the end marker fill the regular, before and
    // after columns. The expression's three groups capture a link, a title and a digit run from
    // each list item.
    const std::string rule =
        "'<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>', '<ul id=\"list\">', '</ul>'";
    testing::createSqliteFile(
        dir.file("zorv.db"),
        testing::shippedSchema() +
            "INSERT INTO rule (class, code, name, url, ua, buquan, regular, before, after, tindex, uindex, "
            "oindex, isdo, type) VALUES "
            "(1, '1', 'slow', '" +
            base + "/slow/list.php', 'User-Agent: t', '" + base + "[1]', " + rule +
            ", 2, 3, '', 1, 8), "
            "(1, '1', 'forum', '" +
            base + "/forum/list.php', 'User-Agent: t', '" + base + "[1]', " + rule + ", 2, 3, '', 1, 8);");
    // loadPlans reads the settings, so the class has to be written before the load for it to see
    // it.
    ASSERT_TRUE(settings.write(kConfigSection, "类别", "<演示>"));
    ASSERT_TRUE(db.openStore(dir.file("zorv.db")));
    PlanLoad load = loadPlans(db, settings, dialogs);
    ASSERT_EQ(load.status, PlanLoadStatus::Loaded);
    state.plans.replace(load.table);
    // The selection is built from the tree that the load returns. It is therefore made here rather
    // than as a plain member.
    selection = std::make_unique<TreePlanSelection>(load.tree);
    // Both plans are on the demo site's one host; the gap between its requests is not what
    // these tests are about.
    ReminderSettings noGap;
    noGap.sameHostGapSeconds = 0;
    state.reminderSettings.publish(noGap);
  }
  // The count comes back as text and is converted with stoi. at() throws if the query returns no
  // row.
  int stored() { return std::stoi(db.queryTable("select count(*) from info").rows.at(0).at(0)); }

  demo::DemoSite site{demo::DemoSiteOptions{0, 3, std::chrono::seconds(0), 60s}};
  testing::TempDir dir;
  SettingsFile settings{dir.file("zorvqi.ini")};
  ProgramState state;
  // db refers into state, so state must be declared before it. Members initialise in declaration
  // order.
  Database& db = state.database;
  RecordingDialogs dialogs;
  testing::RecordingView view;
  std::unique_ptr<TreePlanSelection> selection;
};

// Plan 1 ("slow") outlasts the scaled 500 ms worker limit and is skipped with a timeout line. Plan
// 2 ("forum") still runs, and its 3 articles make the round end as SomePlanRead.
TEST_F(RoundsWithDemoSite, APlanThatNeverAnswersIsSkippedAndTheNextStillRuns) {
  StorePlanRunner runner(state, view);
  MonitorLimits limits;
  limits.workerLimit = 500ms * testing::kTimeScale;
  {
    Monitor monitor(state, view, *selection, dialogs, runner, nullptr, limits);
    ASSERT_EQ(monitor.runRounds(Selection::Checked, 0, false), RoundsEnd::SomePlanRead);
  }
  const std::string status = view.status();
  EXPECT_NE(status.find("slow执行超时，强制跳过.."), std::string::npos) << status;
  // A forced skip for time must not also be reported as a failed access.
  EXPECT_EQ(status.find("强制退出访问不成功!"), std::string::npos);
  EXPECT_NE(status.find("任务2执行结束（1），新文章数：3"), std::string::npos);
  EXPECT_EQ(status.find("任务1执行结束"), std::string::npos);
  EXPECT_NE(status.find("本轮执行完毕！有新文章：真"), std::string::npos);
  EXPECT_EQ(stored(), 3);
}

// This selection bypasses the loaded tree and hands the monitor one node state, {2, true}. The
// test expects the rows it produces to carry the plan name "forum".
class ForumOnly : public PlanSelection {
 public:
  std::vector<PlanNodeState> planNodes() override { return {{2, true}}; }
};

// Worked numbers: 300 old rows plus 3 new ones on top would be 303 rows. The list is cut to 280:
// new rows at 0 to 2, then "old 0" to "old 276". The 23 oldest rows are dropped.
TEST_F(RoundsWithDemoSite, NewRowsGoOnTopAndTheListIsCutTo280) {
  std::vector<NewArticle> rows(300);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].title = "old " + std::to_string(i);
  view.setRows(rows);
  StorePlanRunner runner(state, view);
  ForumOnly forum;
  Monitor monitor(state, view, forum, dialogs, runner, nullptr);
  ASSERT_EQ(monitor.runRounds(Selection::Checked, 0, false), RoundsEnd::SomePlanRead);
  const auto after = view.rows();
  ASSERT_EQ(after.size(), 280u);
  EXPECT_EQ(after[0].planName, "forum");
  EXPECT_EQ(after[0].time.size(), 5u);  // the round-end mark cuts the time
  EXPECT_EQ(after[3].title, "old 0");
  EXPECT_EQ(after.back().title, "old 276");
}

}  // namespace
}  // namespace zorvqi
