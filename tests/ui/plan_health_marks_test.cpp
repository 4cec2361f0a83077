// Failing plans in the plan tree: the mark a round's run puts on a node through the window's
// view, and the marks a fresh tree gets from the health table.
#include <QTest>
#include <thread>

#include "main_window_fixture.h"
#include "store/load_plans.h"
#include "store/plan_health_store.h"
#include "store/settings_file.h"
#include "ui/main/plan_health_marks.h"
#include "ui/main/plan_tree_view.h"
#include "ui/platform/program_icon.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::utf8ToGbk;
using zorvqi::testing::MainWindowFixture;

namespace {

std::string twoPlans() {
  std::string rows;
  for (int id : {1, 2})
    rows +=
        "INSERT INTO rule (id, class, code, name, url, ua, buquan, regular, before, after, tindex, uindex, "
        "oindex, isdo, type) VALUES (" +
        std::to_string(id) + ", 1, '1', 'p" + std::to_string(id) +
        "', 'http://127.0.0.1:1/', '', '[1]', '(.*?)', '', '', 1, 0, '', 1, 5);";
  return rows;
}

}  // namespace

class PlanHealthMarksTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<MainWindowFixture> f_;

  // Positions are indexes, not plan ids: node(0, 1) is the second plan under the first category,
  // which the tests take to be plan 2.
  QTreeWidgetItem* node(int category, int plan) {
    return f_->window.栏目框->topLevelItem(category)->child(plan);
  }
  // The 类别 setting is written in GBK before loading, and the load has to come back Loaded before
  // its tree is handed to 栏目框, so every test starts from a freshly built tree.
  void showTree() {
    const zorvqi::SettingsFile settings(f_->file("zorvqi.ini"));
    QVERIFY(settings.write(zorvqi::kConfigSection, utf8ToGbk("类别"), utf8ToGbk("<演示>")));
    zorvqi::PlanLoad load = zorvqi::loadPlans(f_->database, settings, f_->dialogs);
    QVERIFY(load.status == zorvqi::PlanLoadStatus::Loaded);
    zorvqi::ui::showPlanTree(*f_->window.栏目框, load.tree);
  }

 private slots:
  // pump_ is installed once for the whole test case and cleared in cleanupTestCase, so the
  // registered pointer never outlives this object.
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void init() {
    // Each test gets its own fixture holding plans 1 and 2, with the tree already shown.
    f_ = std::make_unique<MainWindowFixture>(twoPlans());
    showTree();
  }
  void cleanup() { f_.reset(); }

  void aRunMarksItsPlanAndARecoveryTakesTheMarkAway() {
    const QIcon page = node(0, 1)->icon(0);
    // The call is made from a worker thread. The loop below polls the tooltip through
    // QTest::qWait, which keeps the event loop running so the mark can land on the node. The
    // worker is joined only once the mark is seen.
    std::thread worker([&] { f_->controllers->view().showPlanHealth(2, true, utf8ToGbk("HTTP 404")); });
    while (node(0, 1)->toolTip(0).isEmpty()) QTest::qWait(5);
    worker.join();
    QCOMPARE(node(0, 1)->toolTip(0), QStringLiteral("HTTP 404"));
    // A changed icon is detected by comparing cache keys, since the icon keeps no text.
    QVERIFY(node(0, 1)->icon(0).cacheKey() != page.cacheKey());
    QVERIFY(node(0, 0)->toolTip(0).isEmpty());  // the other plan is untouched

    // A recovery carries an empty message and is called from the test thread. It has to clear the
    // tooltip and put back planNodeIcon's icon.
    f_->controllers->view().showPlanHealth(2, false, "");
    QVERIFY(node(0, 1)->toolTip(0).isEmpty());
    QCOMPARE(node(0, 1)->icon(0).cacheKey(), zorvqi::ui::planNodeIcon().cacheKey());
  }

  void aFreshTreeShowsThePlansWhoseFailureWasTold() {
    // Both rows differ in their last field: true for plan 1, false for plan 2. Only plan 1's
    // failure should produce a mark.
    zorvqi::ensurePlanHealthTable(f_->database);
    QVERIFY(zorvqi::writePlanHealth(f_->database,
                                    {1, "no-match", utf8ToGbk("规则没有匹配到文章"), "t", 3, "", 0, true}));
    QVERIFY(zorvqi::writePlanHealth(f_->database,
                                    {2, "http-404", "HTTP 404", "t", 5, "", 0, false}));  // not told yet
    // The tree is rebuilt so that the marks seen below can come only from markFailingPlans reading
    // the health table.
    showTree();
    zorvqi::ui::markFailingPlans(*f_->window.栏目框, f_->database);
    QCOMPARE(node(0, 0)->toolTip(0), QStringLiteral("规则没有匹配到文章"));
    QVERIFY(node(0, 1)->toolTip(0).isEmpty());
  }
};

QTEST_MAIN(PlanHealthMarksTest)
#include "plan_health_marks_test.moc"
