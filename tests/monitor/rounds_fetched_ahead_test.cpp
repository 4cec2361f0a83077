// Rounds whose pages are fetched ahead, with the real worker, store and loopback sites on
// several loopback addresses.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/clock.h"
#include "monitor/loopback_hosts.h"
#include "monitor/monitor.h"
#include "monitor/plan_worker_fixture.h"
#include "monitor/store_plan_runner.h"
#include "monitor/tree_plan_selection.h"
#include "store/load_plans.h"
#include "store/plan_health_store.h"
#include "store/settings_file.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::HostVisit;
using testing::Item;
using testing::listPage;
using testing::LoopbackHosts;

// Counts the threads of this process as entries under /proc/self/task, which needs a Linux procfs.
std::size_t threadCount() {
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// The worker as a round ran it before pages were fetched ahead: each run fetches its own.
class FetchingInTurn : public PlanRunner {
 public:
  // Only runPlan and planName are forwarded to the inner StorePlanRunner. Any other PlanRunner
  // member keeps the base class's version.
  FetchingInTurn(ProgramState& state, MonitorView& view) : inner_(state, view) {}
  PlanOutcome runPlan(int planId) override { return inner_.runPlan(planId); }
  std::string planName(int planId) override { return inner_.planName(planId); }

 private:
  StorePlanRunner inner_;
};

// A program with one plan per address, all checked, reading `listPage` items; `compareIds`
// puts them in compare-id mode, else look-up mode.
class Program {
 public:
  // Builds one rule row per address, named p1, p2 and so on, all of class 1. With two addresses,
  // rows becomes "(…'p1'…), (…'p2'…)". The last value is 8 in compare-id mode and 5 otherwise.
  Program(const std::vector<std::string>& urls, const std::string& sameHostGap, bool compareIds = true) {
    std::string rows;
    for (std::size_t i = 0; i < urls.size(); ++i) {
      if (!rows.empty()) rows += ", ";
      rows += "(1, '1', 'p" + std::to_string(i + 1) + "', '" + urls[i] +
              "', 'User-Agent: t', 'http://site[1]', "
              "'<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>', '<ul id=\"list\">', '</ul>', 2, 3, "
              "'', 1, " +
              (compareIds ? "8" : "5") + ")";
    }
    testing::createSqliteFile(
        dir.file("zorv.db"),
        testing::shippedSchema() +
            "INSERT INTO rule (class, code, name, url, ua, buquan, regular, before, after, "
            "tindex, uindex, oindex, isdo, type) VALUES " +
            rows + ";");
    // The category and the same-host gap are written before loadPlans reads the settings.
    settings.write(kConfigSection, "类别", "<演示>");
    settings.write(kConfigSection, "同站间隔", sameHostGap);
    loadReminderSettings(settings, state.reminderSettings);
    // A constructor cannot use ASSERT, so any setup failure throws instead.
    if (!state.database.openStore(dir.file("zorv.db"))) throw std::runtime_error("no store");
    PlanLoad load = loadPlans(state.database, settings, dialogs);
    if (load.status != PlanLoadStatus::Loaded) throw std::runtime_error("plans did not load");
    state.plans.replace(load.table);
    selection = std::make_unique<TreePlanSelection>(load.tree);
  }

  // Each call builds a fresh Monitor over the same state. Plans, the store and the view therefore
  // carry over from one round to the next.
  RoundsEnd round(PlanRunner& runner) {
    Monitor monitor(state, view, *selection, dialogs, runner, nullptr);
    return monitor.runRounds(Selection::Checked, 0, false);
  }
  std::vector<std::vector<std::string>> stored() {
    // Ordering by id gives the order in which the articles were stored.
    return state.database.queryTable("select planid, title, url from info order by id").rows;
  }
  std::vector<std::string> ruleRow(int planId) {
    return state.database
        .queryTable("select arttile, arturl, lasttime, lastid from rule where id=" + std::to_string(planId))
        .rows.at(0);
  }

  testing::TempDir dir;
  SettingsFile settings{dir.file("zorvqi.ini")};
  ProgramState state;
  RecordingDialogs dialogs;
  testing::RecordingView view;
  std::unique_ptr<TreePlanSelection> selection;
};

class RoundsFetchedAhead : public ::testing::Test {
 protected:
  // Items are numbered plan*100+i, counting down. For example, items(2, 3) gives 203, 202 and 201,
  // with paths /a203 … /a201.
  static std::vector<Item> items(int plan, int count) {
    std::vector<Item> list;
    for (int i = count; i >= 1; --i) {
      const std::string n = std::to_string(plan * 100 + i);
      list.push_back(Item{"/a" + n, "title " + n, n});
    }
    return list;
  }

  FixedClock clock{LocalTime{2020, 5, 3, 9, 7, 5}};
  // Installs the fixed clock for as long as the fixture lives.
  testing::ScopedClock clockInForce{clock};
  LoopbackHosts hosts{2, 0ms};
};

// Plan 1's site is slow, so the pages of plans 2 and 4 (another host) come first.
TEST_F(RoundsFetchedAhead, ArticlesAndLinesComeOutInTheSameOrderAsWhenEachPlanFetchesInTurn) {
  // /p1 answers after a 500 ms delay, which gives the fetches of the other host time to overtake
  // it.
  hosts.serve("/p1", LoopbackHosts::Page{listPage(items(1, 3)), {}, {}, 500ms, false});
  for (int plan = 2; plan <= 4; ++plan) hosts.serve("/p" + std::to_string(plan), listPage(items(plan, 3)));
  // The plans alternate between host 0 and host 1.
  const std::vector<std::string> urls{hosts.url(0, "/p1"), hosts.url(1, "/p2"), hosts.url(0, "/p3"),
                                      hosts.url(1, "/p4")};
  Program inTurn(urls, "0");
  FetchingInTurn plain(inTurn.state, inTurn.view);
  ASSERT_EQ(inTurn.round(plain), RoundsEnd::SomePlanRead);
  // The visits of the in-turn program are counted, so the later checks look only at the
  // fetch-ahead program's visits.
  const std::size_t visitsInTurn = hosts.visits().size();

  Program ahead(urls, "0");
  StorePlanRunner runner(ahead.state, ahead.view);
  ASSERT_EQ(ahead.round(runner), RoundsEnd::SomePlanRead);

  EXPECT_EQ(ahead.view.events(), inTurn.view.events());
  EXPECT_EQ(ahead.stored(), inTurn.stored());
  // Four plans of three items each give 12 stored articles.
  EXPECT_EQ(ahead.stored().size(), 12u);
  for (int plan = 1; plan <= 4; ++plan) EXPECT_EQ(ahead.ruleRow(plan), inTurn.ruleRow(plan));
  // Fetched ahead: plan 2's page was asked for while plan 1's was still on its way.
  const std::vector<HostVisit> visits = hosts.visits();
  // visitOf searches only the fetch-ahead visits. It dereferences the result unchecked, so the
  // path must be among them.
  const auto visitOf = [&](const std::string& path) {
    return *std::find_if(visits.begin() + static_cast<std::ptrdiff_t>(visitsInTurn), visits.end(),
                         [&](const HostVisit& v) { return v.path == path; });
  };
  // Plan 2's request arrived before plan 1's response had left.
  EXPECT_LT(visitOf("/p2").came, visitOf("/p1").left);
}

TEST_F(RoundsFetchedAhead, TheSameHostGapOfTheSettingsKeepsRequestsToOneHostApart) {
  for (int plan = 1; plan <= 3; ++plan) hosts.serve("/p" + std::to_string(plan), listPage(items(plan, 1)));
  // All three plans share host 0, and the same-host gap is 1.
  Program program({hosts.url(0, "/p1"), hosts.url(0, "/p2"), hosts.url(0, "/p3")}, "1");
  StorePlanRunner runner(program.state, program.view);
  ASSERT_EQ(program.round(runner), RoundsEnd::SomePlanRead);
  std::vector<HostVisit> visits = hosts.visits();
  ASSERT_EQ(visits.size(), 3u);
  std::sort(visits.begin(), visits.end(),
            [](const HostVisit& a, const HostVisit& b) { return a.came < b.came; });
  // The visits are sorted by arrival. Each request arrives at least one second after the previous
  // response left.
  for (std::size_t i = 1; i < visits.size(); ++i) EXPECT_GE(visits[i].came - visits[i - 1].left, 1s);
}

TEST_F(RoundsFetchedAhead, StoppingWhileFetchesWaitForTheirHostLeavesNoThreadBehind) {
  for (int plan = 1; plan <= 3; ++plan) hosts.serve("/p" + std::to_string(plan), listPage(items(plan, 1)));
  // A 60-second gap holds plans 2 and 3 waiting for host 0 while the round is stopped.
  Program program({hosts.url(0, "/p1"), hosts.url(0, "/p2"), hosts.url(0, "/p3")}, "60");
  StorePlanRunner runner(program.state, program.view);
  const std::size_t before = threadCount();
  const auto started = std::chrono::steady_clock::now();
  {
    Monitor monitor(program.state, program.view, *program.selection, program.dialogs, runner, nullptr);
    // The first toggle starts monitoring and the second one stops it.
    monitor.toggleMonitor("600");
    // Polls until plan 1's end line shows, but fails once ten scaled seconds have passed.
    while (program.view.status().find("任务1执行结束") == std::string::npos) {
      ASSERT_LT(std::chrono::steady_clock::now() - started, 10s * testing::kTimeScale);
      std::this_thread::sleep_for(5ms);
    }
    monitor.toggleMonitor("600");
  }
  // The Monitor is destroyed at the closing brace. The checks below show that this returns well
  // before the 60-second wait and leaves the thread count unchanged.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s * testing::kTimeScale);
  // Only plan 1's page was fetched; the two waiting fetches never reached the host.
  EXPECT_EQ(hosts.visits().size(), 1u);
  EXPECT_EQ(threadCount(), before);
}

// The second round's page answers 304: nothing is matched or stored and the plan stays as the
// first round left it, in both modes.
TEST_F(RoundsFetchedAhead, AnUnchangedPageEndsTheRunOkAndLeavesCacheLastIdAndLatestAlone) {
  for (const bool compareIds : {true, false}) {
    SCOPED_TRACE(compareIds ? "compare ids" : "look up addresses");
    const std::string path = compareIds ? "/ids" : "/addresses";
    // The page carries an ETag. Its next fetch is expected to send it back and receive a 304.
    hosts.serve(path, LoopbackHosts::Page{listPage(items(1, 3)), "\"v1\"", {}, {}, false});
    Program program({hosts.url(0, path)}, "0", compareIds);
    StorePlanRunner runner(program.state, program.view);
    ASSERT_EQ(program.round(runner), RoundsEnd::SomePlanRead);
    const std::vector<std::string> latest = program.ruleRow(1);
    // The plan's cache, counter and last id are saved here to compare after the unchanged round.
    const std::shared_ptr<Plan> plan = program.state.plans.current()->record(1);
    const auto cache = plan->urlCache;
    const int counter = plan->cacheCounter;
    const std::int64_t lastId = plan->lastId;

    ASSERT_EQ(program.round(runner), RoundsEnd::SomePlanRead);
    // The second request sent the saved ETag back in If-None-Match.
    EXPECT_EQ(hosts.visits().back().ifNoneMatch, "\"v1\"");
    EXPECT_NE(program.view.status().find("正在 采集源码、页面未变化"), std::string::npos)
        << program.view.status();
    EXPECT_EQ(program.stored().size(), 3u);
    EXPECT_EQ(program.ruleRow(1), latest);
    EXPECT_EQ(plan->urlCache, cache);
    EXPECT_EQ(plan->cacheCounter, counter);
    EXPECT_EQ(plan->lastId, lastId);
    const std::optional<PlanHealth> health = readPlanHealth(program.state.database, 1);
    ASSERT_TRUE(health);
    // An unchanged page still records the run's outcome as ok.
    EXPECT_EQ(health->outcome, "ok");
  }
}

}  // namespace
}  // namespace zorvqi
