// The monitor on the main window: its view from worker threads, and rounds against the demo
// site started with 一键提取 and 运行 while the UI thread keeps running events.
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

#include "base/cancel_flag.h"
#include "base/event_pump.h"
#include "demo_site.h"
#include "main_window_fixture.h"
#include "notify/reminder_settings.h"
#include "notify/round_accumulators.h"
#include "store/load_plans.h"
#include "store/settings_file.h"
#include "text/now_text.h"
#include "ui/main/plan_tree_view.h"
#include "ui/qtsupport/ui_thread.h"

using namespace std::chrono_literals;
using zorvqi::utf8ToGbk;
using zorvqi::testing::MainWindowFixture;

namespace {

// An article of plan 1 "论坛" with the extra info "附".
zorvqi::NewArticle titled(const char* title, const char* time = "5/3 9:07", bool key = false) {
  // Plan 1 named 论坛, with a fixed URL and the extra info 附. Text fields are GBK, and the time
  // defaults to "5/3 9:07".
  return zorvqi::NewArticle{1, utf8ToGbk("论坛"), utf8ToGbk(title), "http://x/1", utf8ToGbk("附"), time, key};
}

// A row as the list holds it, for rows put into the model directly.
zorvqi::ui::ArticleRow rowTitled(const char* title) {
  // Only the title cell (2) is set; rows made this way go into the model without passing through
  // the view.
  zorvqi::ui::ArticleRow row;
  row.cells[2] = utf8ToGbk(title);
  return row;
}

// Runs `work` on a thread of its own while the UI thread waits for it with its pump.
bool runOnWorker(const std::function<void()>& work) {
  // The view's calls from a worker block until the UI thread runs them, so the UI thread must wait
  // with the pump rather than join at once.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done.store(true);
    // The wake ends the pump's wait right away rather than at its next check.
    zorvqi::wakeAllWaits();
  });
  // False if 10 seconds pass first; join still waits for the worker after that.
  const bool finished =
      zorvqi::threadPump().waitUntil([&] { return done.load(); }, zorvqi::SteadyClock::now() + 10s) ==
      zorvqi::WaitResult::Satisfied;
  worker.join();
  return finished;
}

}  // namespace

class WindowMonitorViewTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  // All stamps come from this fixed time, 2020-5-3 9:07:05; it is installed as the current clock
  // before each fixture is built.
  zorvqi::FixedClock clock_{zorvqi::LocalTime{2020, 5, 3, 9, 7, 5}};
  std::unique_ptr<MainWindowFixture> f_;

  zorvqi::ui::WindowMonitorView& view() { return f_->controllers->view(); }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void init() {
    zorvqi::setCurrentClock(&clock_);
    f_ = std::make_unique<MainWindowFixture>("");
  }
  void cleanup() {
    f_.reset();
    zorvqi::setCurrentClock(nullptr);
  }

  // appendRawStatus adds its text as given, so "\r\n" starts a new line. appendStatus adds its
  // line with the stamp " - 2020-5-3 9:7:5". setStatus("") clears the box.
  void statusLinesFromAWorkerLandInOrder() {
    f_->window.状态框->setPlainText(QStringLiteral("欢迎"));
    QVERIFY(runOnWorker([&] {
      view().appendRawStatus(utf8ToGbk("\r\n开始提取"));
      view().appendRawStatus(utf8ToGbk("、匹配文章"));
      view().appendStatus(utf8ToGbk("本轮执行完毕！"));
    }));
    QCOMPARE(f_->status(), QStringLiteral("欢迎\n开始提取、匹配文章\n本轮执行完毕！ - 2020-5-3 9:7:5"));
    QVERIFY(runOnWorker([&] { view().setStatus(""); }));
    QCOMPARE(f_->status(), QString());
    // On the UI thread the call applies at once, with no pump wait.
    view().setStatus(utf8ToGbk("单位：秒。 "));  // on the UI thread itself it acts at once
    QCOMPARE(f_->status(), QStringLiteral("单位：秒。 "));
  }

  // rowsInserted is counted after each call, so 1, 2, 3 shows that each call returns only after
  // its row was inserted.
  void aWorkersCallReturnsOnceTheChangeIsMade() {
    std::atomic<int> rowsSeen{0};
    connect(&f_->articles(), &QAbstractItemModel::rowsInserted, this, [&] { ++rowsSeen; });
    std::vector<int> seenAfterEachCall;
    QVERIFY(runOnWorker([&] {
      for (int i = 0; i < 3; ++i) {
        view().showNewArticle(titled("甲"));
        seenAfterEachCall.push_back(rowsSeen.load());
      }
    }));
    QCOMPARE(seenAfterEachCall, (std::vector<int>{1, 2, 3}));
  }

  // Stored articles go on top as plan, title and extra info in the title cell, live ones at the
  // bottom with the live id and the plan in a cell of its own.
  void listRowsAreInsertedAppendedMarkedTrimmedAndCleared() {
    // showNewArticle inserts at the top, so 甲 is row 0 and 乙 is row 1. The live 旧 is appended at
    // row 2. markTopRowAtRoundEnd marks row 0 with the round-end image.
    QVERIFY(runOnWorker([&] {
      view().showLiveArticle(titled("旧"));
      view().showNewArticle(titled("乙", "5/3 9:07", true));
      view().showNewArticle(titled("甲", "12/25 10:07"));
      view().markTopRowAtRoundEnd();
    }));
    auto& rows = f_->articles();
    QCOMPARE(rows.rowCount(), 3);
    const std::vector<std::string> newest{f_->cell(0, 0), f_->cell(0, 1), f_->cell(0, 2), f_->cell(0, 3)};
    QCOMPARE(newest, (std::vector<std::string>{"", "", "论坛  甲  附", "http://x/1"}));
    QCOMPARE(f_->cell(1, 2), std::string("论坛  乙  附"));
    // 乙 was shown with key true, and only its row is marked.
    QVERIFY(rows.article(1).marked && !rows.article(0).marked);
    const std::vector<std::string> live{f_->cell(2, 0), f_->cell(2, 1), f_->cell(2, 2), f_->cell(2, 3)};
    QCOMPARE(live, (std::vector<std::string>{"-1", "论坛", "旧  附", "http://x/1"}));
    QVERIFY(!rows.article(2).marked);
    QCOMPARE(f_->cell(0, 4), std::string("10:07"));
    QVERIFY(rows.hasRoundEndImage(0));
    QVERIFY(!rows.data(rows.index(0, 4), Qt::DecorationRole).isNull());
    QVERIFY(!rows.hasRoundEndImage(1));
    QCOMPARE(f_->cell(1, 4), std::string("5/3 9:07"));

    // Trimming to 2 drops the bottom row, the live 旧.
    QVERIFY(runOnWorker([&] { view().trimArticles(2); }));
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(f_->cell(1, 2), std::string("论坛  乙  附"));  // the oldest, at the bottom, went
    QVERIFY(runOnWorker([&] { view().clearArticles(); }));
    QCOMPARE(rows.rowCount(), 0);
    // With no rows, the call still returns.
    QVERIFY(runOnWorker([&] { view().markTopRowAtRoundEnd(); }));  // no row: nothing to mark
  }

  // Only the two stored articles count for the day; the live row does not. An article shown after
  // the clock passes midnight counts for the new day only.
  void storedRowsAreCountedForTheirDayOnly() {
    QCOMPARE(f_->tally.lastRoundTime(), std::string());
    view().showNewArticle(titled("a"));
    view().showNewArticle(titled("b"));
    view().showLiveArticle(titled("a live fetch's row"));
    QCOMPARE(f_->tally.storedOn(clock_.now()), std::int64_t{2});
    const zorvqi::LocalTime yesterday = clock_.now();
    zorvqi::LocalTime nextDay = yesterday;
    nextDay.day += 1;
    nextDay.hour = 0;
    nextDay.minute = 0;
    QCOMPARE(f_->tally.storedOn(nextDay), std::int64_t{0});  // midnight passed: none yet today
    clock_.set(nextDay);
    view().showNewArticle(titled("c"));
    QCOMPARE(f_->tally.storedOn(nextDay), std::int64_t{1});
    QCOMPARE(f_->tally.storedOn(yesterday), std::int64_t{0});
    // clock_ belongs to the test object and is shared by every slot, so the day is put back for
    // the slots that follow.
    clock_.set(yesterday);
  }

  void theListTrimsThreeHundredRowsToTwoHundredEighty() {
    // 280 rows of 留 followed by 20 of 去; trimming to 280 drops the bottom 20, so row 279 is a 留.
    for (int i = 0; i < 300; ++i) f_->articles().append(rowTitled(i < 280 ? "留" : "去"));
    QVERIFY(runOnWorker([&] { view().trimArticles(280); }));
    QCOMPARE(f_->articles().rowCount(), 280);
    QCOMPARE(f_->cell(279, 2), std::string("留"));
  }

  // The flag is cancelled before the worker starts. Every call made under it is dropped: status,
  // rows and the popup hook all stay as they were.
  void aCancelledWorkerChangesNothing() {
    f_->window.状态框->setPlainText(QStringLiteral("前"));
    int popupRows = 0;
    view().setReminderHooks(
        {.addPopupRow = [&](const std::string&, const std::string&, bool) { ++popupRows; }});
    zorvqi::CancelFlag flag;
    flag.cancel();
    QVERIFY(runOnWorker([&] {
      zorvqi::ScopedThreadCancelFlag scope(&flag);
      view().appendStatus("x");
      view().setStatus("y");
      view().showNewArticle(titled("甲"));
      view().addPopupRow("t", "u", false);
    }));
    QCOMPARE(f_->status(), QStringLiteral("前"));
    QCOMPARE(f_->articles().rowCount(), 0);
    QCOMPARE(popupRows, 0);
  }

  // Without hooks, the reminder calls do nothing. With hooks, each call runs its hook on the UI
  // thread in call order, and a key row appends "|key".
  void reminderCallsReachTheirHooksOnTheUiThread() {
    QStringList calls;
    const auto record = [&](const QString& name) {
      calls.append(name + (zorvqi::ui::onUiThread() ? "@ui" : "@worker"));
    };
    QVERIFY(runOnWorker([&] {  // without hooks nothing happens
      view().ensurePopupWindow();
      view().showNewArticleTray();
    }));
    view().setReminderHooks({
        .ensurePopupWindow = [&] { record("popup-window"); },
        .addPopupRow = [&](const std::string& t, const std::string& a,
                           bool key) { record(QString::fromStdString(t + "|" + a + (key ? "|key" : ""))); },
        .startPopupAutoClear = [&] { record("auto-clear"); },
        .showNewArticleTray = [&] { record("tray"); },
        .playReminderSound = [&] { record("sound"); },
    });
    QVERIFY(runOnWorker([&] {
      view().ensurePopupWindow();
      view().addPopupRow("t", "http://x/1", true);
      view().startPopupAutoClear();
      view().showNewArticleTray();
      view().playReminderSound();
    }));
    QCOMPARE(calls,
             (QStringList{"popup-window@ui", "t|http://x/1|key@ui", "auto-clear@ui", "tray@ui", "sound@ui"}));
  }
};

