// The colours of 弹窗列表框 and the schemes of the menu 通知配色.
//
// Contract: `PopupColours` holds the text colour, the text background (behind each row's
// text) and the list background (its empty area). `kInitialPopupColours` is what a new
// popup starts with; `popupColourSchemes` lists the menu's schemes in menu order, each
// setting text and text background. Thread safety: plain values.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

namespace zorvqi::ui {

struct PopupColours {
  QColor text;
  QColor textBackground;
  QColor background;
};

// The list's empty area in transparent mode, which the shape mask leaves out, and in framed mode.
inline const QColor kTransparentModeBackground{128, 128, 128};
inline const QColor kFramedModeBackground{236, 236, 236};

PopupColours initialPopupColours();

struct PopupColourScheme {
  QString name;  // the menu item's caption, also its object name
  QColor text;
  QColor textBackground;
};

// In menu order; "--互调--" (which swaps the two colours) sits between the last two.
const std::vector<PopupColourScheme>& popupColourSchemes();

}  // namespace zorvqi::ui
