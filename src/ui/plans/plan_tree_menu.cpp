/*
 * Runs the right-click menu of the main window's plan tree. An event filter on the tree's viewport
 * pops the menu up on a right-button release, after prepare shows or enables items for the
 * selected node. The commands read that node's value, look plans up in the program's current plan
 * table and act through the services. Turning on a plan's cookie jar writes the store and then
 * swaps in a new plan table under the plan's run lock, retrying on a timer while a run holds it.
 * Reloading replaces the table and rebuilds the tree.
 */
#include "ui/plans/plan_tree_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <mutex>

#include "base/dialogs.h"
#include "companion/feed_settings.h"
#include "monitor/program_state.h"
#include "store/load_plans.h"
#include "store/plan_options.h"
#include "ui/main/article_pages.h"
#include "ui/main/plan_health_marks.h"
#include "ui/main/plan_tree_view.h"
#include "ui/plans/plan_tree_feed_address.h"
#include "ui/qtsupport/open_external.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

QAction* namedAction(QMenu& menu, const QString& caption) {
  QAction* action = menu.addAction(caption);
  action->setObjectName(caption);
  return action;
}

// How often a switch waiting for a plan's run to end tries again.
constexpr int kRunWaitRetryMs = 500;

// The program's plan table with the plan's cookie jar on: a new table sharing every other
// record, the plan's own a copy. Made under the plan's run lock, so no run changes the
// record while it is copied; false, and nothing changed, while a run holds it.
bool switchOnCookieJarInTable(PlanTableSlot& slot, int planId) {
  const std::unique_lock run(slot.runLocks().lockFor(planId), std::try_to_lock);
  if (!run.owns_lock()) return false;
  const PlanTablePtr current = slot.current();
  // Returns true with nothing to do when the plan has left the table or already uses the jar; this
  // also ends the retry loop.
  if (!current->hasRow(planId) || current->record(planId)->options.cookieJar) return true;
  auto next = std::make_shared<PlanTable>(current->size());
  for (const int id : current->ids()) {
    std::shared_ptr<Plan> plan = current->record(id);
    if (id == planId) {
      // The record is copied rather than set in place, so anyone still holding the old table keeps
      // seeing the record unchanged.
      plan = std::make_shared<Plan>(*plan);
      plan->options.cookieJar = true;
    }
    next->put(std::move(plan));
  }
  slot.replace(std::move(next));
  return true;
}

}  // namespace

PlanTreeMenu::PlanTreeMenu(QTreeWidget& tree, PlanTreeMenuServices services)
    : tree_(tree), services_(std::move(services)) {
  栏目菜单 = new QMenu(&tree_);
  栏目菜单->setObjectName(QStringLiteral("栏目菜单"));
  查看入库文章 = namedAction(*栏目菜单, QStringLiteral("查看入库文章"));
  在浏览器中打开 = namedAction(*栏目菜单, QStringLiteral("在浏览器中打开"));
  在浏览器中登录 = namedAction(*栏目菜单, QStringLiteral("在浏览器中登录"));
  复制订阅地址 = namedAction(*栏目菜单, QStringLiteral("复制订阅地址"));
  栏目菜单->addSeparator();
  新建一个监控方案 = namedAction(*栏目菜单, QStringLiteral("新建一个监控方案"));
  管理方案 = namedAction(*栏目菜单, QStringLiteral("管理方案"));
  栏目菜单->addSeparator();
  刷新方案列表 = namedAction(*栏目菜单, QStringLiteral("刷新方案列表"));
  connect(查看入库文章, &QAction::triggered, this, &PlanTreeMenu::showStoredArticles);
  connect(在浏览器中打开, &QAction::triggered, this, &PlanTreeMenu::openInBrowser);
  connect(在浏览器中登录, &QAction::triggered, this, &PlanTreeMenu::logInInBrowser);
  for (QAction* opens : {新建一个监控方案, 管理方案}) {
    connect(opens, &QAction::triggered, this, [this] {
      if (services_.openPlans) services_.openPlans();
    });
  }
  connect(刷新方案列表, &QAction::triggered, this, &PlanTreeMenu::reloadPlans);
  connect(复制订阅地址, &QAction::triggered, this, &PlanTreeMenu::copyFeedAddress);
  tree_.viewport()->installEventFilter(this);
}

bool PlanTreeMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_.viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    popUp(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
  }
  // The event is passed on rather than consumed, so the tree still handles the release itself.
  return QObject::eventFilter(watched, event);
}

