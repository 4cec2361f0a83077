// The core half of the round-end reminder, run on the round's thread.
//
// Contract: `roundEndReminder` switches the tray to the new-article icon, plays the sound
// when the sound rule holds, then reminds through the program's list of channels
// (notify/channel_round.h: each channel switched on that sends for the round, with its own
// status lines in the list's order: the mail's line and "已发出邮件提醒指令", the POST's, the
// WeChat push's), writes the closing line, sets the program's pending reminder and resets the
// round's count and articles. An empty list sends nothing. A round whose only articles were
// stored quietly (plans' first runs) reminds of nothing of its own: its digest is taken and it goes on as
// `carriedReminder`. The round's
// digest is taken and reset in one step before anything is sent, so an article that a worker of another round
// stores meanwhile goes into the next reminder instead of being lost. It reads the settings, accumulators and
// pending flag of the `ProgramState` it is given. `carriedReminder`, for a round without news, sends
// only what channels still carry from failed deliveries (notify/carried_channel.h), so a quiet
// site does not leave those articles to lapse; the other channels send nothing for it.
// Thread safety: any thread.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "monitor/monitor_view.h"
#include "monitor/program_state.h"
#include "notify/channel_round.h"

namespace zorvqi {

// The channels of the round end, in the order they report; `nullptr` stands for none.
struct RoundEndSenders {
  RoundEndSenders() = default;
  RoundEndSenders(std::nullptr_t) {}
  RoundEndSenders(std::initializer_list<const ReminderChannel*> list) : channels(list) {}
  explicit RoundEndSenders(ChannelList list) : channels(std::move(list)) {}

  ChannelList channels;
};

void roundEndReminder(ProgramState& state, MonitorView& view, const RoundEndSenders& senders);
void carriedReminder(ProgramState& state, MonitorView& view, const RoundEndSenders& senders);

}  // namespace zorvqi
