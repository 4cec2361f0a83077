#include "ui/qtsupport/ui_thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "base/cancel_flag.h"

namespace zorvqi::ui {
namespace {

thread_local int waitDepth = 0;

// The nesting of the UI thread's waits, for as long as one wait lasts.
class WaitLevel {
 public:
  WaitLevel() : depth_(++waitDepth) {}
  ~WaitLevel() { --waitDepth; }
  WaitLevel(const WaitLevel&) = delete;
  WaitLevel& operator=(const WaitLevel&) = delete;
  bool innermost() const { return depth_ == waitDepth; }

 private:
  int depth_;
};

int millisecondsUntil(Deadline when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - SteadyClock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

bool onUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void runOnUiThread(const std::function<void()>& change) {
  if (onUiThread()) {
    change();
    return;
  }
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || programStopping()) return;
  const CancelFlag* flag = threadCancelFlag();
  QMetaObject::invokeMethod(
      app,
      [&change, flag] {
        if (flag && flag->isCancelled()) return;
        change();
      },
      Qt::BlockingQueuedConnection);
}

WaitResult UiEventPump::waitUntil(const std::function<bool()>& condition, Deadline deadline) {
  // Only the innermost wait checks when the loop goes idle: a condition may take something
  // (a lock's try_lock), which an outer wait must not do while an inner one still runs.
  const WaitLevel level;
  std::optional<WaitResult> outcome;
  for (;;) {
    QEventLoop loop;
    const WakeHook hook(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    outcome = waitOutcome(condition, deadline);
    if (outcome) return *outcome;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(millisecondsUntil(nextCheck(condition, deadline)));
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     [&] {
                       if (!level.innermost()) return;
                       outcome = waitOutcome(condition, deadline);
                       if (outcome) loop.quit();
                     });
    loop.exec();
    if (outcome) return *outcome;
  }
}

}  // namespace zorvqi::ui
