/*
 * Binds the run and fetch-all buttons to a Monitor. Clicks call the monitor, and any start is
 * first put to the optional gate. After each toggle the run caption follows Monitor::running.
 */
#include "ui/main/monitor_buttons.h"

#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

QString captionFor(const Monitor& monitor) {
  return monitor.running() ? QStringLiteral("停止监控") : QStringLiteral("监控勾选");
}

}  // namespace

MonitorButtons::MonitorButtons(QPushButton& run, QPushButton& fetchAll, QLineEdit& interval, Monitor& monitor)
    : run_(&run), interval_(&interval), monitor_(monitor) {
  run.setText(captionFor(monitor));
  connect(&run, &QPushButton::clicked, this, &MonitorButtons::toggleMonitor);
  connect(&fetchAll, &QPushButton::clicked, this, &MonitorButtons::fetchAllNow);
}

void MonitorButtons::toggleMonitor() {
  if (!run_) return;
  // Stopping is never gated; only a click that would start asks the gate.
  if (!monitor_.running() && !mayStart()) return;
  run_->setEnabled(false);
  // If the interval box no longer exists, the monitor gets an empty text.
  monitor_.toggleMonitor(interval_ ? fromQString(interval_->text()) : std::string());
  run_->setText(captionFor(monitor_));
  run_->setEnabled(true);
}

void MonitorButtons::fetchAllNow() {
  if (!mayStart()) return;
  monitor_.fetchAllNow();
}

QString MonitorButtons::runCaption() const {
  return run_ ? run_->text() : QString();
}

}  // namespace zorvqi::ui