QTreeWidgetItem* PlanTreeMenu::selectedNode() const {
  QTreeWidgetItem* current = tree_.currentItem();
  // Unlike the plan list, only a node that is both current and selected counts; a selection
  // without a selected current item gives none.
  return current && current->isSelected() ? current : nullptr;
}

void PlanTreeMenu::prepare() {
  const QTreeWidgetItem* node = selectedNode();
  if (!node) {
    在浏览器中打开->setEnabled(false);
    在浏览器中登录->setEnabled(false);
    管理方案->setVisible(false);
    查看入库文章->setVisible(false);
    复制订阅地址->setVisible(false);
    return;
  }
  tree_.setFocus();
  查看入库文章->setVisible(true);
  管理方案->setVisible(true);
  复制订阅地址->setVisible(true);
  // Top-level nodes have no parent and are the categories, so only child nodes enable the two
  // browser items.
  在浏览器中打开->setEnabled(node->parent() != nullptr);
  在浏览器中登录->setEnabled(node->parent() != nullptr);
}

void PlanTreeMenu::popUp(const QPoint& globalPosition) {
  prepare();
  栏目菜单->popup(globalPosition);
}

void PlanTreeMenu::showStoredArticles() {
  const QTreeWidgetItem* node = selectedNode();
  // A category node has no parent and is ignored.
  if (node && node->parent()) services_.pages.showPlanArticles(planTreeValue(*node));
}

void PlanTreeMenu::copyFeedAddress() {
  const QTreeWidgetItem* node = selectedNode();
  const auto address =
      node ? treeNodeFeedAddress(planTreeValue(*node), readFeedSettings(services_.settings)) : std::nullopt;
  if (!address) return;
  QGuiApplication::clipboard()->setText(toQString(*address));
  services_.status.appendStatus(fromQString(QStringLiteral("已复制订阅地址：")) + *address);
}

void PlanTreeMenu::openInBrowser() {
  const QTreeWidgetItem* node = selectedNode();
  // Category values are zero or negative, so this check rejects them as well. A plan id that has
  // left the table since the tree was built opens nothing.
  if (!node || planTreeValue(*node) <= 0) return;
  const PlanTablePtr plans = services_.state.plans.current();
  const int id = planTreeValue(*node);
  if (plans->hasRow(id)) openExternal(plans->record(id)->url, services_.status);
}

void PlanTreeMenu::logInInBrowser() {
  const QTreeWidgetItem* node = selectedNode();
  if (!node || planTreeValue(*node) <= 0) return;
  const int id = planTreeValue(*node);
  const PlanTablePtr plans = services_.state.plans.current();
  if (!plans->hasRow(id)) return;
  const std::string address = plans->record(id)->url;
  // The store write and the table switch are independent. After a failed write the table switch
  // and the browser box still go ahead, so the jar is on for this run.
  const Status stored = writePlanOption(services_.state.database, id, kCookieJarOption, "1");
  if (!stored)
    services_.dialogs.inform(fromQString(QStringLiteral("未能保存“使用浏览器登录的Cookie”：")) +
                             stored.cause());
  switchOnCookieJarWhenFree(id);
  if (services_.showInBrowserBox) services_.showInBrowserBox(address);
}

void PlanTreeMenu::switchOnCookieJarWhenFree(int planId) {
  // A false result means a run holds the plan's lock. The retry comes every 500 ms on the UI
  // thread with this object as context, so it stops if the menu is destroyed.
  if (!switchOnCookieJarInTable(services_.state.plans, planId)) {
    QTimer::singleShot(kRunWaitRetryMs, this, [this, planId] { switchOnCookieJarWhenFree(planId); });
    return;
  }
  // Runs after each successful switch, including when the plan needed no change.
  if (services_.jarPlansChanged) services_.jarPlansChanged();
}

void PlanTreeMenu::reloadPlans() {
  // An unset monitorRunning callback counts as not running.
  if (services_.monitorRunning && services_.monitorRunning()) {
    services_.dialogs.inform(fromQString(QStringLiteral("请先停止进行中的任务！")));
    return;
  }
  PlanLoad load = loadPlans(services_.state.database, services_.settings, services_.dialogs);
  // A load without a table leaves the current plan table alone and skips jarPlansChanged, but the
  // tree is still rebuilt from load.tree.
  if (load.table) services_.state.plans.replace(load.table);
  if (load.table && services_.jarPlansChanged) services_.jarPlansChanged();
  showPlanTree(tree_, load.tree);
  // Runs after showPlanTree, so it works on the tree just rebuilt.
  markFailingPlans(tree_, services_.state.database);
}

}  // namespace zorvqi::ui
