// The desktop program's exit sequence, its tray clicks, activation, minimising and the items
// of 托盘菜单, on a temporary program directory with a stand-in tray.
#include <QtTest>
#include <thread>

#include "desktop_fixture.h"
#include "monitor/monitor_view.h"
#include "monitor/round_end_reminder.h"
#include "ui/qtsupport/ui_thread.h"

using namespace zorvqi::testing;
using zorvqi::app::StartResult;

namespace {

// A round's view that shows nothing: enough to let a round-end reminder mark news pending.
class QuietView : public zorvqi::MonitorView {
 public:
  void setStatus(const std::string&) override {}
  void appendRawStatus(const std::string&) override {}
  void showNewArticle(const zorvqi::NewArticle&) override {}
  void showLiveArticle(const zorvqi::NewArticle&) override {}
  void clearArticles() override {}
  void trimArticles(int) override {}
  void markTopRowAtRoundEnd() override {}
  void ensurePopupWindow() override {}
  void addPopupRow(const std::string&, const std::string&, bool) override {}
  void startPopupAutoClear() override {}
  void showNewArticleTray() override {}
  void playReminderSound() override {}
};

// Runs a round-end reminder with a view that discards everything, then has the reminder tray show
// new articles. Later tests rely on the check that reminderPending is set, because they expect a
// click or an activation to clear it.
void markNewsPending(zorvqi::app::DesktopProgram& program) {
  QuietView view;
  zorvqi::roundEndReminder(program.state(), view, {});
  program.reminderTray().showNewArticles();
  QVERIFY(program.state().reminderPending.isSet());
}

}  // namespace

class DesktopExitAndTrayTest : public QObject {
  Q_OBJECT

