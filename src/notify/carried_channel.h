// A push channel that loses nothing: what it fails to deliver goes into its next message.
//
// Contract: wraps a push service's channel (push_service_channel.h) under the same name and
// switch. A round sends when its digest holds an article or the channel carries some. Each
// delivery sends the carried articles with the round's (the carried ones older, so listed after
// them; the title counts both), with a line saying how many were dropped earlier. When it fails,
// the round's articles join the carry, stamped with the clock's time; carried articles older
// than 24 hours are dropped, then the oldest beyond 500, and counted for that line. When it is
// delivered the carry is emptied. The status lines: "推送失败（" + label + "）：" + cause on the
// first failure only, "推送已恢复（" + label + "）" on the first delivery after failures; nothing
// otherwise. The carry and the failing state are kept in zorv.db (store/undelivered_reminders.h),
// read at the first use and written after each delivery, so a restart loses nothing; when the
// store cannot be used they live on in memory. A test digest (a notice) goes straight to the
// service and changes nothing.
// Thread safety: every member may be called from any thread; deliveries of one channel are
// made one at a time. The channel, the database and the clock must outlive the object.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "base/clock.h"
#include "notify/push_service_channel.h"
#include "store/undelivered_reminders.h"

namespace zorvqi {

class Database;

struct CarryLimits {
  std::int64_t maxAgeSeconds = 24 * 60 * 60;
  std::size_t maxArticles = 500;
};

class CarriedChannel : public ReminderChannel {
 public:
  CarriedChannel(const PushServiceChannel& service, Database& database, const Clock& clock,
                 CarryLimits limits = {})
      : service_(service), database_(database), clock_(clock), limits_(limits) {}

  std::string name() const override { return service_.name(); }
  bool switchedOn(const ReminderSettings& settings) const override { return service_.switchedOn(settings); }
  bool sends(const ReminderSettings& settings, const RoundDigest& digest) const override;
  Delivery deliver(const RoundDigest& digest) const override;

 private:
  // The carry, read from the store at the first use; call with the lock held.
  ChannelCarry& carry() const;
  RoundDigest withCarried(const RoundDigest& digest, const ChannelCarry& carry) const;
  void keepFailed(ChannelCarry& carry, const RoundDigest& digest) const;

  const PushServiceChannel& service_;
  Database& database_;
  const Clock& clock_;
  CarryLimits limits_;
  mutable std::mutex mutex_;
  mutable std::optional<ChannelCarry> carry_;
};

}  // namespace zorvqi
