// openOptionsWindow: the window "方案 与 选项设置" opened modally over the main window.
//
// Contract: `openOptionsWindow(mode)` creates the window afresh, runs its opening sequence
// for `mode` (options_window.h) and shows it modally; it returns once the window is closed,
// and the window goes with it. What the editor keeps between openings (the detection mode)
// lives here, for the program's run, and so does the category list: read once, when the
// opener is made after the plans are loaded at start, it fills 栏目下拉框 of every window,
// so a category save changes neither the editor's list nor the plan tree before the next
// start, as its message says. `openNewPlanFromPage(address, pick)` opens the window in plan
// mode the same way with a new plan for that page: once the window shows, the address is in
// 监控网址 and the plan proposed for the list holding `pick` fills the editor
// (OptionsWindow::proposeForPage); nothing is stored until the user saves it. While a window is
// open, neither opens another. `openWindow` is the window while it is open, else null.
// The parent and the services must outlive this object. Thread safety: UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/editor/editor_memory.h"
#include "ui/plans/options_window.h"

namespace zorvqi::ui {

class OptionsWindowOpener {
 public:
  OptionsWindowOpener(QWidget& parent, OptionsWindowServices services);

  void openOptionsWindow(int mode);
  void openNewPlanFromPage(const std::string& address, const std::string& pick);
  OptionsWindow* openWindow() const { return window_; }

 private:
  // Opens the window for `mode` and runs `whenShown` on it once its own event loop runs.
  void openWindow(int mode, const std::function<void(OptionsWindow&)>& whenShown);

  QWidget& parent_;
  OptionsWindowServices services_;
  EditorMemory memory_;
  QPointer<OptionsWindow> window_;
};

}  // namespace zorvqi::ui
