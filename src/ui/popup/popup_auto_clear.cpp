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
void countDownThenClear(std::atomic<int>& countdown, const std::function<bool()>& pointerOnList,
                        const std::function<void()>& clear, std::chrono::milliseconds tick) {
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
  for (Task& task : tasks_) task.flag->cancel();
  wakeAllWaits();
  // A task may be blocked in its queued call: keep the events going (even while the program
  // stops, when waits no longer pump) until every task has ended.
  for (Task& task : tasks_) {
    while (!task.done->load()) QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpMilliseconds);
    task.thread.join();
  }
}

void PopupAutoClear::start() {
  joinFinishedTasks();
  auto flag = std::make_shared<CancelFlag>();
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([this, flag, done, countdown = countdown_] {
    {
      ScopedThreadCancelFlag scope(flag.get());
      countDownThenClear(*countdown, pointerOnList_, clear_, tick_);
    }
    done->store(true);
    wakeAllWaits();
  });
  tasks_.push_back({std::move(thread), std::move(flag), std::move(done)});
}

void PopupAutoClear::joinFinishedTasks() {
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zorvqi::ui
