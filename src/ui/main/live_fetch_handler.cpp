/*
 * Turns a double-click on a plan node into one live fetch, run through LiveFetches and waited for
 * while the UI thread keeps handling events. The fetching_ flag is set around that wait, so a
 * second double-click arriving from those events is refused. The outcome of the wait decides which
 * status lines follow.
 */
#include "ui/main/live_fetch_handler.h"

#include "base/event_pump.h"
#include "monitor/monitor_view.h"
#include "notify/reminder_settings.h"
#include "ui/main/article_pages.h"
#include "ui/main/plan_tree_view.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

std::string gbk(const QString& text) {
  return fromQString(text);
}

}  // namespace

LiveFetchHandler::LiveFetchHandler(QTreeWidget& tree, ArticlePages& pages, MonitorView& view,
                                   PlanLookup findPlan, const ReminderSettingsSlot& settings,
                                   LiveFetchLimits limits, Database* jarStore)
    : tree_(&tree),
      pages_(pages),
      view_(view),
      findPlan_(std::move(findPlan)),
      settings_(settings),
      fetches_(limits, jarStore) {
  connect(&tree, &QTreeWidget::itemDoubleClicked, this, &LiveFetchHandler::fetchCurrentNode);
}

void LiveFetchHandler::fetchCurrentNode() {
  const QTreeWidgetItem* node = tree_ ? tree_->currentItem() : nullptr;
  // Top-level nodes have no parent and are not plans.
  if (!node || !node->parent()) return;
  std::shared_ptr<const Plan> plan = findPlan_(planTreeValue(*node));
  if (!plan) return;
  if (fetching_) {
    view_.appendStatus(gbk(QStringLiteral("上一次实时获取尚未结束，请稍候再试")));
    return;
  }
  const std::string nodeText = gbk(node->text(0));
  view_.appendStatus(gbk(QStringLiteral("正在从网站实时获取新文章..")));
  pages_.beginLiveRows();
  // Handles the events already queued, so the emptied list and the status line are processed
  // before the wait begins.
  threadPump().waitUntil(nullptr, SteadyClock::now());

  fetching_ = true;
  const bool ended = waitForFetch(std::move(plan), nodeText);
  fetching_ = false;
  // No end line is written when the wait was interrupted because the program is stopping.
  if (ended) view_.appendStatus(nodeText + gbk(QStringLiteral(" 获取 实时文章 结束！")));
}

bool LiveFetchHandler::waitForFetch(std::shared_ptr<const Plan> plan, const std::string& nodeText) {
  LiveFetchEnd end = fetches_.run(std::move(plan), settings_.current()->trustedCertificateHosts, view_);
  if (end == LiveFetchEnd::TimedOut) {
    view_.appendStatus(nodeText + gbk(QStringLiteral("超时")));
    end = fetches_.awaitAbandoned();
    if (end == LiveFetchEnd::NotStopped) view_.appendStatus(gbk(QStringLiteral("强制退出访问不成功!")));
  }
  // A timed-out fetch still counts as ended, whether or not it stopped.
  return end != LiveFetchEnd::Interrupted;
}

}  // namespace zorvqi::ui
