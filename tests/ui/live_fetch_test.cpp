// The double-click on a plan node of 栏目框 on the main window: the live rows from a loopback
// list page, the status lines, and what a single click, a category node and a time-out do.
#include <QTest>

#include "base/event_pump.h"
#include "main_window_fixture.h"
#include "store/load_plans.h"
#include "store/settings_file.h"
#include "support/page_server.h"
#include "support/raw_http_recorder.h"
#include "ui/main/live_fetch_handler.h"
#include "ui/main/plan_tree_view.h"
#include "ui/qtsupport/ui_thread.h"

using namespace std::chrono_literals;
using zorvqi::utf8ToGbk;
using zorvqi::testing::MainWindowFixture;

namespace {

// Builds a list of count items in which item n links to /a/n, shows the text tn and has n in a
// span. For count 2 the result is `<ul id="list"><li><a
// href="/a/1">t1</a><span>1</span></li><li>…t2…2…</li></ul>`. The tests' expected title "t1  编号1"
// joins the link text with the span's number placed into the rule's 编号[3].
std::string listPage(int count) {
  std::string page = "<ul id=\"list\">";
  for (int n = 1; n <= count; ++n) {
    const std::string id = std::to_string(n);
    page += "<li><a href=\"/a/" + id + "\">t" + id + "</a><span>" + id + "</span></li>";
  }
  return page + "</ul>";
}

// Writes one rule row with id 1 and class 1 that points at url. Its before and after texts are the
// same markers listPage puts around its items. Its pattern has the same shape as each item, with
// three capture groups: address, text and digits.
std::string planRow(const std::string& url) {
  return "INSERT INTO rule (id, class, code, name, url, ua, buquan, regular, before, after, tindex, uindex, "
         "oindex, isdo, type) VALUES (1, 1, '1', '论坛', '" +
         url +
         "', 'User-Agent: t', 'http://site[1]', '<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>', "
         "'<ul id=\"list\">', '</ul>', 2, 3, '编号[3]', 0, 8);";
}

}  // namespace

