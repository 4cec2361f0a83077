/*
 * Ends a round by taking its digest once. It then either sends only what channels carry, or
 * switches the tray, plays the sound and reminds through the channels.
 */
#include "monitor/round_end_reminder.h"

#include "notify/keyword_rules.h"

namespace zorvqi {

void roundEndReminder(ProgramState& state, MonitorView& view, const RoundEndSenders& senders) {
  const auto settings = state.reminderSettings.current();
  const RoundDigest digest = state.accumulators.takeAndReset();
  // A zero storedCount with a positive storedQuietly means only first runs stored: no tray, sound
  // or pending flag, just carried deliveries.
  if (digest.storedCount == 0 && digest.storedQuietly > 0) {  // only first runs stored
    carriedReminder(state, view, senders);
    return;
  }
  view.showNewArticleTray();
  if (roundPlaysSound(*settings)) view.playReminderSound();
  remindThroughChannels(senders.channels, *settings, digest, view);
  view.appendStatus("发现有新文章！单击托盘图标、左上角全部文章按钮或使用快捷键Alt+Q均可更新列表！");
  state.reminderPending.set();
}

void carriedReminder(ProgramState& state, MonitorView& view, const RoundEndSenders& senders) {
  remindThroughChannels(senders.channels, *state.reminderSettings.current(), RoundDigest{}, view);
}

}  // namespace zorvqi
