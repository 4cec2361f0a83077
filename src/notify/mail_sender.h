// The reminder mail: `sendReminderMail`, and the mail as a round's reminder channel.
//
// Contract: `sendReminderMail` sends one mail with the reminder settings in force (read from
// the slot at each call): to the recipient, from the sender address (mail_account.h), through
// "smtp." + mail domain on port 25 or the "发件服务器地址" setting, checking the server's
// certificate by "发件服务器证书" when set. Subject "发现 " + the digest's stored count + " 篇新
// 文章 " + the mail subject; body the digest's mail text (`mailText`). A test digest's mail has
// its notice as subject and body. Its one status line: "邮件通知失败！请检查配置或网络！" +
// "：" + libcurl's words when the connection or the login failed (the line alone, without
// trying, when the sender account or the recipient is empty or the server address is malformed),
// "邮件通知失败：服务器不支持加密连接" when the server hides or refuses STARTTLS (no password goes out),
// "邮件通知失败：" + the server's reply when it refused the mail, "已发邮件通知" when it took it, or
// "已发邮件通知（未 加密）" when it took it over the smtp:// address the user named. Nothing is queued or
// retried. The call blocks until the server has answered or a limit has passed. As a channel ("mail"): on
// with the mail switch; a round sends when the mail rule holds (keyword_rules.h `roundSendsMail` on its mail
// text); its delivery is the mail with its line, then "已发出邮件提醒指令". Thread safety: every member may
// be called from any thread, from several at once; the slot and the clock must outlive the sender.
#pragma once

#include "base/clock.h"
#include "notify/reminder_channel.h"
#include "notify/reminder_settings.h"
#include "notify/smtp_client.h"

namespace zorvqi {

// "\r\n" + title + "：" + address per article, in the digest's order.
std::string mailText(const RoundDigest& digest);

class MailSender : public ReminderChannel {
 public:
  MailSender(const ReminderSettingsSlot& settings, const Clock& clock, SmtpLimits limits = {})
      : settings_(settings), clock_(clock), limits_(limits) {}

  Delivery sendReminderMail(const RoundDigest& digest) const;

  std::string name() const override { return "mail"; }
  bool switchedOn(const ReminderSettings& settings) const override { return settings.mail; }
  bool sends(const ReminderSettings& settings, const RoundDigest& digest) const override;
  Delivery deliver(const RoundDigest& digest) const override;

 private:
  const ReminderSettingsSlot& settings_;
  const Clock& clock_;
  SmtpLimits limits_;
};

}  // namespace zorvqi
