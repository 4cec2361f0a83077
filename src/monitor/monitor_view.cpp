/*
 * Builds `appendStatus`'s line: break, text, then current long time.
 */
#include "monitor/monitor_view.h"

#include "text/now_text.h"

namespace zorvqi {

std::string MonitorView::statusLineText(const std::string& text) {
  return "\r\n" + text + " - " + nowText(TimeForm::Long);
}

}  // namespace zorvqi
