// The busy cursor for as long as a window waits for work on another thread.
//
// Contract: while a `BusyCursor` lives, the application shows the busy cursor over its
// windows; its end restores the cursor that was there before (they nest).
// Thread safety: UI thread only.
#pragma once

#include <QApplication>

namespace zorvqi::ui {

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace zorvqi::ui
