/*
 * Picks the channels that are switched on and send for a digest, delivers through them in parallel
 * and writes their status lines in list order.
 */
#include "notify/channel_round.h"

#include <thread>

#include "base/cancel_flag.h"

namespace zorvqi {

std::vector<Delivery> deliverAtOnce(const ChannelList& channels, const RoundDigest& digest) {
  std::vector<Delivery> deliveries(channels.size());
  CancelFlag* const flag = threadCancelFlag();
  std::vector<std::thread> threads;
  threads.reserve(channels.size());
  for (std::size_t i = 0; i < channels.size(); ++i) {
    threads.emplace_back([&, i] {
      // Each thread takes the caller's cancel flag, so cancelling the calling thread reaches every
      // delivery.
      ScopedThreadCancelFlag scope(flag);
      deliveries[i] = channels[i]->deliver(digest);
    });
  }
  // Each thread writes only its own slot, and all are joined before the vector is returned.
  for (std::thread& thread : threads) thread.join();
  return deliveries;
}

void remindThroughChannels(const ChannelList& channels, const ReminderSettings& settings,
                           const RoundDigest& digest, StatusLines& status) {
  ChannelList sending;
  for (const ReminderChannel* channel : channels)
    if (channel && channel->switchedOn(settings) && channel->sends(settings, digest))
      sending.push_back(channel);
  for (const Delivery& delivery : deliverAtOnce(sending, digest))
    for (const std::string& line : delivery.lines) status.appendStatus(line);
}

}  // namespace zorvqi