// Each slot gets a fresh PageServer in init. A test opens its window through openWindow only after
// it knows which server's URL the plan should use.
class LiveFetchTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  // Fixed so that every timed status line ends in " - 2020-5-3 9:7:5" and every live row's time
  // reads "5/3 9:07".
  zorvqi::FixedClock clock_{zorvqi::LocalTime{2020, 5, 3, 9, 7, 5}};
  std::unique_ptr<zorvqi::testing::PageServer> server_;
  std::unique_ptr<MainWindowFixture> f_;

  // The settings are written before loadPlans reads the same file, so the load sees them. The plan
  // table goes into the state and the tree into 栏目框.
  void openWindow(const std::string& url) {
    f_ = std::make_unique<MainWindowFixture>(planRow(url));
    const zorvqi::SettingsFile settings(f_->file("zorvqi.ini"));
    QVERIFY(settings.write(zorvqi::kConfigSection, utf8ToGbk("类别"), utf8ToGbk("<演示>")));
    zorvqi::PlanLoad load = zorvqi::loadPlans(f_->database, settings, f_->dialogs);
    QVERIFY(load.status == zorvqi::PlanLoadStatus::Loaded);
    f_->state.plans.replace(load.table);
    zorvqi::ui::showPlanTree(*f_->window.栏目框, load.tree);
    // A row that already exists lets the tests tell a replaced list (30 live rows) from one left
    // alone (this single "old" row).
    f_->articles().append(zorvqi::ui::ArticleRow{{"9", "", "old"}});
    // Every expected status text begins with this untimed "start".
    f_->window.setStatus("start");
  }
  QTreeWidgetItem* categoryNode() { return f_->window.栏目框->topLevelItem(0); }
  // The single rule row yields one category at the top, with the plan as its only child.
  QTreeWidgetItem* planNode() { return categoryNode()->child(0); }
  QPoint centreOf(QTreeWidgetItem* node) { return f_->window.栏目框->visualItemRect(node).center(); }
  // The tree's own double-click signal (the offscreen platform's synthetic double-click does
  // not reach an item view's double-click handling).
  void doubleClick(QTreeWidgetItem* node) { emit f_->window.栏目框->itemDoubleClicked(node, 0); }
  // Gives the shape of a timed status line under the fixed clock, for example line("x") is "\r\n"
  // + GBK "x" + " - 2020-5-3 9:7:5".
  std::string line(const char* utf8) { return "\r\n" + utf8ToGbk(utf8) + " - 2020-5-3 9:7:5"; }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void init() {
    zorvqi::setCurrentClock(&clock_);
    server_ = std::make_unique<zorvqi::testing::PageServer>();
    server_->serve("/list", listPage(30), "text/html; charset=gbk");
  }
  // Tears down in the reverse order of setup, so the clock is cleared only after the window and
  // the server are gone.
  void cleanup() {
    f_.reset();
    server_.reset();
    zorvqi::setCurrentClock(nullptr);
  }

  void aDoubleClickedPlanShowsItsThirtyArticlesLiveWithoutStoringThem() {
    openWindow(server_->url("/list"));
    // The fetch works on the tree's current item, as fetchCurrentNode in the time-out test shows,
    // so the node is made current before the double-click.
    f_->window.栏目框->setCurrentItem(planNode());
    doubleClick(planNode());
    QCOMPARE(f_->articles().rowCount(), 30);
    for (int row = 0; row < 30; ++row) {
      const std::string n = std::to_string(row + 1);
      // Column 0 holds -1 for every live row rather than a stored id.
      QCOMPARE(f_->cell(row, 0), std::string("-1"));
      QCOMPARE(f_->cell(row, 2), "t" + n + "  编号" + n);
      QCOMPARE(f_->cell(row, 4), std::string("5/3 9:07"));
    }
    const std::string node = zorvqi::ui::fromQString(planNode()->text(0));
    // The expected text is the seed, then the timed start line, then an untimed progress line with
    // the count of 30, then the node's own text with the timed end line.
    QCOMPARE(f_->window.statusText(),
             "start" + line("正在从网站实时获取新文章..") +
                 utf8ToGbk("\r\n正在 采集源码、取有效源码、匹配文章 取到 30 篇文章") + "\r\n" + node +
                 utf8ToGbk(" 获取 实时文章 结束！ - 2020-5-3 9:7:5"));
    // No filter is left behind and the info table stays empty, so the live rows are shown but not
    // stored.
    QVERIFY(f_->pages().articleFilter().empty());
    QCOMPARE(f_->database.queryTable("select count(*) from info").rows.at(0).at(0), std::string("0"));
  }

  // The settings in force at the double-click say which hosts' certificates are taken as they are.
  void aSelfSignedPageShowsRowsOnlyOnceTheSettingsTrustItsHost() {
    zorvqi::testing::PageServer secure(zorvqi::testing::PageServer::Scheme::HttpsSelfSigned);
    secure.serve("/list", listPage(2), "text/html; charset=gbk");
    openWindow(secure.url("/list"));
    f_->window.栏目框->setCurrentItem(planNode());
    doubleClick(planNode());
    // Without trust the fetch yields no rows, and the server records no HTTP request at all.
    QCOMPARE(f_->articles().rowCount(), 0);
    QVERIFY(secure.requests().empty());
    zorvqi::ReminderSettings trusting;
    trusting.trustedCertificateHosts = {"127.0.0.1"};
    // The new settings are published on the same window with no reopen. The second double-click
    // succeeding shows that they are read at click time.
    f_->state.reminderSettings.publish(trusting);
    doubleClick(planNode());
    QCOMPARE(f_->articles().rowCount(), 2);
    QCOMPARE(f_->cell(1, 2), std::string("t2  编号2"));
  }

  void aCategoryNodeOrASingleClickChangesNothing() {
    openWindow(server_->url("/list"));
    f_->window.栏目框->setCurrentItem(categoryNode());
    doubleClick(categoryNode());
    // The single click does make the plan current, as checked next, but it starts no fetch.
    QTest::mouseClick(f_->window.栏目框->viewport(), Qt::LeftButton, {}, centreOf(planNode()));
    QCOMPARE(f_->window.栏目框->currentItem(), planNode());
    // Gives any queued fetch time to land before the list, the status and the server's log are
    // checked.
    QTest::qWait(50);
    QCOMPARE(f_->articles().rowCount(), 1);
    QCOMPARE(f_->cell(0, 2), std::string("old"));
    QCOMPARE(f_->window.statusText(), std::string("start"));
    QVERIFY(server_->requests().empty());
  }

  void aLiveRowIsRefusedAsAFavourite() {
    openWindow(server_->url("/list"));
    f_->window.栏目框->setCurrentItem(planNode());
    doubleClick(planNode());
    QCOMPARE(f_->articles().rowCount(), 30);
    f_->window.文章列表框->selectRow(0);
    // Row 0 is a live row with id -1, so the favourite toggle is refused with this status text.
    f_->controllers->rowActions().toggleFavourite();
    QCOMPARE(f_->status(),
             QStringLiteral("失败！仅可收藏监控到的文章（当前为实时抓取的文章未入库，不能被收藏）！"));
  }

  // A handler of its own with a shortened limit, on the window's list and view.
  void aServerThatNeverAnswersEndsInTheTimeOutLineAndNoRows() {
    // Silent mode is what makes this recorder a server that never answers.
    zorvqi::testing::RawHttpRecorder silent("", zorvqi::testing::RawHttpRecorder::Mode::Silent);
    openWindow(silent.url("/list"));
    // A second tree, loaded from the same database and settings file, serves as this handler's
    // tree, so it has the same category and plan shape.
    QTreeWidget tree;
    zorvqi::ui::showPlanTree(
        tree,
        zorvqi::loadPlans(f_->database, zorvqi::SettingsFile(f_->file("zorvqi.ini")), f_->dialogs).tree);
    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    zorvqi::ui::LiveFetchHandler handler(tree, f_->pages(), f_->controllers->view(),
                                         [this](int id) { return f_->state.plans.current()->record(id); },
                                         f_->state.reminderSettings, {.limit = 300ms, .abandonGrace = 5s});
    handler.fetchCurrentNode();
    const std::string node = zorvqi::ui::fromQString(tree.topLevelItem(0)->child(0)->text(0));
    // The comparison runs as soon as fetchCurrentNode returns, so by then the time-out line and
    // the end line are already written.
    QCOMPARE(f_->window.statusText(), "start" + line("正在从网站实时获取新文章..") +
                                          utf8ToGbk("\r\n正在 采集源码") + "\r\n" + node +
                                          utf8ToGbk("超时 - 2020-5-3 9:7:5") + "\r\n" + node +
                                          utf8ToGbk(" 获取 实时文章 结束！ - 2020-5-3 9:7:5"));
    QTest::qWait(100);
    // The seeded "old" row is gone as well, so the list ends empty when nothing arrives.
    QCOMPARE(f_->articles().rowCount(), 0);
  }
};

QTEST_MAIN(LiveFetchTest)
#include "live_fetch_test.moc"
