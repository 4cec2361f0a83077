// The popup window: the reminded articles floating at the top right of the screen.
//
// Contract:
// - A new window is in transparent mode: a frameless tool window, always on top, whose shape
//   mask is the union of the visible rows' text rectangles and the control ball, so only the
//   rows' text on its text background and 控制球 show over the desktop (with or without a
//   compositor). The mask is made again on every row insert or delete, scroll, resize, colour
//   change and when the ball is hidden, measuring only the rows in view; with no row and no ball the window
//   hides until a row comes. Framed mode is a resizable tool window with caption and no mask, the list's
//   empty area RGB (236, 236, 236). Both stay on top of other windows, and neither ever takes the focus or
//   activates (a click, a reminder or a change of mode leaves the active window as it was); the ball's tip
//   shows all the same (Qt::WA_AlwaysShowToolTips). On X11 they stay off the taskbar and the pager
//   (_NET_WM_STATE_SKIP_TASKBAR), so the main window in the tray leaves the program no taskbar entry.
// - Placed at left = screen width - window width - 66, top 60, in the design size 333 x 150.
//   On every size change with outer size W x H: 弹窗列表框 at (-3, 0) sized (W + 48) x (H + 7),
//   column "标题" W - 20 wide, 控制球 at (W - 60, 18), so the list reaches past the window's
//   right and bottom edges.
// - `addRow` inserts a row at the top: 标题 and 链接 (GBK texts), the mark image on a key
//   article. A row is one line: line breaks and tabs show as spaces, at most 512 characters
//   of each text are shown, and what passes its column is elided. A double-click hands the
//   selected row's whole 链接 to `openExternal` (http and https only; an empty one opens
//   nothing).
// - 控制球: its tool tip is "右击查看更多功能"; releasing the left button toggles the main
//   window, the right button pops up 弹窗选项 at the pointer. 弹窗选项: 通知配色 (the schemes
//   of popup_colours.h and "--互调--", which swaps text and text background), "显示边框（调整大小）"
//   (checked while framed), 隐藏控制球 (for the rest of the run), 退出软件. Colour and mode
//   choices are not stored.
// - A close request (the caption's button, the window manager) empties the list, resets the
//   tray and is refused. `closeForExit` hides the window for good, without that handling.
// Thread safety: UI thread only.
#pragma once

#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <string>

#include "base/status_lines.h"
#include "ui/popup/popup_colours.h"

namespace zorvqi::ui {

struct PopupActions {
  std::function<void()> toggleMainWindow;
  std::function<void()> resetTray;
  std::function<void()> exitProgram;
};

class PopupWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDesignWidth = 333;
  static constexpr int kDesignHeight = 150;

  // `status` gets the refusal line of an address that is not http or https.
  PopupWindow(PopupActions actions, StatusLines& status);
  ~PopupWindow() override;

  void addRow(const std::string& title, const std::string& address, bool key);
  void clearRows();
  int rowCount() const { return 弹窗列表框->topLevelItemCount(); }

  bool framed() const { return framed_; }
  void setFramed(bool framed);
  PopupColours colours() const { return colours_; }
  void applyColourScheme(const PopupColourScheme& scheme);
  void swapColours();
  void hideControlBall();
  void closeForExit();

  // What transparent mode shows, in window coordinates.
  QRegion visibleShape() const;
  // Whether the widget under that screen position is 弹窗列表框 or inside it.
  bool listIsUnder(QPoint screenPosition) const;

  QTreeWidget* 弹窗列表框;
  QLabel* 控制球;
  QMenu* 弹窗选项;
  QMenu* 通知配色;
  QAction* 互调;      // "--互调--"
  QAction* 显示边框;  // "显示边框（调整大小）"
  QAction* 隐藏控制球;
  QAction* 退出软件;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void createMenu();
  void connectList();
  void placeOnScreen();
  void applyColours();
  void paintRow(QTreeWidgetItem& row) const;
  void updateShape();
  void openSelectedAddress();

  PopupActions actions_;
  StatusLines& status_;
  PopupColours colours_;
  bool framed_ = false;
  bool exiting_ = false;
  bool hiddenWhileEmpty_ = false;
};

}  // namespace zorvqi::ui
