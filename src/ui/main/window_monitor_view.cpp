/*
 * Forwards the monitor's view calls to the main window: status texts go to its status box,
 * articles to the list model, plan health to the plan tree, and popup, tray and sound calls to
 * optional hooks. The window and the model are QPointers, so a call made after either is destroyed
 * changes nothing.
 */
#include "ui/main/window_monitor_view.h"

#include "base/clock.h"
#include "text/now_text.h"
#include "ui/main/main_window.h"
#include "ui/main/plan_health_marks.h"
#include "ui/qtsupport/ui_thread.h"

namespace zorvqi::ui {
namespace {

// An empty hook returns at once. The arguments are captured by reference, which holds because
// runOnUiThread blocks until the lambda has run.
template <class Hook, class... Args>
void callHook(const Hook& hook, Args&&... args) {
  if (!hook) return;
  runOnUiThread([&] { hook(std::forward<Args>(args)...); });
}

}  // namespace

WindowMonitorView::WindowMonitorView(MainWindow& window, ArticleListModel& articles, RunTally* tally)
    : window_(&window), articles_(&articles), tally_(tally) {}

void WindowMonitorView::setStatus(const std::string& text) {
  runOnUiThread([&] {
    if (window_) window_->setStatus(text);
  });
}

void WindowMonitorView::appendRawStatus(const std::string& text) {
  runOnUiThread([&] {
    if (window_) window_->appendRawStatus(text);
  });
}

void WindowMonitorView::showNewArticle(const NewArticle& article) {
  runOnUiThread([&] {
    if (articles_) articles_->insertAtTop(roundArticleRow(article));
    // The tally stamps each stored article with the current clock's time; live articles are not
    // counted.
    if (tally_) tally_->articleStored(currentClock().now());
  });
}

void WindowMonitorView::showLiveArticle(const NewArticle& article) {
  runOnUiThread([&] {
    if (articles_) articles_->append(liveArticleRow(article));
  });
}

void WindowMonitorView::clearArticles() {
  runOnUiThread([&] {
    if (articles_) articles_->clear();
  });
}

void WindowMonitorView::trimArticles(int keep) {
  runOnUiThread([&] {
    if (articles_) articles_->trimTo(keep);
  });
}

void WindowMonitorView::markTopRowAtRoundEnd() {
  runOnUiThread([&] {
    if (articles_) articles_->markTopRowAtRoundEnd();
  });
}

// Runs on the calling thread, not through runOnUiThread, and touches only the tally.
void WindowMonitorView::roundEnded() {
  if (tally_) tally_->roundEnded(nowText(TimeForm::Long));
}

void WindowMonitorView::showPlanHealth(int planId, bool failing, const std::string& cause) {
  runOnUiThread([&] {
    // A plan missing from 栏目框 leaves the tree unchanged.
    if (window_) markPlanHealth(*window_->栏目框, planId, failing, cause);
  });
}

void WindowMonitorView::ensurePopupWindow() {
  callHook(hooks_.ensurePopupWindow);
}

void WindowMonitorView::addPopupRow(const std::string& title, const std::string& address, bool key) {
  callHook(hooks_.addPopupRow, title, address, key);
}

void WindowMonitorView::startPopupAutoClear() {
  callHook(hooks_.startPopupAutoClear);
}

void WindowMonitorView::showNewArticleTray() {
  callHook(hooks_.showNewArticleTray);
}

void WindowMonitorView::playReminderSound() {
  callHook(hooks_.playReminderSound);
}

}  // namespace zorvqi::ui
