// The UI thread's pump and the workers' blocking calls into it.
#include "ui/qtsupport/ui_thread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>

#include "base/cancel_flag.h"

using namespace std::chrono_literals;

class UiThreadTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }

  // The UI thread waits for a worker that makes blocking calls into the UI thread: the wait
  // runs the calls, and timers of the window keep firing meanwhile.
  void waitKeepsTheUiThreadWorking() {
    std::atomic<bool> done{false};
    int changes = 0;
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    std::thread worker([&] {
      for (int i = 0; i < 20; ++i) {
        zorvqi::ui::runOnUiThread([&] {
          QVERIFY(zorvqi::ui::onUiThread());
          ++changes;
        });
        std::this_thread::sleep_for(5ms);
      }
      done = true;
    });
    const auto result =
        zorvqi::threadPump().waitUntil([&] { return done.load(); }, zorvqi::SteadyClock::now() + 10s);
    worker.join();
    QCOMPARE(result, zorvqi::WaitResult::Satisfied);
    QCOMPARE(changes, 20);
    QVERIFY(ticks > 5);
  }

  // A change handed over by a worker that is abandoned before it runs never lands.
  void cancelledWorkersChangesAreDropped() {
    zorvqi::CancelFlag flag;
    int changes = 0;
    std::thread worker([&] {
      zorvqi::ScopedThreadCancelFlag scope(&flag);
      flag.cancel();
      zorvqi::ui::runOnUiThread([&] { ++changes; });
    });
    zorvqi::threadPump().waitUntil(nullptr, zorvqi::SteadyClock::now() + 100ms);
    worker.join();
    QCOMPARE(changes, 0);
  }

  // A worker's wake ends the UI thread's wait at once, though no event of the window comes.
  void aWakeEndsTheWaitAtOnce() {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      std::this_thread::sleep_for(20ms);
      done = true;
      zorvqi::wakeAllWaits();
    });
    QElapsedTimer timer;
    timer.start();
    const auto result =
        zorvqi::threadPump().waitUntil([&] { return done.load(); }, zorvqi::SteadyClock::now() + 10s);
    worker.join();
    QCOMPARE(result, zorvqi::WaitResult::Satisfied);
    QVERIFY(timer.elapsed() < 500);
  }

  // A condition that an event of the UI thread makes true is seen once that event has run.
  void aConditionSetByAnEventIsSeen() {
    bool shown = false;
    QTimer::singleShot(20, [&] { shown = true; });
    QElapsedTimer timer;
    timer.start();
    const auto result =
        zorvqi::threadPump().waitUntil([&] { return shown; }, zorvqi::SteadyClock::now() + 10s);
    QCOMPARE(result, zorvqi::WaitResult::Satisfied);
    QVERIFY(timer.elapsed() < 500);
  }

  // With nothing happening, a wait checks its condition a few times, not every few
  // milliseconds, and ends at its deadline.
  void anIdleWaitSleeps() {
    int checks = 0;
    QElapsedTimer timer;
    timer.start();
    const auto result =
        zorvqi::threadPump().waitUntil([&] { return ++checks < 0; }, zorvqi::SteadyClock::now() + 300ms);
    QCOMPARE(result, zorvqi::WaitResult::TimedOut);
    QVERIFY(timer.elapsed() >= 300);
    QVERIFY2(checks <= 5, qPrintable(QString::number(checks)));
  }

  // A wait run by an event inside another wait: only the inner one checks until it ends, so
  // the outer condition, which takes a lock, is not taken from under the inner wait.
  void anOuterWaitChecksOnlyAfterTheInnerEnds() {
    std::mutex lock;
    bool innerDone = false;
    int outerChecksDuringInner = 0;
    bool innerRunning = false;
    QTimer::singleShot(0, [&] {
      innerRunning = true;
      bool released = false;
      QTimer::singleShot(50, [&] { released = true; });
      zorvqi::threadPump().waitUntil([&] { return released; }, zorvqi::SteadyClock::now() + 10s);
      innerRunning = false;
      innerDone = true;
    });
    const auto outer = [&] {
      if (innerRunning) ++outerChecksDuringInner;
      if (!innerDone || !lock.try_lock()) return false;
      lock.unlock();
      return true;
    };
    const auto result = zorvqi::threadPump().waitUntil(outer, zorvqi::SteadyClock::now() + 10s);
    QCOMPARE(result, zorvqi::WaitResult::Satisfied);
    QCOMPARE(outerChecksDuringInner, 0);
  }

 private:
  zorvqi::ui::UiEventPump pump_;
};

QTEST_MAIN(UiThreadTest)
#include "ui_thread_test.moc"
