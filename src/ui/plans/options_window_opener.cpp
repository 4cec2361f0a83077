/*
 * Opens the options window modally, one at a time. The constructor fixes the category list once,
 * so every later window sees the same list. openWindow builds each window on its own stack frame,
 * notes it in window_ and blocks in exec until the window closes.
 */
#include "ui/plans/options_window_opener.h"

#include <QTimer>

namespace zorvqi::ui {

namespace {

// The categories as they are now, given unchanged for the rest of the run.
std::function<std::vector<std::string>()> keptCategories(const OptionsWindowServices& services) {
  std::vector<std::string> categories =
      services.categories ? services.categories() : std::vector<std::string>{};
  return [categories = std::move(categories)] { return categories; };
}

}  // namespace

OptionsWindowOpener::OptionsWindowOpener(QWidget& parent, OptionsWindowServices services)
    : parent_(parent), services_(std::move(services)) {
  services_.categories = keptCategories(services_);
}

void OptionsWindowOpener::openOptionsWindow(int mode) {
  openWindow(mode, nullptr);
}

void OptionsWindowOpener::openNewPlanFromPage(const std::string& address, const std::string& pick) {
  openWindow(kPlanMode, [address, pick](OptionsWindow& window) { window.proposeForPage(address, pick); });
}

void OptionsWindowOpener::openWindow(int mode, const std::function<void(OptionsWindow&)>& whenShown) {
  if (window_) return;
  OptionsWindow window(services_, memory_, &parent_);
  window_ = &window;
  window.prepareOpening(mode);
  // The zero-delay timer fires inside exec's loop, after the window shows. Capturing by reference
  // holds because window and whenShown both live until exec returns.
  if (whenShown) QTimer::singleShot(0, &window, [&window, &whenShown] { whenShown(window); });
  window.exec();
}

}  // namespace zorvqi::ui
