// 栏目菜单 of the main window's plan tree, and a plan made by hand as a new user makes it:
// written and tested in the editor against the demo forum, saved, the plans reloaded, checked,
// and its articles arriving in the next round.
#include <QDesktopServices>
#include <QtTest>

#include "demo_site.h"
#include "main_window_fixture.h"
#include "monitor/monitor.h"
#include "store/category_list.h"
#include "store/load_plans.h"
#include "store/plan_health_store.h"
#include "store/plan_options.h"
#include "store/settings_file.h"
#include "ui/main/plan_tree_view.h"
#include "ui/plans/options_window_opener.h"
#include "ui/plans/plan_tree_menu.h"
#include "ui/qtsupport/ui_thread.h"

using namespace std::chrono_literals;
using zorvqi::utf8ToGbk;
using zorvqi::testing::MainWindowFixture;

namespace {

// Stands in for the desktop's URL handler: once it is registered for a scheme with
// QDesktopServices::setUrlHandler, each address that the menu passes to QDesktopServices::openUrl
// arrives in open() instead of a browser.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Holds the addresses in the order they arrive. The test compares the whole list, so an address
  // the menu refuses must leave no entry here.
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.push_back(url); }
};

std::string planRow(int id, int category, const std::string& name, const std::string& url, int isdo) {
  return "INSERT INTO rule (id, class, code, name, url, regular, tindex, uindex, isdo, type) VALUES (" +
         std::to_string(id) + ", " + std::to_string(category) + ", '1', '" + name + "', '" + url +
         "', '(.*?)', 1, 0, " + std::to_string(isdo) + ", 5);";
}

}  // namespace

class PlanTreeMenuTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<MainWindowFixture> f_;
  std::unique_ptr<zorvqi::ui::OptionsWindowOpener> opener_;
  std::unique_ptr<zorvqi::ui::PlanTreeMenu> menu_;
  // Read by both the opener and the menu as the running flag; the menu's check also asks the real
  // monitor.
  bool running_ = false;
  std::vector<std::string> shownInBox_;
  // Counts calls of the menu's last callback. Login raises it, and so does every reload of the
  // plans.
  int jarChanges_ = 0;

  // Each test starts here, because the menu and the opener need the fixture's window, database and
  // pages.
  void open(const std::string& sql) {
    f_ = std::make_unique<MainWindowFixture>(sql);
    const zorvqi::SettingsFile settings(f_->file("zorvqi.ini"));
    // Stores the categories 论坛 then 新闻 in GBK. Top-level node 0 is category 1, and node 1 is
    // category 2.
    QVERIFY(settings.write(zorvqi::kConfigSection, utf8ToGbk("类别"), utf8ToGbk("<论坛><新闻>")));
    opener_ = std::make_unique<zorvqi::ui::OptionsWindowOpener>(
        f_->window, zorvqi::ui::OptionsWindowServices{f_->database,
                                                      f_->dialogs,
                                                      f_->window,
                                                      [settings] { return zorvqi::categoryList(settings); },
                                                      [this] { return running_; },
                                                      nullptr,
                                                      {}});
    // The menu holds a reference to the fixture's tree widget. Its running check combines running_
    // with the monitor's own state, while the opener sees running_ only.
    menu_ = std::make_unique<zorvqi::ui::PlanTreeMenu>(
        *f_->window.栏目框, zorvqi::ui::PlanTreeMenuServices{
                                f_->state, settings, f_->dialogs, f_->pages(), f_->window,
                                [this] { return running_ || f_->controllers->monitor().running(); },
                                [this] { opener_->openOptionsWindow(zorvqi::ui::kPlanMode); },
                                [this](const std::string& address) { shownInBox_.push_back(address); },
                                [this] { ++jarChanges_; }});
    menu_->reloadPlans();
    // The reload just above already counted once, so the count is zeroed and tests see only the
    // changes they cause themselves.
    jarChanges_ = 0;
  }
  QTreeWidget& tree() { return *f_->window.栏目框; }
  // Clearing the selection first means prepare() and the actions see only the node given here.
  void select(QTreeWidgetItem* node) {
    tree().clearSelection();
    tree().setCurrentItem(node);
  }
  std::string lastMessage() const {
    const auto shown = f_->dialogs.shown();
    return shown.empty() ? "<none>" : zorvqi::gbkToUtf8(shown.back().text);
  }

 private slots:
  // Code that waits on the UI thread runs through pump_. The pointer is cleared at the end so
  // nothing refers to the member after the test object is gone.
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  // Destruction runs in the reverse order of construction: the menu and the opener refer to the
  // fixture's window and database, so they must go before it.
  void cleanup() {
    menu_.reset();
    opener_.reset();
    f_.reset();
    running_ = false;
    shownInBox_.clear();
    jarChanges_ = 0;
  }

  // With no current node, only 新建一个监控方案 is offered. A category node shows 查看入库文章 and 管理方案 but
  // disables both browser items; a plan node enables them, with 在浏览器中登录 directly after 在浏览器中打开.
  void theMenuFollowsTheSelectedNode() {
    open(planRow(1, 1, "甲", "http://x/1", 0));
    tree().clearSelection();
    tree().setCurrentItem(nullptr);
    menu_->prepare();
    QVERIFY(!menu_->在浏览器中打开->isEnabled());
    QVERIFY(!menu_->查看入库文章->isVisible());
    QVERIFY(!menu_->管理方案->isVisible());
    QVERIFY(menu_->新建一个监控方案->isVisible());
    select(tree().topLevelItem(0));
    menu_->prepare();
    QVERIFY(menu_->查看入库文章->isVisible());
    QVERIFY(menu_->管理方案->isVisible());
    QVERIFY(!menu_->在浏览器中打开->isEnabled());
    QVERIFY(!menu_->在浏览器中登录->isEnabled());
    select(tree().topLevelItem(0)->child(0));
    menu_->prepare();
    QVERIFY(menu_->在浏览器中打开->isEnabled());
    QVERIFY(menu_->在浏览器中登录->isEnabled());
    QCOMPARE(menu_->栏目菜单->actions().indexOf(menu_->在浏览器中登录),
             menu_->栏目菜单->actions().indexOf(menu_->在浏览器中打开) + 1);

    // A real right click at the plan row's centre must pop up the menu. It is hidden afterwards so
    // the popup does not outlive the test.
    QTest::mouseClick(tree().viewport(), Qt::RightButton, {},
                      tree().visualItemRect(tree().topLevelItem(0)->child(0)).center());
    QVERIFY(menu_->栏目菜单->isVisible());
    menu_->栏目菜单->hide();
  }

  // A category node leaves the article filter empty. Plan 4's node sets filter planid="4", and its
  // one info row is listed.
  void storedArticlesOfAPlanNodeAndNothingForACategory() {
    open(planRow(4, 1, "甲", "http://x/1", 0) +
         "INSERT INTO info(planname, planid, title) VALUES ('甲', 4, 't');");
    select(tree().topLevelItem(0));
    menu_->查看入库文章->trigger();
    QVERIFY(f_->pages().articleFilter().empty());
    select(tree().topLevelItem(0)->child(0));
    menu_->查看入库文章->trigger();
    QCOMPARE(f_->pages().articleFilter(), std::string("planid=\"4\""));
    QCOMPARE(f_->articles().rowCount(), 1);
  }

  // Only the http address reaches the handler. The javascript address is refused with a status
  // line, and a category node opens nothing. Both schemes go to the catcher, so a refused address
  // that was forwarded anyway would show up in opened.
  void theListPageOpensOutsideOnlyWhenItIsAWebAddress() {
    open(planRow(1, 1, "甲", "http://x/list", 0) + planRow(2, 1, "乙", "javascript:alert(1)", 0));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("javascript"), &catcher, "open");
    select(tree().topLevelItem(0)->child(0));
    menu_->在浏览器中打开->trigger();
    select(tree().topLevelItem(0)->child(1));
    menu_->在浏览器中打开->trigger();
    select(tree().topLevelItem(0));
    menu_->在浏览器中打开->trigger();
    // Both handlers are removed before comparing, because the catcher is a local that dies when a
    // failed comparison returns.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("javascript"));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("http://x/list"))});
    QVERIFY(f_->status().contains(QStringLiteral("只能打开 http/https 地址：javascript:alert(1)")));
  }

  // The option is stored and reaches the plan table the monitor runs on, a copy of the one
  // record; the page opens in the browser box, where the user logs in.
  void loggingInSwitchesThePlansJarOnAndOpensItsPageInTheBox() {
    open(planRow(1, 1, "甲", "http://x/1", 0) + planRow(2, 1, "乙", "http://x/2", 0));
    // The old records are kept so the test can show that the change puts a new record into the
    // current table, and never edits the one a run may hold.
    const std::shared_ptr<zorvqi::Plan> before = f_->state.plans.current()->record(1);
    const std::shared_ptr<zorvqi::Plan> other = f_->state.plans.current()->record(2);
    select(tree().topLevelItem(0));
    menu_->在浏览器中登录->trigger();  // a category: nothing
    QVERIFY(shownInBox_.empty());
    select(tree().topLevelItem(0)->child(0));
    menu_->在浏览器中登录->trigger();
    QCOMPARE(shownInBox_, std::vector<std::string>{"http://x/1"});
    QVERIFY(zorvqi::readAllPlanOptions(f_->database)[1].cookieJar);
    QVERIFY(!zorvqi::readAllPlanOptions(f_->database)[2].cookieJar);
    const zorvqi::PlanTablePtr plans = f_->state.plans.current();
    QVERIFY(plans->record(1)->options.cookieJar);
    QCOMPARE(plans->record(1)->name, before->name);
    QVERIFY(!before->options.cookieJar);  // a run under way keeps its record as it was
    // The pointer for plan 2 is unchanged, so only the changed plan's record is replaced.
    QCOMPARE(plans->record(2), other);
    QCOMPARE(jarChanges_, 1);
    // Loaded anew, the plan keeps the jar.
    menu_->刷新方案列表->trigger();
    QVERIFY(f_->state.plans.current()->record(1)->options.cookieJar);
    QCOMPARE(jarChanges_, 2);
  }

  // Holding plan 1's run lock acts as a run under way. The option is written and the box opens at
  // once, but the table record changes only after the lock is released. trigger() returns without
  // waiting, and the 700 ms wait shows that no change has slipped through.
  void aRunOfThePlanUnderWayIsWaitedForWithoutBlocking() {
    open(planRow(1, 1, "甲", "http://x/1", 0));
    std::unique_lock run(f_->state.plans.runLocks().lockFor(1));
    select(tree().topLevelItem(0)->child(0));
    menu_->在浏览器中登录->trigger();
    QCOMPARE(shownInBox_.size(), std::size_t{1});
    QVERIFY(zorvqi::readAllPlanOptions(f_->database)[1].cookieJar);
    QTest::qWait(700);
    QVERIFY(!f_->state.plans.current()->record(1)->options.cookieJar);
    QCOMPARE(jarChanges_, 0);
    run.unlock();
    // QTRY_VERIFY keeps processing events, so the deferred update gets to run after the unlock.
    QTRY_VERIFY(f_->state.plans.current()->record(1)->options.cookieJar);
    QCOMPARE(jarChanges_, 1);
  }

  // While running_ is true, the reload is refused with a message box and plan 2 stays absent. Once
  // it is false, the plan appears as "name [id]" and is checked, because its isdo is 1.
  void reloadingIsRefusedWhileTheMonitorRunsAndPicksUpNewPlansOtherwise() {
    open(planRow(1, 1, "甲", "http://x/1", 0));
    QVERIFY(f_->database.runStatement(utf8ToGbk(planRow(2, 2, "新乙", "http://x/2", 1))));
    running_ = true;
    menu_->刷新方案列表->trigger();
    QCOMPARE(lastMessage(), std::string("请先停止进行中的任务！"));
    QCOMPARE(tree().topLevelItem(1)->childCount(), 0);
    running_ = false;
    menu_->刷新方案列表->trigger();
    QCOMPARE(tree().topLevelItem(1)->childCount(), 1);
    QCOMPARE(tree().topLevelItem(1)->child(0)->text(0), QStringLiteral("新乙 [2]"));
    QCOMPARE(tree().topLevelItem(1)->child(0)->checkState(0), Qt::Checked);
    QCOMPARE(f_->state.plans.current()->record(2)->url, std::string("http://x/2"));
  }

  void aReloadedTreeMarksThePlansWhoseFailureWasTold() {
    open(planRow(1, 1, "甲", "http://x/1", 0));
    QVERIFY(f_->database.runStatement(utf8ToGbk(planRow(2, 2, "乙", "http://x/2", 1))));
    QVERIFY(zorvqi::ensurePlanHealthTable(f_->database));
    // A health row for plan 2 whose message is "HTTP 404". After the reload that text becomes the
    // node's tooltip, while plan 1, which has no row, gets an empty one.
    QVERIFY(zorvqi::writePlanHealth(f_->database,
                                    {2, "http-404", "HTTP 404", "2024-3-5 10:7:0", 3, "", 0, true}));
    menu_->刷新方案列表->trigger();
    QCOMPARE(tree().topLevelItem(1)->child(0)->toolTip(0), QStringLiteral("HTTP 404"));
    QCOMPARE(tree().topLevelItem(0)->child(0)->toolTip(0), QString());
  }

  void bothOpeningItemsShowThePlanWindowModally() {
    open(planRow(1, 1, "甲", "http://x/1", 0));
    for (QAction* item : {menu_->新建一个监控方案, menu_->管理方案}) {
      QString title;
      bool modal = false;
      // trigger() blocks in the modal window's loop until the window closes, so the checks are
      // queued beforehand and run inside that loop. Afterwards openWindow() returns null, as the
      // final check shows.
      QTimer::singleShot(0, [&] {
        zorvqi::ui::OptionsWindow* window = opener_->openWindow();
        QVERIFY(window);
        title = window->windowTitle();
        modal = window->isModal();
        window->close();
      });
      item->trigger();
      QCOMPARE(title, QStringLiteral("方案操作"));
      QVERIFY(modal);
      QVERIFY(!opener_->openWindow());
    }
  }

  // A category save writes the settings file only: the editor of every window opened later
  // lists the categories of the start, as the tree does, until the next start.
  void savedCategoriesChangeNeitherTheEditorsListNorTheTreeUntilTheNextStart() {
    // The category save adds 体育, but both openings still list only the two categories of the
    // start. The tree keeps its two nodes, with the category-2 plan under 新闻.
    open(planRow(1, 2, "乙", "http://x/1", 0));
    const zorvqi::SettingsFile settings(f_->file("zorvqi.ini"));
    QVERIFY(zorvqi::saveCategories(settings, utf8ToGbk("体育\r\n论坛\r\n新闻\r\n")));
    for (int opening = 0; opening < 2; ++opening) {
      QStringList listed;
      QTimer::singleShot(0, [&] {
        zorvqi::ui::OptionsWindow* window = opener_->openWindow();
        QVERIFY(window);
        const QComboBox& categories = *window->controls().栏目下拉框;
        for (int i = 0; i < categories.count(); ++i) listed << categories.itemText(i);
        window->close();
      });
      menu_->新建一个监控方案->trigger();
      QCOMPARE(listed, (QStringList{QStringLiteral("论坛"), QStringLiteral("新闻")}));
    }
    QCOMPARE(tree().topLevelItemCount(), 2);
    QCOMPARE(tree().topLevelItem(1)->text(0), QStringLiteral("新闻"));
    QVERIFY(tree().topLevelItem(1)->child(0)->text(0).startsWith(QStringLiteral("乙")));
  }

  void aPlanMadeByHandBringsItsArticlesInTheNextRound() {
    // The rule test finds three rows on the site's list page. Publishing two more before the first
    // round brings the stored total to five.
    zorvqi::demo::DemoSite site(zorvqi::demo::DemoSiteOptions{0, 3, 0s, 100ms});
    QVERIFY(site.start());
    open(planRow(1, 2, "别的", "http://x/1", 0));
    const QString base = QString::fromStdString(site.baseUrl());
    QTimer::singleShot(0, [&] {
      // tindex 2 takes the title from the pattern's second slot. Compare-id mode with uindex 3
      // tracks the [int] slot, and the completion base+[1] turns the first slot into a full
      // address. After saving, the list holds the existing plan plus the new one.
      zorvqi::ui::OptionsWindow& window = *opener_->openWindow();
      zorvqi::ui::PlanEditorControls& c = window.controls();
      c.编辑框_网址->setText(base + QStringLiteral("/forum/list.php"));
      c.gbk->setChecked(true);
      c.编辑框_站名->setText(QStringLiteral("我的论坛"));
      c.采集前->setText(QStringLiteral("<ul id=\"list\">"));
      c.采集后->setText(QStringLiteral("</ul>"));
      c.正则框->setEditText(QStringLiteral("<li><a href=\"[var]\">[var]</a><span>[int]</span></li>"));
      c.tindex框->setText(QStringLiteral("2"));
      c.按钮_测试配置->click();
      QCOMPARE(c.测试列表框->topLevelItemCount(), 3);
      c.模式_比较id->click();
      c.uindex框->setText(QStringLiteral("3"));
      c.补全框->setText(base + QStringLiteral("[1]"));
      QVERIFY(c.按钮_保存配置->isEnabled());
      c.按钮_保存配置->click();
      QCOMPARE(window.项目列表框->topLevelItemCount(), 2);
      window.close();
    });
    menu_->新建一个监控方案->trigger();
    // No message box follows the rule test's box, so its count of three is the last one shown.
    QCOMPARE(lastMessage(), std::string("成功取到　3条文章！"));

    // The reload loads the new plan, id 2, as the first node under category 1. Checking it makes
    // the monitor run it.
    menu_->刷新方案列表->trigger();
    QTreeWidgetItem* node = tree().topLevelItem(0)->child(0);
    QCOMPARE(node->text(0), QStringLiteral("我的论坛 [2]"));
    node->setCheckState(0, Qt::Checked);
    site.publish(2);
    // The first call starts the monitor and the same call later stops it. The test waits up to 30
    // s for all five articles, then confirms them in the database, with each address completed
    // against the site's base.
    f_->controllers->monitor().toggleMonitor("600");
    QTRY_COMPARE_WITH_TIMEOUT(f_->articles().rowCount(), 5, 30000);
    f_->controllers->monitor().toggleMonitor("600");
    QCOMPARE(f_->database.queryTable("select count(*) from info where planid=2").rows.at(0).at(0),
             std::string("5"));
    QVERIFY(f_->cell(0, 3).starts_with(site.baseUrl() + "/thread.php?tid="));
  }
};

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because both Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(PlanTreeMenuTest)
#include "plan_tree_menu_test.moc"
