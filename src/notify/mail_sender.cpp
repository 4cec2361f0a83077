/*
 * Builds the reminder mail from the settings in force and a round's digest, sends it over SMTP and
 * turns the outcome into a `Delivery` with one status line. `sendReminderMail` reads a fresh
 * settings snapshot on each call, rejects missing sender, recipient or server before any
 * connection, then maps each `SmtpOutcome` to its line. As a channel, `sends` applies the mail
 * rule to the same `mailText` the body uses, and `deliver` adds the instruction line after the
 * mail's own line for real rounds only.
 */
#include "notify/mail_sender.h"

#include "notify/keyword_rules.h"
#include "notify/mail_account.h"
#include "notify/mail_message.h"
#include "text/number.h"

namespace zorvqi {
namespace {

const char* const kConnectFailedLine = "邮件通知失败！请检查配置或网络！";

// The line is both the delivery's answer and its only status line; on failure it is also the
// status cause.
Delivery said(const std::string& line, bool delivered) {
  return Delivery{delivered ? Status::success() : Status::failure(line), line, {line}};
}

}  // namespace

std::string mailText(const RoundDigest& digest) {
  std::string text;
  // Each article starts with "\r\n", so a non-empty text begins with a line break. Two articles
  // give "\r\nA：u1\r\nB：u2"; an empty digest gives "".
  for (const RoundArticle& article : digest.articles) text += "\r\n" + article.title + "：" + article.address;
  return text;
}

Delivery MailSender::sendReminderMail(const RoundDigest& digest) const {
  // One snapshot for the whole call, so the checks and the mail use the same settings even if they
  // are replaced meanwhile.
  const auto s = settings_.current();
  const auto server = mailServer(s->mailServerAddress, s->mailDomain, s->mailCertificateFile);
  // Fails with the generic line without opening any connection.
  if (s->senderAccount.empty() || s->recipient.empty() || !server) return said(kConnectFailedLine, false);
  const LocalTime now = clock_.now();
  MailMessage mail;
  mail.from = senderAddress(s->senderAccount, s->mailDomain);
  mail.to = s->recipient;
  // A non-empty notice marks a test digest: it becomes both subject and body.
  mail.subject = digest.notice.empty()
                     ? "发现 " + decimalText(digest.storedCount) + " 篇新文章 " + s->mailSubject
                     : digest.notice;
  mail.body = digest.notice.empty() ? mailText(digest) : digest.notice;
  mail.date = now;
  mail.messageId = newMessageId(now, mail.from);

  const SmtpResult result = sendSmtpMail(*server, {s->senderAccount, s->senderPassword},
                                         {mail.from, mail.to, composeMail(mail)}, limits_);
  switch (result.outcome) {
    case SmtpOutcome::Done:
      return said(server->inClear ? "已发邮件通知（未加密）" : "已发邮件通知", true);
    case SmtpOutcome::NoTls:
      return said("邮件通知失败：服务器不支持加密连接", false);
    case SmtpOutcome::ConnectFailed:
      // The connection or the login failed: the line keeps the program's words and adds why.
      return said(result.cause.empty() ? std::string(kConnectFailedLine)
                                       : std::string(kConnectFailedLine) + "：" + result.cause,
                  false);
    case SmtpOutcome::Refused:
      return said("邮件通知失败：" + result.cause, false);
  }
  // Any outcome not handled above falls back to the generic failure line.
  return said(kConnectFailedLine, false);
}

bool MailSender::sends(const ReminderSettings& settings, const RoundDigest& digest) const {
  return roundSendsMail(settings, digest.keyArticleSeen, mailText(digest));
}

Delivery MailSender::deliver(const RoundDigest& digest) const {
  Delivery delivery = sendReminderMail(digest);
  // A test digest's delivery carries only the mail's own line.
  if (digest.notice.empty()) delivery.lines.push_back("已发出邮件提醒指令");
  return delivery;
}

}  // namespace zorvqi
