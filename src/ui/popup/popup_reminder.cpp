/*
 * Owns the popup window and its auto-clear. The window is made on demand, and rows reach it only
 * while the settings' popup switch is on. Each auto-clear tick asks pointerOnList whether the
 * pointer rests on the list before anything is cleared.
 */
#include "ui/popup/popup_reminder.h"

#include <QCursor>

namespace zorvqi::ui {

PopupReminder::PopupReminder(PopupActions actions, StatusLines& status, const ReminderSettingsSlot& settings,
                             PopupTiming timing)
    : actions_(std::move(actions)),
      status_(status),
      settings_(settings),
      pointerPosition_(timing.pointerPosition ? std::move(timing.pointerPosition)
                                              : [] { return QCursor::pos(); }),
      autoClear_([this] { return pointerOnList(); },
                 [this] {
                   // This runs when a task's countdown ends, by which time closeWindow may have
                   // reset the window, so it is checked first.
                   if (window_) window_->clearRows();
                 },
                 timing.tick) {}

PopupReminder::~PopupReminder() = default;

void PopupReminder::ensureWindow() {
  // closed_ keeps closeWindow final: no later call makes the window again.
  if (window_ || closed_) return;
  window_ = std::make_unique<PopupWindow>(actions_, status_);
  window_->show();
}

void PopupReminder::closeWindow() {
  closed_ = true;
  if (!window_) return;
  window_->closeForExit();
  window_.reset();
}

void PopupReminder::addRow(const std::string& title, const std::string& address, bool key) {
  if (!window_ || !settings_.current()->popup) return;
  window_->addRow(title, address, key);
}

void PopupReminder::startAutoClear() {
  autoClear_.start();
}

bool PopupReminder::pointerOnList() const {
  return window_ && window_->isVisible() && window_->listIsUnder(pointerPosition_());
}

}  // namespace zorvqi::ui
