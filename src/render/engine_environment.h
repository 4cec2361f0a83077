// What zorvqi-render sets before its QApplication exists, so the web engine runs without a
// screen and within bounds.
//
// Contract: `prepareEngineEnvironment` puts Qt on the offscreen platform, turns off the web
// engine's sandbox when the process runs as root (QTWEBENGINE_DISABLE_SANDBOX=1; the sandbox
// refuses root), keeps a value the user has set for that variable, and adds to
// QTWEBENGINE_CHROMIUM_FLAGS what bounds the engine: no GPU, one renderer process, a capped
// script heap, and timers that a hidden page does not slow down. The engine's start-up summary
// is not logged unless QT_LOGGING_RULES says otherwise. Call it first thing in main.
// Thread safety: main thread, before any other thread exists.
#pragma once

namespace zorvqi::render {

// The script heap of the page, in MiB.
inline constexpr int kScriptHeapMiB = 256;

void prepareEngineEnvironment();

}  // namespace zorvqi::render
