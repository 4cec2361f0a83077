// The test message "zorvqi 测试消息" sent through one push service on a thread of its own, for
// the 测试 buttons of the page 推送渠道.
//
// Contract: `start(name, push, onEnd)` takes the reminder settings in force with the push
// services' keys replaced by `push` (what the page's boxes hold, saved or not) and, on a thread
// of its own, delivers the test digest through the reminder channel of that name as
// `zorvqi-cli notify-test NAME` does (notify/reminder_channels.h): the service's answer, or the
// cause of the failure, within the channel's time limit. The delivery comes back to `onEnd` on
// the UI thread. A service already under test refuses a second start (false); several
// services may be under test at once. `busy()` tells whether any test is under way. The
// destructor cancels the tests under way (each ends within about a second), waits for them and
// drops their results.
// Thread safety: UI thread only; the settings slot, the clock and the database must outlive
// the object.
#pragma once

#include <QObject>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/tracked_thread.h"
#include "notify/reminder_channel.h"
#include "notify/reminder_settings.h"

namespace zorvqi {
class Database;
}

namespace zorvqi::ui {

class PushTestSender : public QObject {
 public:
  using OnEnd = std::function<void(const Delivery& delivery)>;

  PushTestSender(const ReminderSettingsSlot& settings, const Clock& clock, Database& database)
      : settings_(settings), clock_(clock), database_(database) {}
  ~PushTestSender() override;
  PushTestSender(const PushTestSender&) = delete;
  PushTestSender& operator=(const PushTestSender&) = delete;

  bool start(const std::string& name, const PushSettings& push, OnEnd onEnd);
  bool busy() const { return !testing_.empty(); }

 private:
  void finish(const std::string& name, const Delivery& delivery, const OnEnd& onEnd);

  const ReminderSettingsSlot& settings_;
  const Clock& clock_;
  Database& database_;
  std::set<std::string> testing_;
  std::vector<TrackedThread> threads_;
};

}  // namespace zorvqi::ui
