/*
 * Implements the desktop program's life: the constructor builds the hidden main window and its
 * helpers, `start()` runs the creation steps in a fixed order and may stop early with Refused, and
 * `exitProgram()` tears everything down once. The steps share `settings_`, `window_`, the monitor
 * lock and the program state in `parts_.state` (database and plan table). Order matters: the popup
 * window exists before any refusal dialog, the files are checked before the database opens, the
 * lock is taken only after that, and the browser and plan table exist before the cookie feed that
 * reads both. The companion service calls back into `monitorSummary()` from its own threads.
 */
#include "app/desktop_program.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/about_page.h"
#include "app/startup_refusals.h"
#include "app/window_settings.h"
#include "base/clock.h"
#include "base/event_pump.h"
#include "base/gzip_module.h"
#include "base/owner_only.h"
#include "base/program_dir.h"
#include "companion/feed_service.h"
#include "notify/reminder_settings.h"
#include "store/category_list.h"
#include "store/load_plans.h"
#include "store/plan_health_store.h"
#include "store/store_location.h"
#include "text/charset.h"
#include "ui/browser/browser_menu_filter.h"
#include "ui/browser/browser_pages.h"
#include "ui/browser/show_in_browser_box.h"
#include "ui/main/main_window_layout.h"
#include "ui/main/plan_health_marks.h"
#include "ui/main/plan_tree_view.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::app {
namespace {

using ui::fromQString;

std::string gbk(const QString& text) {
  return fromQString(text);
}

// A control's identity for the settings keys that name it: its address in this run.
std::string controlIdentity(const QWidget* widget) {
  // The pointer printed as a decimal integer: a widget at 0x1000 gives "4096". It means something
  // only while this process and that widget live.
  return std::to_string(reinterpret_cast<std::uintptr_t>(widget));
}

// Other programs find the run button, the interval box and the status box by these keys.
void publishControlIdentities(const SettingsFile& settings, const ui::MainWindow& window) {
  configItem(settings, "hd_ks", controlIdentity(window.运行));
  configItem(settings, "hd_pl", controlIdentity(window.频率框));
  configItem(settings, "hd_zt", controlIdentity(window.状态框));
}

}  // namespace

void endProcessNow() {
  // `_Exit` runs no destructors, no atexit handlers and no stream flushing, so all C output
  // streams are flushed by hand first.
  std::fflush(nullptr);
  std::_Exit(0);
}

// Members are built in their declaration order, not this list's: `window_` exists before
// `planSelection_` takes its 栏目框, and `companion_` comes last because its callback reads the
// members above it.
DesktopProgram::DesktopProgram(DesktopParts parts)
    : parts_(std::move(parts)),
      settings_(programSettings()),
      window_(std::make_unique<ui::MainWindow>()),
      planSelection_(std::make_unique<ui::TreeWidgetPlanSelection>(*window_->栏目框)),
      reminderTray_(parts_.tray, parts_.state.reminderPending),
      monitorLock_(monitorLockPath()),
      companion_([this] { return monitorSummary(); }) {
  connectWindow();
}

DesktopProgram::~DesktopProgram() {
  // Both services are stopped before any member is destroyed, so no service thread is still
  // running while the objects it reads go away.
  feeds_.stop();
  companion_.stop();
}

void DesktopProgram::setPopupWindow(std::function<void()> ensure, std::function<void()> close) {
  ensurePopupWindow_ = std::move(ensure);
  closePopupWindow_ = std::move(close);
}

StartResult DesktopProgram::start() {
  // Before the first refusal, so the refusal's dialogs already have the popup window in place.
  if (ensurePopupWindow_) ensurePopupWindow_();
  if (refuseWithoutFiles()) return StartResult::Refused;
  openDatabase();
  if (refuseSecondProgram()) return StartResult::Refused;
  placeWindow();
  loadReminderSettings(settings_, parts_.state.reminderSettings);
  publishControlIdentities(settings_, *window_);
  applyWindowSettings();
  // The browser and the plan table come before `feedCookieJar`, which needs a created view and
  // builds its jar hosts from `plans.current()`.
  attachBrowser();
  loadPlansIntoTree();
  feedCookieJar();
  showNewsPage();
  startFeedService();
  registerHotKey();
  window_->show();
  return StartResult::Started;
}

