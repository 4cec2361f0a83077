// How the desktop program's round-end reminders are put together: the popup window on the
// program, and the rounds' view hooks on the popup, the tray and the sound.
//
// Contract: `attachPopup` gives the popup window its actions (the control ball toggles the
// main window, a close request resets the tray, 退出软件 exits the program) and hands its
// creation and its closing to the program's start-up and exit steps; call it before
// `DesktopProgram::start`. `connectRoundReminders` sets every reminder hook of the view: the
// popup's creation, rows and auto-clear, the new-article tray and the sound held by the
// program's state. The popup must outlive the view's rounds.
// Thread safety: UI thread only.
#pragma once

#include "app/desktop_program.h"
#include "ui/main/window_monitor_view.h"
#include "ui/popup/popup_reminder.h"

namespace zorvqi::app {

ui::PopupActions popupActionsOf(DesktopProgram& program);
void attachPopup(DesktopProgram& program, ui::PopupReminder& popup);
void connectRoundReminders(DesktopProgram& program, ui::WindowMonitorView& view, ui::PopupReminder& popup);

}  // namespace zorvqi::app
