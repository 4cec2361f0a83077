// The reminder mail as it goes over the wire: headers and a base64 body.
//
// Contract: `composeMail` writes From, To, Subject, Date, Message-ID, MIME-Version,
// Content-Type (text/plain, charset GBK or UTF-8) and Content-Transfer-Encoding (base64), a
// blank line and the body in base64 lines, every line ended by "\r\n". The mail is in GBK while
// its subject and body are all GBK, the body's bytes exactly as given; once either holds a
// character GBK lacks (a four-byte code, charset.h) subject and body go in UTF-8 and the mail
// declares UTF-8, so no character is lost. Line breaks in the addresses are dropped so a header
// cannot be split. `encodedSubject` is the subject as RFC 2047 encoded words ("=?GBK?B?...?="
// or "=?UTF-8?B?...?="), never splitting a character, folded with "\r\n " so that no line of
// the Subject header, the first with "Subject: " included, passes 76 characters.
// `mailDateText` is the RFC 5322 date of a local time with the local offset from UTC
// ("Tue, 05 Mar 2024 10:07:00 +0800"). `newMessageId` is "<" + time + "." + 16 random
// hexadecimal digits + "@" + the sender's domain + ">".
// Thread safety: pure functions, except that `newMessageId` draws random numbers.
#pragma once

#include <string>
#include <string_view>

#include "base/clock.h"

namespace zorvqi {

struct MailMessage {
  std::string from;
  std::string to;
  std::string subject;  // program text (GBK)
  std::string body;     // program text (GBK)
  LocalTime date;
  std::string messageId;
};

enum class MailCharset { Gbk, Utf8 };

// Gbk while the subject and the body are all GBK, Utf8 otherwise.
MailCharset mailCharsetOf(const MailMessage& mail);

std::string composeMail(const MailMessage& mail);
std::string encodedSubject(std::string_view subject, MailCharset charset = MailCharset::Gbk);
std::string mailDateText(const LocalTime& time);
std::string newMessageId(const LocalTime& time, std::string_view senderAddress);

}  // namespace zorvqi