bool DesktopProgram::refuseWithoutFiles() {
  // Checked first: a missing library refuses before zorv.db is even looked for. Each refusal shows
  // one message and makes `start()` return Refused.
  if (!std::filesystem::exists(moduleFile("ewe.dll"))) {
    parts_.dialogs.message(missingBrowserLibraryText(), startupFailedTitle(), DialogIcon::Error,
                           DialogButtons::Ok);
    return true;
  }
  if (!std::filesystem::exists(programFile("zorv.db"))) {
    parts_.dialogs.message(missingDatabaseText() + "\r\n\r\n" + storeLocationText(), startupFailedTitle(),
                           DialogIcon::Error, DialogButtons::Ok);
    return true;
  }
  return false;
}

void DesktopProgram::openDatabase() {
  const Status opened = parts_.state.database.openStore(programFile("zorv.db"));
  // Runs whether or not the store opened; an empty failure text means the files were restricted.
  if (const std::string failure = keepProgramFilesToOwner(); !failure.empty())
    window_->appendStatus(kKeepToOwnerFailedWords + utf8ToGbk(failure));
  if (opened) return;
  parts_.dialogs.inform(databaseOpenFailedText() + utf8ToGbk("\r\n原因：") + opened.cause());
  // A failed open is not a refusal: start-up goes on with 运行 disabled.
  window_->运行->setEnabled(false);
}

bool DesktopProgram::refuseSecondProgram() {
  // Taken: go on holding the lock. Held by another desktop program: refuse. Held by another kind
  // of holder, or the lock failed: one status line, and start-up goes on without it, leaving
  // `mayMonitor` to try again.
  const MonitorLockStatus status = monitorLock_.take(MonitorKind::Desktop);
  if (status == MonitorLockStatus::Taken) return false;
  if (status == MonitorLockStatus::HeldElsewhere) {
    const MonitorHolder holder = monitorLock_.holder();
    if (holder.kind == MonitorKind::Desktop) {
      parts_.dialogs.message(alreadyRunningText(utf8ToGbk(programDir())), startupFailedTitle(),
                             DialogIcon::Error, DialogButtons::Ok);
      return true;
    }
    window_->appendStatus(monitorHeldLine(holderWords(holder)));
    return false;
  }
  window_->appendStatus(monitorLockFailedLine(monitorLock_.failure()));
  return false;
}

// Asked by 运行 and 一键提取 before they start a round.
bool DesktopProgram::mayMonitor() {
  // Tried again on every click, so a lock freed since start-up is taken now.
  switch (monitorLock_.take(MonitorKind::Desktop)) {
    case MonitorLockStatus::Taken:
      return true;
    case MonitorLockStatus::HeldElsewhere:
      parts_.dialogs.inform(monitorHeldText(holderWords(monitorLock_.holder())));
      return false;
    case MonitorLockStatus::Failed:
      parts_.dialogs.inform(monitorLockFailedText(monitorLock_.failure()));
      return false;
  }
  // Reached only for a value outside the three cases.
  return false;
}

void DesktopProgram::gateMonitorButtons(ui::MonitorButtons& buttons) {
  buttons.setStartGate([this] { return mayMonitor(); });
}

void DesktopProgram::placeWindow() {
  const WindowSettings stored = readWindowSettings(settings_);
  // `startupWindowSize` settles the size from the stored width and height, with the design size as
  // the fallback.
  const QSize size = startupWindowSize(stored.width, stored.height,
                                       QSize(ui::MainWindow::kDesignWidth, ui::MainWindow::kDesignHeight));
  window_->resize(size);
  // A hidden window gets its resize event only when shown; the browser view is placed on its
  // box before that.
  ui::applyResizeRules(*window_, size);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window stays where Qt puts it.
  if (screen) window_->move(centredPosition(screen->geometry(), size));
}

void DesktopProgram::applyWindowSettings() {
  const WindowSettings stored = readWindowSettings(settings_);
  // An empty stored alias falls back to the built-in title; an empty interval leaves 频率框 as it is.
  alias_ = stored.alias.empty() ? gbk(QStringLiteral("汐昙新文章监控提醒")) : stored.alias;
  window_->软件名标签->setText(ui::toQString(alias_));
  if (!stored.interval.empty()) window_->频率框->setText(ui::toQString(stored.interval));
  window_->setArticleRowAppearance(stored.rowHeight, stored.rowColour1, stored.rowColour2);
  reminderTray_.setAlias(alias_);
  reminderTray_.showWelcome();
  // Hiding on minimise would lose the window when no tray icon can bring it back.
  window_->setHidesWhenMinimised(parts_.tray.canShow());
}

