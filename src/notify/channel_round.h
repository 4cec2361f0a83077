// A round's reminders through its list of channels.
//
// Contract: `remindThroughChannels` delivers the digest through each channel of the list that
// the settings switch on and that sends for this digest, and writes each delivery's status
// lines in the order of the list (a null entry is skipped).
// Thread safety: any thread; the channels must be safe to deliver from it.
#pragma once

#include <vector>

#include "base/status_lines.h"
#include "notify/reminder_channel.h"

namespace zorvqi {

using ChannelList = std::vector<const ReminderChannel*>;

void remindThroughChannels(const ChannelList& channels, const ReminderSettings& settings,
                           const RoundDigest& digest, StatusLines& status);

}  // namespace zorvqi