// Rounds on the demo site's forum: three articles on its list page.
class WindowMonitorRoundTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  zorvqi::FixedClock clock_{zorvqi::LocalTime{2020, 5, 3, 9, 7, 5}};
  std::unique_ptr<zorvqi::demo::DemoSite> site_;
  std::unique_ptr<MainWindowFixture> f_;
  QTreeWidgetItem* planNode_ = nullptr;
  int trayCalls_ = 0;

  bool statusHas(const QString& text) const { return f_->status().contains(text); }
  bool waitForStatus(const QString& text) {
    return zorvqi::threadPump().waitUntil([&] { return statusHas(text); },
                                          zorvqi::SteadyClock::now() + 30s) == zorvqi::WaitResult::Satisfied;
  }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void init() {
    zorvqi::setCurrentClock(&clock_);
    // The demo site's forum serves three articles on its list page; start() must succeed before
    // its base URL is read.
    site_ = std::make_unique<zorvqi::demo::DemoSite>(zorvqi::demo::DemoSiteOptions{0, 3, 0s, 100ms});
    QVERIFY(site_->start());
    const std::string base = site_->baseUrl();
    // Plan 1 fetches the forum list with three capture groups. The title is group 2, the URL is
    // group 3, and the extra info is '编号[3]', so title cells end in 编号 and the article number.
    f_ = std::make_unique<MainWindowFixture>(
        "INSERT INTO rule (id, class, code, name, url, ua, buquan, regular, before, after, tindex, uindex, "
        "oindex, "
        "isdo, type) VALUES (1, 1, '1', '论坛', '" +
        base + "/forum/list.php', 'User-Agent: t', '" + base +
        "[1]', '<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>', '<ul id=\"list\">', '</ul>', 2, 3, "
        "'编号[3]', 1, 8);");
    const zorvqi::SettingsFile settings(f_->file("zorvqi.ini"));
    // The category 类别 is written to the ini before loadPlans reads it.
    QVERIFY(settings.write(zorvqi::kConfigSection, utf8ToGbk("类别"), utf8ToGbk("<演示>")));
    zorvqi::PlanLoad load = zorvqi::loadPlans(f_->database, settings, f_->dialogs);
    QVERIFY(load.status == zorvqi::PlanLoadStatus::Loaded);
    // The loaded plan table is published to the state, and the tree is shown; the plan's node is
    // checked, so the run buttons pick it.
    f_->state.plans.replace(load.table);
    zorvqi::ui::showPlanTree(*f_->window.栏目框, load.tree);
    planNode_ = f_->window.栏目框->topLevelItem(0)->child(0);
    QCOMPARE(planNode_->checkState(0), Qt::Checked);
    // The plan has never run; its first round is reminded like any other here.
    zorvqi::ReminderSettings remindFirstRun = *f_->state.reminderSettings.current();
    remindFirstRun.remindFirstRun = true;
    f_->state.reminderSettings.publish(remindFirstRun);
    trayCalls_ = 0;
    f_->controllers->view().setReminderHooks({.showNewArticleTray = [this] { ++trayCalls_; }});
  }
  // The fixture goes first, while the demo site it fetches from still runs.
  void cleanup() {
    f_.reset();
    site_.reset();
    zorvqi::setCurrentClock(nullptr);
  }

  void fetchAllPutsNewRowsOnTopWhileTheWindowKeepsWorking() {
    // One row is put straight into the model; it is not stored, so it ends up below the round's
    // rows and is gone after a reload.
    f_->articles().append(rowTitled("旧行"));
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    // Ticks every 5 ms; more than 3 ticks shows the UI thread ran events while the round ran.
    ticker.start(5);
    QTest::mouseClick(f_->window.一键提取, Qt::LeftButton);
    QVERIFY(waitForStatus(QStringLiteral("发现有新文章！")));  // the round-end reminder's last line
    ticker.stop();
    QVERIFY(statusHas(QStringLiteral("本轮执行完毕！有新文章：真")));
    QVERIFY2(ticks > 3, "the UI thread ran no events during the round");

    QVERIFY(statusHas(QStringLiteral("开始提取 方案1 的新文章 ---- 5/3 9:07")));
    QVERIFY(statusHas(QStringLiteral("、匹配文章 取到 3 篇文章")));
    QVERIFY(statusHas(QStringLiteral("任务1执行结束（1），新文章数：3----5/3 9:07")));
    QCOMPARE(f_->articles().rowCount(), 4);
    const long long newest = site_->newestId();
    QVERIFY(QString::fromStdString(f_->cell(0, 2)).startsWith(QStringLiteral("论坛  ")));
    // The newest article is on top, and two rows down is the article numbered two less.
    QVERIFY(QString::fromStdString(f_->cell(0, 2)).endsWith(QStringLiteral("编号%1").arg(newest)));
    QVERIFY(QString::fromStdString(f_->cell(2, 2)).endsWith(QStringLiteral("编号%1").arg(newest - 2)));
    QCOMPARE(f_->cell(0, 4), std::string(" 9:07"));
    QVERIFY(f_->articles().hasRoundEndImage(0));
    QCOMPARE(f_->cell(3, 2), std::string("旧行"));
    // The round ended with one tray reminder, and the 运行 caption is unchanged by 一键提取.
    QCOMPARE(trayCalls_, 1);
    QCOMPARE(f_->window.运行->text(), QStringLiteral("监控勾选"));

    // The news page's account of this run.
    QCOMPARE(f_->tally.storedOn(clock_.now()), std::int64_t{3});
    QCOMPARE(f_->tally.lastRoundTime(), zorvqi::timeText(clock_.now(), zorvqi::TimeForm::Long));

    // The stored rows are what a page load shows afterwards.
    f_->window.全部文章按钮->click();
    QCOMPARE(f_->articles().rowCount(), 3);
  }

  void runButtonStartsAndStopsTheMonitorByItsCaption() {
    f_->window.频率框->setText(QStringLiteral("600"));
    // A click on 运行 starts the monitor and changes its caption to 停止监控; a second click stops it
    // and restores 监控勾选.
    QTest::mouseClick(f_->window.运行, Qt::LeftButton);
    QCOMPARE(f_->window.运行->text(), QStringLiteral("停止监控"));
    QVERIFY(f_->controllers->monitor().running());
    QVERIFY(waitForStatus(QStringLiteral("本轮执行完毕！有新文章：真")));
    QTest::mouseClick(f_->window.运行, Qt::LeftButton);
    QCOMPARE(f_->window.运行->text(), QStringLiteral("监控勾选"));
    QVERIFY(!f_->controllers->monitor().running());
  }

  void destroyingTheWindowMidRoundDoesNotHang() {
    QTest::mouseClick(f_->window.一键提取, Qt::LeftButton);
    QVERIFY(waitForStatus(QStringLiteral("开始提取 方案1")));
    // The reset must return even while the round is running.
    f_.reset();  // the round's thread may be blocked in a call to this thread
  }

  void runWithNoPlanCheckedRefusesAndTheNextClickOnlyResets() {
    // With the only plan unchecked, 运行 shows the refusal dialog; the caption still reads 停止监控
    // afterwards.
    planNode_->setCheckState(0, Qt::Unchecked);
    QTest::mouseClick(f_->window.运行, Qt::LeftButton);
    QVERIFY(zorvqi::threadPump().waitUntil([&] { return !f_->dialogs.shown().empty(); },
                                           zorvqi::SteadyClock::now() + 10s) ==
            zorvqi::WaitResult::Satisfied);
    QCOMPARE(f_->dialogs.shown()[0].text, utf8ToGbk("请至少勾选一个要监控的网站方案"));
    QCOMPARE(f_->window.运行->text(), QStringLiteral("停止监控"));
    // The next click only restores the caption: no second dialog, and no rows fetched.
    QTest::mouseClick(f_->window.运行, Qt::LeftButton);
    QCOMPARE(f_->window.运行->text(), QStringLiteral("监控勾选"));
    QCOMPARE(f_->dialogs.shown().size(), std::size_t{1});
    QCOMPARE(f_->articles().rowCount(), 0);
  }
};

// Both test objects run under one QApplication, and their exit statuses are OR-ed, so any failure
// gives a nonzero result.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int status = 0;
  {
    // Each test object lives in its own block, so the first one, with its pump and clock, is
    // destroyed before the second is built.
    WindowMonitorViewTest viewTest;
    status |= QTest::qExec(&viewTest, argc, argv);
  }
  {
    WindowMonitorRoundTest roundTest;
    status |= QTest::qExec(&roundTest, argc, argv);
  }
  return status;
}

#include "window_monitor_view_test.moc"
