#include "notify/channel_round.h"

namespace zorvqi {

void remindThroughChannels(const ChannelList& channels, const ReminderSettings& settings,
                           const RoundDigest& digest, StatusLines& status) {
  for (const ReminderChannel* channel : channels) {
    if (!channel || !channel->switchedOn(settings) || !channel->sends(settings, digest)) continue;
    for (const std::string& line : channel->deliver(digest).lines) status.appendStatus(line);
  }
}

}  // namespace zorvqi