void DesktopProgram::attachBrowser() {
  // When the view cannot be made, no menu filter is installed and `feedCookieJar` does nothing.
  if (!browser_.create(window_->浏览器框)) return;
  ui::installBrowserMenuFilter(browser_, [this](QPoint at) { window_->popUpBrowserMenu(at); });
}

void DesktopProgram::loadPlansIntoTree() {
  if (gzipModuleState() == GzipModuleState::Unloadable) window_->appendStatus(kGzipModuleUnloadableMessage);
  PlanLoad load = loadPlans(parts_.state.database, settings_, parts_.dialogs);
  if (load.table) parts_.state.plans.replace(load.table);
  ui::showPlanTree(*window_->栏目框, load.tree);
  ui::markFailingPlans(*window_->栏目框, parts_.state.database);
}

void DesktopProgram::feedCookieJar() {
  if (!browser_.created()) return;
  cookieFeed_ = std::make_unique<ui::BrowserCookieFeed>(
      browser_, parts_.state.database, [this] { return ui::jarPlanHosts(*parts_.state.plans.current()); },
      *window_);
}

void DesktopProgram::jarPlansChanged() {
  if (cookieFeed_) cookieFeed_->jarHostsChanged();
}

void DesktopProgram::showNewsPage() {
  // Without the service the news page cannot be had: the box shows the placeholder.
  const bool serving = companion_.running() || companion_.start();
  ui::showInBrowserBox(browser_, serving ? ui::startupPage(companion_.baseAddress()) : std::string(),
                       *window_);
}

void DesktopProgram::startFeedService() {
  const FeedSettings feed = readFeedSettings(settings_);
  const Status started = feeds_.start(feed, categoryList(settings_));
  // One status line either way: the address when it started, the reason when it did not.
  window_->appendStatus(started ? feedServiceStartedLine(feed) : feedServiceRefusedLine(feed, started));
}

void DesktopProgram::restartFeedService() {
  // Stopping first lets the new start take the port again and read the settings as they are now.
  feeds_.stop();
  startFeedService();
}

void DesktopProgram::registerHotKey() {
  // Alt+Q shows the main window when it is hidden and hides it when it is shown.
  switch (parts_.hotKey.grab(Qt::AltModifier, Qt::Key_Q, [this] { window_->toggleMainWindow(); })) {
    case ui::HotKeyGrab::Grabbed:
      return;
    case ui::HotKeyGrab::Taken:
      window_->appendStatus(gbk(QStringLiteral("快捷键 Alt+Q 不可用：已被其他程序占用")));
      return;
    case ui::HotKeyGrab::Unsupported:
      window_->appendStatus(gbk(QStringLiteral("快捷键 Alt+Q 不可用：这个桌面不支持全局快捷键（需要 X11）")));
      return;
  }
}

void DesktopProgram::exitProgram() {
  // Set before any step so a call made again from inside a nested wait returns at once.
  if (exiting_) return;
  exiting_ = true;
  reminderTray_.remove();
  if (stopMonitor_) stopMonitor_();
  if (closePopupWindow_) closePopupWindow_();
  // Saved before the stop begins, while 频率框 still holds the user's text.
  saveInterval();
  beginProgramStop();
  feeds_.stop();
  companion_.stop();
  // Closed only after both services, which use the database, have stopped.
  parts_.state.database.closeStore();
  // In the real program this does not return, so nothing after it may be relied on.
  if (parts_.endProcess) parts_.endProcess();
}

void DesktopProgram::saveInterval() {
  configItem(settings_, gbk(QStringLiteral("频率")), gbk(window_->频率框->text()));
}

MonitorSummary DesktopProgram::monitorSummary() {
  MonitorSummary summary;
  summary.plansWatched = planSelection_->checkedPlanCount();
  // Stored articles carry month and day only, so the store cannot tell today's from those
  // of the same day in earlier years: the count is this run's, kept as they arrive.
  summary.articlesToday = runTally_.storedOn(currentClock().now());
  summary.lastRoundTime = runTally_.lastRoundTime();
  summary.failingPlans = failingPlans();
  return summary;
}

std::vector<FailingPlan> DesktopProgram::failingPlans() {
  const PlanTablePtr plans = parts_.state.plans.current();
  std::vector<FailingPlan> failing;
  for (const PlanHealth& health : readAllPlanHealth(parts_.state.database)) {
    // Only health entries marked as told count, and only for plans still in the current table;
    // entries for plans no longer in it are skipped.
    if (!health.told || !plans->hasRow(health.planId)) continue;
    failing.push_back({plans->record(health.planId)->name, health.cause, health.since});
  }
  return failing;
}

}  // namespace zorvqi::app
