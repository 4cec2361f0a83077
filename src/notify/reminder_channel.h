// One way of reminding: the mail, the POST, the WeChat push, a push service.
//
// Contract: a channel has a name (how `zorvqi-cli notify-test` names it), says whether the
// settings switch it on and whether a round's digest gives it something to send, and
// delivers a digest: it formats its own message from the articles (or the digest's notice),
// sends it within its time limit, and returns the outcome with its cause, the service's
// answer and the status lines it writes. A channel never writes to the status box itself;
// the round writes the lines, in the order of its list. It reads the settings in force at
// each call.
// Thread safety: `deliver` may be called from any thread, from several at once; so may the rest.
#pragma once

#include <string>
#include <vector>

#include "base/status.h"
#include "notify/reminder_settings.h"
#include "notify/round_digest.h"

namespace zorvqi {

struct Delivery {
  Status outcome;                  // success, or the failure with its cause
  std::string answer;              // what the service answered (or the outcome's words), GBK
  std::vector<std::string> lines;  // the status lines of this delivery, in order
};

class ReminderChannel {
 public:
  virtual ~ReminderChannel() = default;

  virtual std::string name() const = 0;
  virtual bool switchedOn(const ReminderSettings& settings) const = 0;
  // Whether a round with this digest is one the channel reminds of (a switched-on channel).
  virtual bool sends(const ReminderSettings& settings, const RoundDigest& digest) const = 0;
  virtual Delivery deliver(const RoundDigest& digest) const = 0;
};

}  // namespace zorvqi
