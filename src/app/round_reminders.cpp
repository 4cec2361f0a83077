/*
 * Wires the desktop program, the popup reminder and the rounds' view together with lambdas that
 * capture the program and the popup by reference, so every holder of these lambdas must be gone
 * before either of them is. No state is kept here: each call only hands out closures that forward
 * to the program's window, tray, sound and exit, or to the popup's window and rows.
 */
#include "app/round_reminders.h"

namespace zorvqi::app {

// Each action looks the window or tray up through the program at call time, not when the actions
// are built.
ui::PopupActions popupActionsOf(DesktopProgram& program) {
  return {.toggleMainWindow = [&program] { program.window().toggleMainWindow(); },
          .resetTray = [&program] { program.reminderTray().resetTray(); },
          .exitProgram = [&program] { program.exitProgram(); }};
}

void attachPopup(DesktopProgram& program, ui::PopupReminder& popup) {
  // The program receives the popup's creation and closing as two callbacks, for its start-up and
  // exit steps to run.
  program.setPopupWindow([&popup] { popup.ensureWindow(); }, [&popup] { popup.closeWindow(); });
}

void connectRoundReminders(DesktopProgram& program, ui::WindowMonitorView& view, ui::PopupReminder& popup) {
  view.setReminderHooks({
      .ensurePopupWindow = [&popup] { popup.ensureWindow(); },
      .addPopupRow = [&popup](const std::string& title, const std::string& address,
                              bool key) { popup.addRow(title, address, key); },
      .startPopupAutoClear = [&popup] { popup.startAutoClear(); },
      .showNewArticleTray = [&program] { program.reminderTray().showNewArticles(); },
      .playReminderSound =
          [&program] { program.sound().play(program.state().sound.bytes(), program.window()); },
  });
}

}  // namespace zorvqi::app
