/*
 * Delivers the test digest through the first non-null channel in the list whose name matches, and
 * otherwise returns that cause as a failure.
 */
#include "notify/channel_test_message.h"

namespace zorvqi {

Delivery deliverTestMessage(const ChannelList& channels, const std::string& name) {
  for (const ReminderChannel* channel : channels) {
    if (channel && channel->name() == name) return channel->deliver(testDigest());
  }
  const std::string cause = "没有这个提醒渠道：" + name;
  return Delivery{Status::failure(cause), cause, {}};
}

}  // namespace zorvqi
