#include "ui/popup/popup_auto_clear.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "base/event_pump.h"
#include "ui/qtsupport/ui_thread.h"

namespace zorvqi::ui {
namespace {

constexpr int kPumpMilliseconds = 10;

// One task's loop; the functions live as long as the object that started it, which waits
// for this thread before it goes.
void countDownThenClear(std::atomic<int>& countdown, std::atomic<int>& ticks,
                        const std::function<bool()>& pointerOnList, const std::function<void()>& clear,
                        std::chrono::milliseconds tick) {
  countdown.store(PopupAutoClear::kTicks);
  do {
    bool onList = false;
    runOnUiThread([&] { onList = pointerOnList && pointerOnList(); });
    if (threadWorkAbandoned()) return;
    if (onList) {
      countdown.store(PopupAutoClear::kTicks);
    } else {
      countdown.fetch_sub(1);
    }
    ticks.fetch_add(1);
    pauseFor(tick);
    if (threadWorkAbandoned()) return;
  } while (countdown.load() > 0);
  runOnUiThread(clear);
}

}  // namespace

PopupAutoClear::PopupAutoClear(std::function<bool()> pointerOnList, std::function<void()> clear,
                               std::chrono::milliseconds tick)
    : pointerOnList_(std::move(pointerOnList)), clear_(std::move(clear)), tick_(tick) {}

PopupAutoClear::~PopupAutoClear() {
  for (TrackedThread& task : tasks_) task.flag->cancel();
  wakeAllWaits();
  // A task may be blocked in its queued call: keep the events going (even while the program
  // stops, when waits no longer pump) until every task has ended.
  for (TrackedThread& task : tasks_) {
    while (!task.done->load()) QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpMilliseconds);
    task.thread.join();
  }
}

void PopupAutoClear::start() {
  joinFinishedThreads(tasks_);
  tasks_.push_back(
      startTrackedThread(std::make_shared<CancelFlag>(), [this, countdown = countdown_, ticks = ticks_] {
        countDownThenClear(*countdown, *ticks, pointerOnList_, clear_, tick_);
      }));
}

}  // namespace zorvqi::ui
