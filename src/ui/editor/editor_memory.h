// What the plan editor keeps beyond one opening of its window.
//
// Contract: `detectionMode` is the value a save writes to column `type`: 0 at the program's
// start, set by the two mode radios and by loading a plan for editing or copying, reset to 0
// after every successful save; closing and opening the window leave it alone, so a save
// without a radio click or a loaded plan writes the value last set. The program holds one
// for its run and gives it to every window it opens. Thread safety: UI thread only.
#pragma once

namespace zorvqi::ui {

struct EditorMemory {
  int detectionMode = 0;
};

}  // namespace zorvqi::ui
