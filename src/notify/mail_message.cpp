/*
 * Writes the reminder mail in wire form. composeMail picks one charset for the whole mail and then
 * builds each header: the subject as folded RFC 2047 words sized by wordBytesAfter, and the date
 * with a computed weekday and the local UTC offset. The body goes in base64, and line breaks are
 * removed from the addresses and message id.
 */
#include "notify/mail_message.h"

#include <cstdio>
#include <ctime>
#include <random>

#include "notify/base64.h"
#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// A header line holds at most 76 characters: the first holds "Subject: " before its word, each
// folded one a space.
constexpr std::size_t kLineLimit = 76;
constexpr std::size_t kFirstLineLead = 9;  // "Subject: "
constexpr std::size_t kFoldedLineLead = 1;

// The bytes an encoded word may carry on a line that starts with `lead` characters: every 3
// bytes take 4 base64 characters besides the word's prefix and its closing "?=".
std::size_t wordBytesAfter(std::size_t lead, std::string_view prefix) {
  return (kLineLimit - lead - prefix.size() - 2) / 4 * 3;
}

std::size_t utf8CharLength(std::string_view text, std::size_t pos) {
  std::size_t end = pos + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - pos;
}

std::string withoutLineBreaks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// "+0800": the offset the local time zone has at that time.
std::string utcOffsetText(const LocalTime& time) {
  std::tm t = tmOf(time);
  // mktime reads the fields as local time; the resulting seconds offset, e.g. 28800, becomes 480
  // minutes, written "+0800". If mktime fails the offset stays "+0000".
  const std::time_t at = std::mktime(&t);
  std::tm local{};
  long offset = 0;
  if (at != static_cast<std::time_t>(-1) && localtime_r(&at, &local)) offset = local.tm_gmtoff / 60;
  const char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  return sign + twoDigits(static_cast<int>(offset / 60)) + twoDigits(static_cast<int>(offset % 60));
}

// 0 for Sunday; the proleptic Gregorian calendar (Sakamoto's method).
int weekday(int year, int month, int day) {
  static const int shift[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the year before. For 5 March 2024 this gives (2024 +
  // 506 - 20 + 5 + 2 + 5) % 7 = 2, Tuesday.
  if (month < 3) year -= 1;
  const int w = (year + year / 4 - year / 100 + year / 400 + shift[(month + 11) % 12] + day) % 7;
  return w < 0 ? w + 7 : w;
}

std::string domainOf(std::string_view address) {
  const std::size_t at = address.rfind('@');
  const std::string domain = at == std::string_view::npos ? "" : withoutLineBreaks(address.substr(at + 1));
  // An address with no "@", or nothing after it, takes the placeholder domain.
  return domain.empty() ? "zorvqi.localhost" : domain;
}

}  // namespace

MailCharset mailCharsetOf(const MailMessage& mail) {
  return holdsBeyondGbk(mail.subject) || holdsBeyondGbk(mail.body) ? MailCharset::Utf8 : MailCharset::Gbk;
}

std::string encodedSubject(std::string_view subject, MailCharset charset) {
  const bool utf8 = charset == MailCharset::Utf8;
  const std::string bytes = utf8 ? gbkToUtf8(subject) : std::string(subject);
  const std::string_view prefix = utf8 ? "=?UTF-8?B?" : "=?GBK?B?";
  std::string out;
  std::size_t start = 0;
  // Each pass fills one encoded word with whole characters up to its line's byte budget; an empty
  // subject gives an empty result.
  while (start < bytes.size()) {
    const std::size_t wordBytes = wordBytesAfter(out.empty() ? kFirstLineLead : kFoldedLineLead, prefix);
    std::size_t end = start;
    while (end < bytes.size()) {
      const std::size_t length = utf8 ? utf8CharLength(bytes, end) : gbkCharLength(bytes, end);
      // Every character is smaller than the byte budget, so each word takes at least one character
      // and the loop always advances.
      if (end + length - start > wordBytes) break;
      end += length;
    }
    if (!out.empty()) out += "\r\n ";
    out += std::string(prefix) + base64Encode(std::string_view(bytes).substr(start, end - start)) + "?=";
    start = end;
  }
  return out;
}

std::string mailDateText(const LocalTime& time) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // An out-of-range month falls back to January only to keep the name-table index valid.
  const int month = time.month >= 1 && time.month <= 12 ? time.month : 1;
  return std::string(days[weekday(time.year, month, time.day)]) + ", " + twoDigits(time.day) + " " +
         months[month - 1] + " " + std::to_string(time.year) + " " + twoDigits(time.hour) + ":" +
         twoDigits(time.minute) + ":" + twoDigits(time.second) + " " + utcOffsetText(time);
}

std::string newMessageId(const LocalTime& time, std::string_view senderAddress) {
  // Each thread has its own engine, seeded once, so no lock is needed.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char unique[17];
  std::snprintf(unique, sizeof unique, "%016llx", static_cast<unsigned long long>(random()));
  return "<" + std::to_string(time.year) + twoDigits(time.month) + twoDigits(time.day) +
         twoDigits(time.hour) + twoDigits(time.minute) + twoDigits(time.second) + "." + unique + "@" +
         domainOf(senderAddress) + ">";
}

std::string composeMail(const MailMessage& mail) {
  std::string text;
  text += "From: " + withoutLineBreaks(mail.from) + "\r\n";
  text += "To: " + withoutLineBreaks(mail.to) + "\r\n";
  const MailCharset charset = mailCharsetOf(mail);
  text += "Subject: " + encodedSubject(mail.subject, charset) + "\r\n";
  text += "Date: " + mailDateText(mail.date) + "\r\n";
  text += "Message-ID: " + withoutLineBreaks(mail.messageId) + "\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += charset == MailCharset::Utf8 ? "Content-Type: text/plain; charset=UTF-8\r\n"
                                       : "Content-Type: text/plain; charset=GBK\r\n";
  text += "Content-Transfer-Encoding: base64\r\n";
  text += "\r\n";
  // The body is converted only for UTF-8, so a GBK mail carries its bytes unchanged.
  text += base64Lines(charset == MailCharset::Utf8 ? gbkToUtf8(mail.body) : mail.body);
  return text;
}

}  // namespace zorvqi
