// The popup list of the round-end reminders: the window made when it is needed, its rows and
// its auto-clear.
//
// Contract: `ensureWindow` creates and shows the popup window when there is none (a window
// already there is left as it is); `closeWindow` hides and destroys it without its close
// request's handling (the program's exit); afterwards nothing makes it again. `addRow` puts an
// article at the top of the list when the popup switch of the reminder settings in force is on
// and the window exists. `startAutoClear` starts one auto-clear task (popup_auto_clear.h) that
// empties the list; "the pointer rests on the list" is read from `pointerPosition` (the real
// pointer unless a test gives another) and the widget under it.
// Thread safety: UI thread only; the rounds reach it through the window's view hooks.
#pragma once

#include <QPoint>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/status_lines.h"
#include "notify/reminder_settings.h"
#include "ui/popup/popup_auto_clear.h"
#include "ui/popup/popup_window.h"

namespace zorvqi::ui {

struct PopupTiming {
  std::chrono::milliseconds tick{1000};
  std::function<QPoint()> pointerPosition;  // empty: QCursor::pos()
};

class PopupReminder {
 public:
  PopupReminder(PopupActions actions, StatusLines& status, const ReminderSettingsSlot& settings,
                PopupTiming timing = {});
  ~PopupReminder();
  PopupReminder(const PopupReminder&) = delete;
  PopupReminder& operator=(const PopupReminder&) = delete;

  void ensureWindow();
  void closeWindow();
  void addRow(const std::string& title, const std::string& address, bool key);
  void startAutoClear();
  // The auto-clear's ticks so far (popup_auto_clear.h), for whoever watches it count.
  int autoClearTicks() const { return autoClear_.ticks(); }

  // The window, or null before `ensureWindow` and after `closeWindow`.
  PopupWindow* window() { return window_.get(); }

 private:
  bool pointerOnList() const;

  PopupActions actions_;
  StatusLines& status_;
  const ReminderSettingsSlot& settings_;
  std::function<QPoint()> pointerPosition_;
  bool closed_ = false;
  std::unique_ptr<PopupWindow> window_;
  // Last: its tasks reach the window until they have ended.
  PopupAutoClear autoClear_;
};

}  // namespace zorvqi::ui
