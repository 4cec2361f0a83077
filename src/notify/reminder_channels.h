// Every reminder channel of a program, in the order a round reports them: the mail, the POST,
// the WeChat push. A new channel is one class of its own and one entry here.
//
// Contract: the channels read the settings in force from the slot at each delivery; the mail
// also reads the clock. `list` gives them to the round end (monitor/round_end_reminder.h) and
// to `zorvqi-cli notify-test`; `mail` to the options window's test-and-save.
// Thread safety: as the channels; the slot and the clock must outlive the object.
#pragma once

#include "notify/channel_round.h"
#include "notify/mail_sender.h"
#include "notify/post_channel.h"
#include "notify/wechat_channel.h"

namespace zorvqi {

class ReminderChannels {
 public:
  ReminderChannels(const ReminderSettingsSlot& settings, const Clock& clock)
      : mail_(settings, clock), post_(settings), wechat_(settings) {}
  ReminderChannels(const ReminderChannels&) = delete;
  ReminderChannels& operator=(const ReminderChannels&) = delete;

  const MailSender& mail() const { return mail_; }
  ChannelList list() const { return {&mail_, &post_, &wechat_}; }

 private:
  MailSender mail_;
  PostChannel post_;
  WechatChannel wechat_;
};

}  // namespace zorvqi
