// The desktop program's answers to its window: tray clicks, activation and the menu items.
#include <QPointer>
#include <QWindow>
#include <chrono>
#include <utility>

#include "app/about_page.h"
#include "app/desktop_program.h"
#include "base/event_pump.h"
#include "companion/companion_addresses.h"
#include "monitor/round_end_reminder.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::app {
namespace {

// How long bringWindowBack keeps the window above all others before it lets other windows cover it
// again.
constexpr std::chrono::milliseconds kTopMostSpell{800};

// Does nothing while the widget has no native window yet, since windowHandle() is null until then.
void setTopMost(QWidget& window, bool topMost) {
  if (QWindow* handle = window.windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, topMost);
}

}  // namespace

// Every connection uses the window as its context object, so Qt drops these lambdas when the
// window is destroyed.
void DesktopProgram::connectWindow() {
  ui::MainWindow& w = *window_;
  QObject::connect(&w, &ui::MainWindow::exitRequested, &w, [this] { exitProgram(); });
  QObject::connect(&w, &ui::MainWindow::activated, &w, [this] {
    // Activating the window counts as seeing a pending reminder, so the tray leaves its reminder
    // state.
    if (parts_.state.reminderPending.isSet()) reminderTray_.resetTray();
  });
  // The news page tells the monitor's figures of the moment it is looked at: shown again after
  // it was hidden, the window has the page asked for anew.
  QObject::connect(&w, &ui::MainWindow::hidden, &w, [this] { hiddenSinceShown_ = true; });
  QObject::connect(&w, &ui::MainWindow::shown, &w, [this] {
    // std::exchange clears the flag and returns its old value, so only the first shown after a
    // hidden goes on; a show with no hide before it returns here.
    if (!std::exchange(hiddenSinceShown_, false)) return;
    const std::string newsPage = companion_.baseAddress() + std::string(kNewsPagePath);
    // A prefix match, so a news address that carries a query after the path is reloaded too; with
    // the companion stopped nothing is reloaded.
    if (companion_.running() && browser_.loadedAddress().starts_with(newsPage)) browser_.reload();
  });
  QObject::connect(w.退出, &QAction::triggered, &w, [this] { exitProgram(); });
  QObject::connect(w.记住当前界面大小, &QAction::triggered, &w, [this] { rememberWindowSize(); });
  QObject::connect(w.关于作者, &QAction::triggered, &w, [this] { showAboutPage(); });
  QObject::connect(w.网站规则共享平台, &QAction::triggered, &w, [this] {
    // The check mark is set on again whatever state the trigger left it in.
    window_->网站规则共享平台->setChecked(true);
    parts_.dialogs.inform(ui::fromQString(
        QStringLiteral("这里有大量的常用网站的规则，导入即可使用\r\n\r\n准备中，不久的将来上线...")));
  });
  QObject::connect(w.复制, &QAction::triggered, &w, [this] { browser_.execCommand("Copy", ""); });
  QObject::connect(w.刷新, &QAction::triggered, &w, [this] { browser_.reload(); });
  parts_.tray.setClickHandler([this](ui::TrayClick click, QPoint at) { trayClicked(click, at); });
}

// A right click opens the tray menu at the clicked screen point; every other kind of click brings
// the window back.
void DesktopProgram::trayClicked(ui::TrayClick click, QPoint screenPosition) {
  if (click == ui::TrayClick::Right) {
    window_->popUpTrayMenu(screenPosition);
    return;
  }
  bringWindowBack();
}

void DesktopProgram::bringWindowBack() {
  // QPointer becomes null if the window is deleted during the pause below, which the raw window_
  // pointer would not show.
  QPointer<ui::MainWindow> window(window_.get());
  window->showMainWindow();
  setTopMost(*window, true);
  // The pause runs through this thread's pump, which can process window events meanwhile, and it
  // ends early once the program begins to stop.
  pauseFor(kTopMostSpell);
  // The window may have been destroyed while events ran during the pause.
  if (!window) return;
  setTopMost(*window, false);
  if (parts_.state.reminderPending.isSet()) reminderTray_.resetTray();
}

void DesktopProgram::rememberWindowSize() {
  // Width and height are stored as decimal text; they take effect only when start-up reads them
  // again.
  configItem(settings_, ui::fromQString(QStringLiteral("宽度")), std::to_string(window_->width()));
  configItem(settings_, ui::fromQString(QStringLiteral("高度")), std::to_string(window_->height()));
  window_->appendStatus(ui::fromQString(QStringLiteral("界面大小 保存成功，重启可见效果")));
}

void DesktopProgram::showAboutPage() {
  // The about page replaces whatever the browser box was showing before the window is brought up.
  browser_.loadHtml(aboutPageHtml());
  window_->showMainWindow();
}

}  // namespace zorvqi::app
