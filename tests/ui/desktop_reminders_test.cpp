// The round-end reminders of the desktop program, put together as the program does it: a
// round on the demo forum fills the popup list, switches the tray and plays the sound the
// monitor prepared; a tray click resets the tray; the exit closes the popup.
#include <QtTest>

#include "app/round_reminders.h"
#include "demo_site.h"
#include "desktop_fixture.h"
#include "monitor/reminder_sound.h"
#include "ui/main/window_controllers.h"
#include "ui/qtsupport/ui_thread.h"

using namespace std::chrono_literals;
using namespace zorvqi::testing;
using zorvqi::app::StartResult;

namespace {

// Popup and sound on for every stored article, rows cleared by the auto-clear.
// The forum plan has never run: its first round reminds only with 首次运行提醒=1.
constexpr const char* kPopupAndSound =
    "提醒方式=1001010\n条件通知电脑=假\n不关弹窗=0\n关键词1=<路由器>\n首次运行提醒=1\n";
constexpr const char* kPopupAndSoundQuietFirstRun = "提醒方式=1001010\n条件通知电脑=假\n不关弹窗=0\n";

std::string forumPlan(const std::string& base) {
  return "INSERT INTO rule (id, class, code, name, url, ua, buquan, regular, before, after, tindex, uindex, "
         "oindex, isdo, type) VALUES (1, 1, '1', '论坛', '" +
         base + "/forum/list.php', 'User-Agent: t', '" + base +
         "[1]', '<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>', '<ul id=\"list\">', '</ul>', 2, "
         "3, "
         "'', 1, 8);";
}

// The desktop program on the demo forum with its popup, controllers and reminder hooks.
class ReminderProgram {
 public:
  explicit ReminderProgram(zorvqi::demo::DemoSite& site, const std::string& reminderSettings = kPopupAndSound,
                           zorvqi::ui::PopupTiming timing = {}) {
    dir.addBrowserLibrary();
    dir.addDatabase(forumPlan(site.baseUrl()));
    dir.writeSettings("[配置]\n类别=<演示>\n" + reminderSettings);
    test = std::make_unique<TestProgram>(dir);
    zorvqi::app::DesktopProgram& program = *test->program;
    popup = std::make_unique<zorvqi::ui::PopupReminder>(
        zorvqi::app::popupActionsOf(program), program.window(), test->state.reminderSettings, timing);
    zorvqi::app::attachPopup(program, *popup);
    started = program.start() == StartResult::Started;
    controllers = std::make_unique<zorvqi::ui::WindowControllers>(
        program.window(),
        zorvqi::ui::WindowServices{test->state, program.browser(), test->dialogs, program.planSelection(),
                                   [] { return std::string("http://127.0.0.1:1"); }, nullptr});
    zorvqi::app::connectRoundReminders(program, controllers->view(), *popup);
  }
  ~ReminderProgram() {
    controllers.reset();
    popup.reset();
    test.reset();
  }

  // The round-end reminder's last line, and the pending reminder it sets after that line: the
  // tray and the sound come before them.
  bool waitForRoundEnd() {
    return zorvqi::threadPump().waitUntil(
               [this] {
                 return test->status().find("发现有新文章！") != std::string::npos &&
                        test->state.reminderPending.isSet();
               },
               zorvqi::SteadyClock::now() + 30s) == zorvqi::WaitResult::Satisfied;
  }
  int popupRows() { return popup->window() ? popup->window()->rowCount() : -1; }
  // Each popup row's title, with "*" in front of a marked one.
  QStringList popupTitles() {
    QStringList titles;
    for (int i = 0; i < popupRows(); ++i) {
      const QTreeWidgetItem* row = popup->window()->弹窗列表框->topLevelItem(i);
      titles.append((row->icon(0).isNull() ? QString() : QStringLiteral("*")) + row->text(0));
    }
    return titles;
  }

  ProgramDirectory dir;
  std::unique_ptr<TestProgram> test;
  std::unique_ptr<zorvqi::ui::PopupReminder> popup;
  std::unique_ptr<zorvqi::ui::WindowControllers> controllers;
  bool started = false;
};

}  // namespace

class DesktopRemindersTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<zorvqi::demo::DemoSite> site_;

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void init() {
    site_ = std::make_unique<zorvqi::demo::DemoSite>(zorvqi::demo::DemoSiteOptions{0, 3, 0s, 100ms});
    QVERIFY(site_->start());
  }
  void cleanup() { site_.reset(); }

  void thePopupExistsFromStartUp() {
    ReminderProgram p(*site_);
    QVERIFY(p.started);
    QVERIFY(p.popup->window() != nullptr);
    QVERIFY(p.popup->window()->isVisible());
    QCOMPARE(p.popupRows(), 0);
  }

  // Only 一键提取 was used: the monitor never prepared the sound, so what is played is empty.
  void aFetchAllRoundFillsThePopupAndSwitchesTheTrayWithoutSound() {
    ReminderProgram p(*site_);
    QTest::mouseClick(p.test->program->window().一键提取, Qt::LeftButton);
    QVERIFY(p.waitForRoundEnd());
    // Stored from the page's last match up, each inserted on top: the page's order, the
    // key article (a key keyword in its title) marked.
    QCOMPARE(p.popupTitles(),
             (QStringList{"第1003帖 周末骑行路线推荐（附地图）", "第1002帖 分享一款好用的笔记软件",
                          "*第1001帖 求助：路由器频繁掉线怎么办"}));
    QCOMPARE(p.test->tray.shown.back().image, zorvqi::ui::TrayImage::NewArticles);
    QVERIFY(p.test->state.reminderPending.isSet());
    QCOMPARE(p.test->sound.played, std::vector<std::string>{""});

    p.test->tray.click(zorvqi::ui::TrayClick::Left);
    QCOMPARE(p.test->tray.shown.back().image, zorvqi::ui::TrayImage::Normal);
    QVERIFY(!p.test->state.reminderPending.isSet());
  }

  // A new plan's first run lists what the page holds without reminding it: no popup row, no
  // tray image, no sound, no pending reminder; the second run reminds what is new since.
  void aNewPlansFirstRunIsListedQuietlyAndTheNextRunReminds() {
    ReminderProgram p(*site_, kPopupAndSoundQuietFirstRun);
    QTest::mouseClick(p.test->program->window().一键提取, Qt::LeftButton);
    QVERIFY(zorvqi::threadPump().waitUntil(
                [&p] { return p.test->status().find("本轮执行完毕！") != std::string::npos; },
                zorvqi::SteadyClock::now() + 30s) == zorvqi::WaitResult::Satisfied);
    const std::string status = p.test->status();
    QVERIFY2(status.find("方案1（论坛）首次运行：已记录3篇现有文章") != std::string::npos, status.c_str());
    QVERIFY(status.find("有新文章：真") != std::string::npos);
    QVERIFY(status.find("发现有新文章！") == std::string::npos);
    QCOMPARE(p.popupRows(), 0);
    QCOMPARE(p.controllers->articles().rowCount(), 3);
    QVERIFY(p.test->tray.shown.empty() ||
            p.test->tray.shown.back().image != zorvqi::ui::TrayImage::NewArticles);
    QVERIFY(p.test->sound.played.empty());
    QVERIFY(!p.test->state.reminderPending.isSet());

    site_->publish(1);
    QTest::mouseClick(p.test->program->window().一键提取, Qt::LeftButton);
    QVERIFY(p.waitForRoundEnd());
    QCOMPARE(p.popupRows(), 1);
  }

  // With 不关弹窗=1 no auto-clear runs, however short its tick; the framed window's close
  // request empties the list and resets the tray, and the window stays.
  void keptRowsGatherOverRoundsUntilTheFramedWindowIsAskedToClose() {
    std::string keep = kPopupAndSound;
    keep.replace(keep.find("不关弹窗=0"), std::string_view("不关弹窗=0").size(), "不关弹窗=1");
    ReminderProgram p(*site_, keep, zorvqi::ui::PopupTiming{10ms, {}});
    QTest::mouseClick(p.test->program->window().一键提取, Qt::LeftButton);
    QVERIFY(p.waitForRoundEnd());
    p.test->program->window().setStatus("");
    p.test->state.reminderPending.clear();
    site_->publish(2);
    QTest::mouseClick(p.test->program->window().一键提取, Qt::LeftButton);
    QVERIFY(p.waitForRoundEnd());
    QTest::qWait(200);  // twenty ticks
    QCOMPARE(p.popupRows(), 5);
    zorvqi::ui::PopupWindow& window = *p.popup->window();
    window.显示边框->trigger();
    QVERIFY(!window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!window.close());
    QCOMPARE(p.popupRows(), 0);
    QCOMPARE(p.test->tray.shown.back().image, zorvqi::ui::TrayImage::Normal);
    QVERIFY(!p.test->state.reminderPending.isSet());
    QVERIFY(window.isVisible());
  }

  void aRoundOfTheStartedMonitorPlaysThePreparedSound() {
    ReminderProgram p(*site_);
    QTest::mouseClick(p.test->program->window().运行, Qt::LeftButton);
    QVERIFY(p.waitForRoundEnd());
    QTest::mouseClick(p.test->program->window().运行, Qt::LeftButton);
    QCOMPARE(p.test->sound.played.size(), std::size_t{1});
    QCOMPARE(p.test->sound.played[0], std::string(zorvqi::builtinReminderSound()));
    QCOMPARE(p.popupRows(), 3);
  }

  void theExitClosesThePopup() {
    ReminderProgram p(*site_);
    QPointer<zorvqi::ui::PopupWindow> window(p.popup->window());
    p.test->program->exitProgram();
    QVERIFY(window.isNull());
    QCOMPARE(p.test->processEnds, 1);
  }
};

QTEST_MAIN(DesktopRemindersTest)
#include "desktop_reminders_test.moc"
