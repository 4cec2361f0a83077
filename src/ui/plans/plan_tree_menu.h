// 栏目菜单, the menu of the main window's plan tree 栏目框.
//
// Contract: releasing the right mouse button over the tree pops up 栏目菜单: 查看入库文章,
// 在浏览器中打开, 在浏览器中登录, 复制订阅地址, a separator, 新建一个监控方案, 管理方案, a separator,
// 刷新方案列表. `prepare`, before it pops up: without a selected node 在浏览器中打开 and 在浏览器中登录 are
// disabled and 查看入库文章 and 管理方案 are hidden; with one the tree takes the focus, both
// are shown and the two browser items are enabled unless the node is a category.
// Commands on the selected node:
// - 查看入库文章: a plan node's stored articles, page 1 (ArticlePages::showPlanArticles); a
//   category node does nothing.
// - 在浏览器中打开: the list page of the plan with that id, from the plan table loaded last,
//   handed to the default browser through the safe-address rule (refusals said in `status`).
// - 在浏览器中登录: the plan's `cookiejar` option is switched on, in the store (a failure is
//   said in a message box, the page still opens) and in the program's plan table (a copy of
//   the record, made while no run holds the plan: a run under way is waited for by a timer,
//   never by blocking), `jarPlansChanged` runs once the table holds it, and the plan's list
//   page opens in the browser box (`showInBrowserBox`), where the user logs in; the box's
//   cookies then reach the plan's fetches (ui/browser/browser_cookie_feed.h).
// - 复制订阅地址: the feed address of the plan or the category (ui/plans/plan_tree_feed_address.h)
//   goes to the clipboard and the status box says it; hidden without a selected node.
// - 新建一个监控方案 and 管理方案: `openPlans` (the window in plan mode), nothing preselected.
// - 刷新方案列表: refused with "请先停止进行中的任务！" while the monitor runs; otherwise the plans
//   are loaded again (store/load_plans.h) into the program's plan table, which a round under
//   way keeps using the records it started with, `jarPlansChanged` runs, and the tree is
//   rebuilt.
// The tree and the services must outlive this object. Thread safety: UI thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QTreeWidget>
#include <functional>
#include <string>

#include "base/status_lines.h"
#include "store/settings_file.h"

namespace zorvqi {
class Dialogs;
struct ProgramState;
}  // namespace zorvqi

namespace zorvqi::ui {

class ArticlePages;

struct PlanTreeMenuServices {
  ProgramState& state;
  SettingsFile settings;
  Dialogs& dialogs;
  ArticlePages& pages;
  StatusLines& status;
  std::function<bool()> monitorRunning;
  std::function<void()> openPlans;
  std::function<void(const std::string& address)> showInBrowserBox;  // GBK address
  std::function<void()> jarPlansChanged;  // the plans on the cookie jar are others now
};

class PlanTreeMenu : public QObject {
 public:
  PlanTreeMenu(QTreeWidget& tree, PlanTreeMenuServices services);

  void prepare();
  void popUp(const QPoint& globalPosition);

  void showStoredArticles();
  void openInBrowser();
  void logInInBrowser();
  void reloadPlans();
  void copyFeedAddress();

  QMenu* 栏目菜单;
  QAction* 查看入库文章;
  QAction* 在浏览器中打开;
  QAction* 在浏览器中登录;
  QAction* 复制订阅地址;
  QAction* 新建一个监控方案;
  QAction* 管理方案;
  QAction* 刷新方案列表;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidgetItem* selectedNode() const;
  void switchOnCookieJarWhenFree(int planId);

  QTreeWidget& tree_;
  PlanTreeMenuServices services_;
};

}  // namespace zorvqi::ui
