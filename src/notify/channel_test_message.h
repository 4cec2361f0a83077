// The test message through one reminder channel chosen by name, as the options' push page sends
// it from a 测试 button.
//
// Contract: `deliverTestMessage(channels, name)` delivers the test digest (round_digest.h:
// "zorvqi 测试消息") through the channel of the list named `name` (whether switched on or not)
// and gives its delivery: the service's answer, or the failure with its cause. A name no
// channel of the list has gives the failure "没有这个提醒渠道：" + name. Defined in the core, so
// the message is program text (GBK) whichever file calls it.
// Thread safety: as the channel's `deliver`: any thread.
#pragma once

#include <string>

#include "notify/channel_round.h"

namespace zorvqi {

Delivery deliverTestMessage(const ChannelList& channels, const std::string& name);

}  // namespace zorvqi