 private:
  // Installed as the thread pump in initTestCase and cleared in cleanupTestCase, so code that asks
  // for the thread pump finds this one for every test and none after the case ends.
  zorvqi::ui::UiEventPump pump_;

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }

  // The second row leaves the box empty: the settings file must still hold the 频率=60 it was
  // created with.
  void exitSavesTheIntervalAndEndsTheProcess_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a value") << QStringLiteral("45") << QStringLiteral("频率=45");
    // configItem never writes an empty value: the stored one stays.
    QTest::newRow("empty box") << QString() << QStringLiteral("频率=60");
  }
  void exitSavesTheIntervalAndEndsTheProcess() {
    QFETCH(QString, box);
    QFETCH(QString, stored);
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "频率=60\n");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    std::vector<std::string> steps;
    test.program->setMonitorStop(
        [&] { steps.push_back("monitor stopped, tray removed " + std::to_string(test.tray.removed)); });
    // Only the second popup hook is recorded, so the expected steps show the popup closing after
    // the monitor stopped.
    test.program->setPopupWindow([] {}, [&] { steps.push_back("popup closed"); });
    test.program->window().频率框->setText(box);
    test.program->exitProgram();
    QCOMPARE(steps, (std::vector<std::string>{"monitor stopped, tray removed 1", "popup closed"}));
    // TestProgram counts the process end instead of ending the test, so the checks after
    // exitProgram still run.
    QCOMPARE(test.processEnds, 1);
    QVERIFY2(QString::fromStdString(dir.settingsText()).contains(stored), dir.settingsText().c_str());
    QVERIFY(!test.database.isOpen());
    QVERIFY(!test.program->companion().running());
    // The stop flag stays set after exit; the TestProgram destructor clears it so later tests
    // start unstopped.
    QVERIFY(zorvqi::programStopping());
    // A second exit command (the window's close, say) finds the program already leaving.
    test.program->exitProgram();
    QCOMPARE(test.processEnds, 1);
  }

  // saveInterval writes the box's value but none of the exit steps: no process end, no tray
  // removal, the database stays open and the stop flag stays clear.
  void theSessionSaveKeepsTheProgramRunning() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "频率=60\n");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    test.program->window().频率框->setText(QStringLiteral("33"));
    test.program->saveInterval();
    QVERIFY2(QString::fromStdString(dir.settingsText()).contains(QStringLiteral("频率=33")),
             dir.settingsText().c_str());
    // A logout the user cancels finds everything as it was.
    QCOMPARE(test.processEnds, 0);
    QCOMPARE(test.tray.removed, 0);
    QVERIFY(test.database.isOpen());
    QVERIFY(!zorvqi::programStopping());
  }

  // Each row picks one way to leave: 0 clicks the close button, 1 triggers the 退出 action, 2 asks
  // the window itself to close.
  void everyExitCommandRunsTheExitSequence_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("关闭按钮") << 0;
    QTest::newRow("退出") << 1;
    QTest::newRow("close request") << 2;
  }
  void everyExitCommandRunsTheExitSequence() {
    QFETCH(int, command);
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    window.频率框->setText(QStringLiteral("77"));
    if (command == 0) QTest::mouseClick(window.关闭按钮, Qt::LeftButton);
    if (command == 1) window.退出->trigger();
    // close() must return false: the window refuses its own close, yet the exit sequence still
    // runs and the checks below see its effects.
    if (command == 2) QVERIFY(!window.close());
    QCOMPARE(test.processEnds, 1);
    QCOMPARE(test.tray.removed, 1);
    // Every path saves the box, so 77 replaces the absent interval in the settings file.
    QVERIFY(QString::fromStdString(dir.settingsText()).contains(QStringLiteral("频率=77")));
  }

  void minimisingHidesOnlyWhereATrayCanBringItBack_data() {
    QTest::addColumn<bool>("trayThere");
    QTest::newRow("tray") << true;
    QTest::newRow("no tray") << false;
  }
  void minimisingHidesOnlyWhereATrayCanBringItBack() {
    QFETCH(bool, trayThere);
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    // Set before start, so every query of canShow from start-up on gives this row's answer.
    test.tray.trayThere = trayThere;
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    QTest::mouseClick(window.最小化, Qt::LeftButton);
    // Minimising goes through the window system's events, so the macro polls while processing
    // events until the window reports it.
    QTRY_VERIFY(window.isMinimized());
    // Lets a hide queued after the minimise run before visibility is compared.
    QCoreApplication::processEvents();
    // With a tray the window is hidden; without one it stays visible while minimised, since
    // nothing could bring a hidden window back.
    QCOMPARE(window.isVisible(), !trayThere);
  }

  void theAboutPageBringsBackAWindowMinimisedIntoTheTray() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    QTest::mouseClick(window.最小化, Qt::LeftButton);
    QTRY_VERIFY(!window.isVisible());
    window.关于作者->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    // Processing the remaining events and checking again shows that no hide queued by the minimise
    // undoes the about page's restore.
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
  }

  // A left click brings a hidden window back in the normal state, top-most for a moment, and
  // turns the tray back to normal when news was pending.
  void aLeftClickBringsTheWindowBackAndResetsTheTray() {
    ProgramDirectory dir;
    // The alias 甲站 becomes the second line of every tray tip below.
    makeCompleteDirectory(dir, "别名=甲站\n");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    window.showMinimized();
    QTRY_VERIFY(!window.isVisible());
    markNewsPending(*test.program);
    QCOMPARE(test.tray.shown.back().image, zorvqi::ui::TrayImage::NewArticles);
    QCOMPARE(test.tray.shown.back().tip, QStringLiteral("监控到新文章！\n甲站"));

    bool topMostWhileWaiting = false;
    // The timer fires 200 ms in, while the click below is still running. The click waits at least
    // 790 ms with events processed, so this sample sees the flags as they are during that wait.
    QTimer::singleShot(200, &window, [&] {
      topMostWhileWaiting = window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    });
    QElapsedTimer clock;
    clock.start();
    test.tray.click(zorvqi::ui::TrayClick::Left);
    // The elapsed time proves the click blocks for its wait, which is why the 200 ms timer can
    // fire inside it.
    QVERIFY(clock.elapsed() >= 790);
    QVERIFY(topMostWhileWaiting);
    // Once the click returns, the stays-on-top flag has been taken off again.
    QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(!test.state.reminderPending.isSet());
    QCOMPARE(test.tray.shown.back().image, zorvqi::ui::TrayImage::Normal);
    // The reset tip keeps the alias line: "暂无新文章" then 甲站.
    QCOMPARE(test.tray.shown.back().tip, QStringLiteral("暂无新文章\n甲站"));
  }

  void aLeftClickWithoutNewsLeavesTheTrayAlone() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    // Counted after start, so any tray image that start-up shows is excluded and only the click's
    // effect is measured.
    const std::size_t shown = test.tray.shown.size();
    // A double click restores the window as well. With no news pending, it adds no tray image.
    test.tray.click(zorvqi::ui::TrayClick::LeftDouble);
    QVERIFY(test.program->window().isVisible());
    QCOMPARE(test.tray.shown.size(), shown);
  }

  void aRightClickPopsUpTheMenuAndNeverRestores() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    window.hide();
    markNewsPending(*test.program);
    test.tray.click(zorvqi::ui::TrayClick::Right);
    QTRY_VERIFY(window.托盘菜单->isVisible());
    // A right click only opens the menu: the hidden window stays hidden and the pending news stays
    // set.
    QVERIFY(!window.isVisible());
    QVERIFY(test.state.reminderPending.isSet());
    window.托盘菜单->hide();
    const QStringList items = [&] {
      QStringList names;
      // Separators are written as "-" so the expected list also fixes their position.
      for (QAction* action : window.托盘菜单->actions())
        names << (action->isSeparator() ? "-" : action->text());
      return names;
    }();
    QCOMPARE(items,
             (QStringList{"选项设置", "-", "记住当前 界面大小", "关于 || 作者", "网站规则共享平台", "退出"}));
    // The sharing-platform item is shown checked from start-up on.
    QVERIFY(window.网站规则共享平台->isChecked());
  }

  void activationResetsAPendingTray() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    markNewsPending(*test.program);
    // Activation alone, without any tray click, clears the pending flag and switches the tray
    // image back.
    emit test.program->window().activated();
    QVERIFY(!test.state.reminderPending.isSet());
    QCOMPARE(test.tray.shown.back().image, zorvqi::ui::TrayImage::Normal);
  }

  void rememberingTheSizeWritesWidthAndHeight() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "宽度=640\n高度=480\n");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    // The new size differs from the stored 640 by 480, so finding the new values proves they were
    // written.
    window.resize(812, 533);
    window.记住当前界面大小->trigger();
    const QString settings = QString::fromStdString(dir.settingsText());
    QVERIFY(settings.contains(QStringLiteral("宽度=812")) && settings.contains(QStringLiteral("高度=533")));
    QVERIFY(QString::fromStdString(test.status())
                .contains(QStringLiteral("\r\n界面大小 保存成功，重启可见效果 - ")));
  }

  void theSharingPlatformItemAnswersInAMessageBox() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    test.program->window().网站规则共享平台->trigger();
    QCOMPARE(test.messages().back(),
             std::make_pair(
                 std::string("信息："),
                 std::string("这里有大量的常用网站的规则，导入即可使用\r\n\r\n准备中，不久的将来上线...")));
    // Triggering the item leaves it checked.
    QVERIFY(test.program->window().网站规则共享平台->isChecked());
  }

  void theBrowserMenuAndTheAboutPageReachTheLibrary() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    const EweStandinJournal journal(dir.file("ewe.dll"));
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    // Cleared after start, so only the calls made by the three actions below are counted.
    journal.reset();
    window.复制->trigger();
    window.刷新->trigger();
    window.hide();
    window.关于作者->trigger();
    const std::vector<std::string> lines = journal.lines();
    // Exactly three entries: bringing the hidden window back for the about page adds no reload of
    // its own.
    QCOMPARE(lines.size(), std::size_t{3});
    QCOMPARE(lines[0], std::string("wkeExecCommand Copy "));
    QCOMPARE(lines[1], std::string("wkeReload"));
    QVERIFY(lines[2].starts_with(
        "wkeLoadHTML <html><head><meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge,chrome=1\">"));
    QVERIFY(lines[2].find("<div id=\"m\"><h3>汐昙监控系统</h3><p id=\"d\">") != std::string::npos);
    QVERIFY(window.isVisible());
  }

  // The news page tells the figures of the moment it is looked at: the window shown again
  // asks for it anew; another page shown in the box is left as it is.
  void theNewsPageIsAskedForAgainWhenTheWindowIsShown() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    const EweStandinJournal journal(dir.file("ewe.dll"));
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    QVERIFY(window.isVisible());
    // Run twice to show that every return of the hidden window asks for the news page again, not
    // only the first.
    for (int shown = 0; shown < 2; ++shown) {
      window.hide();
      journal.reset();
      window.toggleMainWindow();
      QCOMPARE(journal.lines(), std::vector<std::string>{"wkeReload"});
    }
    window.hide();
    // Once another page is loaded in the browser box, showing the window again must leave it
    // alone, so the journal stays empty.
    test.program->browser().loadUrl("http://127.0.0.1:9/article.html");
    journal.reset();
    window.toggleMainWindow();
    QVERIFY(window.isVisible());
    QCOMPARE(journal.lines(), std::vector<std::string>{});
  }
};

QTEST_MAIN(DesktopExitAndTrayTest)
#include "desktop_exit_and_tray_test.moc"
