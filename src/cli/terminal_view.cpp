/*
 * Turns status-box text into terminal lines. setStatus and appendRawStatus add to a pending buffer
 * under one mutex, printCompleteLines prints each part ended by CR LF, and flush prints whatever
 * remains.
 */
#include "cli/terminal_view.h"

#include "base/cancel_flag.h"
#include "base/event_pump.h"
#include "cli/cli_io.h"

namespace zorvqi::cli {

TerminalView::~TerminalView() {
  // Prints any unfinished line when the view is destroyed.
  flush();
}

void TerminalView::setStatus(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (threadWorkAbandoned()) return;
  // Replacing the box's text ends the unfinished line first, so it is printed rather than lost.
  if (!pending_.empty()) printStatusLine(pending_);
  pending_ = text;
  // An empty text restarts the box, so a CR LF at the start of the next text prints no empty line.
  atStart_ = text.empty();
  printCompleteLines();
}

void TerminalView::appendRawStatus(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (threadWorkAbandoned()) return;
  pending_ += text;
  printCompleteLines();
}

void TerminalView::printCompleteLines() {
  for (std::size_t end = pending_.find("\r\n"); end != std::string::npos; end = pending_.find("\r\n")) {
    // The empty line before the first status line of an empty box is not printed.
    if (!(atStart_ && end == 0)) printStatusLine(pending_.substr(0, end));
    atStart_ = false;
    // Erasing the line and its two break bytes lets the next find start at the following line.
    pending_.erase(0, end + 2);
  }
}

void TerminalView::flush() {
  std::lock_guard lock(mutex_);
  if (!pending_.empty()) printStatusLine(pending_);
  pending_.clear();
}

}  // namespace zorvqi::cli
