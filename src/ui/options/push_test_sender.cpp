/*
 * Runs each test on a tracked thread of its own. start records the service in testing_ and copies
 * the settings in force with the page's push keys. The thread delivers through a private slot and
 * channel list, then queues finish onto this object's thread, where the name is cleared, ended
 * threads are joined and onEnd is called.
 */
#include "ui/options/push_test_sender.h"

#include <QMetaObject>
#include <memory>

#include "notify/channel_test_message.h"
#include "notify/reminder_channels.h"

namespace zorvqi::ui {
namespace {

// What the channel of that name answers to the test message, under the given settings.
Delivery testUnder(const std::string& name, ReminderSettings settings, const Clock& clock,
                   Database& database) {
  // A fresh slot holds the test settings, so the slot in force is left unchanged.
  ReminderSettingsSlot slot;
  slot.publish(std::move(settings));
  const ReminderChannels channels(slot, clock, database);
  return deliverTestMessage(channels.list(), name);
}

}  // namespace

PushTestSender::~PushTestSender() {
  // Every flag is cancelled before any join, so the tests wind down together rather than one after
  // another.
  for (TrackedThread& running : threads_) running.flag->cancel();
  for (TrackedThread& running : threads_) running.thread.join();
}

bool PushTestSender::start(const std::string& name, const PushSettings& push, OnEnd onEnd) {
  if (testing_.count(name)) return false;
  joinFinishedThreads(threads_);
  testing_.insert(name);
  ReminderSettings settings = *settings_.current();
  settings.push = push;
  threads_.push_back(startTrackedThread(
      std::make_shared<CancelFlag>(),
      [this, name, settings = std::move(settings), onEnd = std::move(onEnd)]() mutable {
        const Delivery delivery = testUnder(name, std::move(settings), clock_, database_);
        // Dropped when this object is gone first: its destructor waits for this thread.
        QMetaObject::invokeMethod(
            this, [this, name, delivery, onEnd] { finish(name, delivery, onEnd); }, Qt::QueuedConnection);
      }));
  return true;
}

void PushTestSender::finish(const std::string& name, const Delivery& delivery, const OnEnd& onEnd) {
  testing_.erase(name);
  joinFinishedThreads(threads_);
  if (onEnd) onEnd(delivery);
}

}  // namespace zorvqi::ui
