// Every reminder channel of a program, in the order a round reports them: the mail, the POST,
// the WeChat push, then the push services (ServerChan, PushPlus, WeCom, DingTalk, Feishu, Bark,
// ntfy, Gotify, Telegram), each carried (carried_channel.h). A new channel is one class of its
// own and one entry here.
//
// Contract: the channels read the settings in force from the slot at each delivery; the mail
// and the carries also read the clock, the carries keep what failed in the database. `list`
// gives them to the round end (monitor/round_end_reminder.h) and to `zorvqi-cli notify-test`;
// `mail` to the options window's test-and-save.
// Thread safety: as the channels; the slot, the clock and the database must outlive the object.
#pragma once

#include <array>

#include "notify/bark_channel.h"
#include "notify/carried_channel.h"
#include "notify/channel_round.h"
#include "notify/dingtalk_channel.h"
#include "notify/feishu_channel.h"
#include "notify/gotify_channel.h"
#include "notify/mail_sender.h"
#include "notify/ntfy_channel.h"
#include "notify/post_channel.h"
#include "notify/pushplus_channel.h"
#include "notify/serverchan_channel.h"
#include "notify/telegram_channel.h"
#include "notify/wechat_channel.h"
#include "notify/wecom_channel.h"

namespace zorvqi {

class ReminderChannels {
 public:
  // Out of line: the services' keys ("钉钉") are program text (GBK) only where the core is
  // compiled; made inline in a window's file, they would be UTF-8 and never found.
  ReminderChannels(const ReminderSettingsSlot& settings, const Clock& clock, Database& database);
  ReminderChannels(const ReminderChannels&) = delete;
  ReminderChannels& operator=(const ReminderChannels&) = delete;

  const MailSender& mail() const { return mail_; }
  ChannelList list() const {
    ChannelList channels{&mail_, &post_, &wechat_};
    for (const CarriedChannel& carried : carried_) channels.push_back(&carried);
    return channels;
  }

 private:
  MailSender mail_;
  PostChannel post_;
  WechatChannel wechat_;
  ServerChanChannel serverchan_;
  PushPlusChannel pushplus_;
  WecomChannel wecom_;
  DingtalkChannel dingtalk_;
  FeishuChannel feishu_;
  BarkChannel bark_;
  NtfyChannel ntfy_;
  GotifyChannel gotify_;
  TelegramChannel telegram_;
  std::array<CarriedChannel, 9> carried_;
};

}  // namespace zorvqi
