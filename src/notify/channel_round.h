// A round's reminders through its list of channels.
//
// Contract: `deliverAtOnce` delivers the digest through every channel given, each on a thread of
// its own (with the calling thread's cancel flag), and returns when all have ended, their
// deliveries in the order given: one channel's slow or failing service delays the others by no
// more than its own time limit. `remindThroughChannels` does so for each channel of the list
// that the settings switch on and that sends for this digest, then writes each delivery's status
// lines in the order of the list (a null entry is skipped).
// Thread safety: any thread; the channels must be safe to deliver from any thread.
#pragma once

#include <vector>

#include "base/status_lines.h"
#include "notify/reminder_channel.h"

namespace zorvqi {

using ChannelList = std::vector<const ReminderChannel*>;

std::vector<Delivery> deliverAtOnce(const ChannelList& channels, const RoundDigest& digest);
void remindThroughChannels(const ChannelList& channels, const ReminderSettings& settings,
                           const RoundDigest& digest, StatusLines& status);

}  // namespace zorvqi
