#include "ui/plans/options_window_opener.h"

namespace zorvqi::ui {

OptionsWindowOpener::OptionsWindowOpener(QWidget& parent, OptionsWindowServices services)
    : parent_(parent), services_(std::move(services)) {}

void OptionsWindowOpener::openOptionsWindow(int mode) {
  if (window_) return;
  OptionsWindow window(services_, memory_, &parent_);
  window_ = &window;
  window.prepareOpening(mode);
  window.exec();
}

}  // namespace zorvqi::ui
