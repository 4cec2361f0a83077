// Keeping a window off the taskbar and the pager on X11.
//
// Contract: `keepOffTaskbar(window)` adds _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER
// to the window's _NET_WM_STATE property, keeping the states already there, when the program
// runs on Qt's xcb platform; elsewhere it does nothing. Call it while the window is created but
// not yet mapped (its show event): Qt merges the states it sets on mapping with the property,
// and the window manager reads it as the window appears.
// Thread safety: UI thread only.
#pragma once

#include <QWidget>

namespace zorvqi::ui {

void keepOffTaskbar(QWidget& window);

}  // namespace zorvqi::ui
