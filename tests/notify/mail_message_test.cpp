/*
 * Tests the Base64 encoder, the encoded-word subject, the choice of charset and the headers of a
 * composed mail. Two local helpers check results on their own terms: base64Decoded reverses each
 * encoded word, and the whole-character checks confirm that a word ends on a character boundary.
 * The subject tests decode every word, join the bytes and compare them with the input. A dropped
 * or split character therefore shows up as a mismatch or as a broken boundary.
 */
#include "notify/mail_message.h"

#include <gtest/gtest.h>

#include <regex>

#include "notify/base64.h"
#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// Shifts six bits per character into an accumulator and emits a byte whenever eight or more bits
// are waiting. For example, "Zg" gives 12 bits, so 'f' comes out and four bits are left over.
// Stopping at '=' ignores the padding.
std::string base64Decoded(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned long bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    bits = (bits << 6) | alphabet.find(c);
    if ((count += 6) >= 8) out += static_cast<char>((bits >> (count -= 8)) & 0xFF);
  }
  return out;
}

// Whether a GBK text ends on a character boundary (no lead byte left without its second).
bool wholeCharacters(const std::string& gbk) {
  std::size_t at = 0;
  while (at < gbk.size()) {
    // A lead byte in the last position has no second byte, which means the text was cut inside a
    // character. Otherwise gbkCharLength steps past the whole character.
    if (isGbkLeadByte(static_cast<unsigned char>(gbk[at])) && at + 1 == gbk.size()) return false;
    at += gbkCharLength(gbk, at);
  }
  return true;
}

TEST(Base64, EncodesTheStandardVectorsAndWrapsAt76) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) EXPECT_EQ(base64Encode(plain), encoded) << plain;
  EXPECT_EQ(base64Encode(std::string("\xff\xfe\x00", 3)), "//4A");

  // 58 bytes are more than one line holds. The split comes after 57 bytes, whose 76 Base64
  // characters fill the first line, and every line, the last one included, ends in CRLF.
  const std::string lines = base64Lines(std::string(58, 'a'));
  EXPECT_EQ(lines, base64Encode(std::string(57, 'a')) + "\r\n" + base64Encode("a") + "\r\n");
  EXPECT_EQ(lines.find("\r\n"), 76u);
  EXPECT_EQ(base64Lines(""), "");
}

TEST(MailMessage, SubjectWordsStayShortAndNeverSplitACharacter) {
  std::string subject = "发现 3 篇新文章 ";
  // Forty repetitions make the subject far longer than a single encoded word can hold.
  for (int i = 0; i < 40; ++i) subject += "提醒";
  const std::string encoded = encodedSubject(subject);
  const std::regex word("=\\?GBK\\?B\\?([A-Za-z0-9+/=]+)\\?=");
  std::size_t words = 0;
  std::string joined;
  for (std::sregex_iterator it(encoded.begin(), encoded.end(), word), end; it != end; ++it) {
    ++words;
    // No encoded word may exceed 75 characters. The newline count below equals words minus one, so
    // the words are separated by folded line breaks.
    EXPECT_LE(it->length(), 75);
    const std::string bytes = base64Decoded((*it)[1]);
    EXPECT_TRUE(wholeCharacters(bytes)) << it->str();
    joined += bytes;
  }
  EXPECT_GT(words, 1u);
  EXPECT_EQ(joined, subject);
  EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '\n'), static_cast<long>(words - 1));
  // As the header writes it, no line passes 76 characters, the first with its name included.
  const std::string header = "Subject: " + encoded + "\r\n";
  for (std::size_t from = 0, end; (end = header.find("\r\n", from)) != std::string::npos; from = end + 2)
    EXPECT_LE(end - from, 76u) << header.substr(from, end - from);
  EXPECT_EQ(encodedSubject(""), "");
  // A single two-byte character fits in one word, so the result is exactly one word with no
  // folding.
  EXPECT_EQ(encodedSubject("\xb7\xa2"), "=?GBK?B?" + base64Encode("\xb7\xa2") + "?=");
}

// Whether a UTF-8 text starts and ends on a character boundary.
bool wholeUtf8Characters(const std::string& utf8) {
  return utf16ToUtf8(utf8ToUtf16(utf8)) == utf8 && utf8.find("\xEF\xBF\xBD") == std::string::npos;
}

// 😀 is four bytes in UTF-8 and in program text, 中 three and two: words of UTF-8 split nowhere
// inside one of them.
TEST(MailMessage, Utf8SubjectWordsNeverSplitACharacter) {
  std::string subject = "发现 3 篇新文章 ";
  for (int i = 0; i < 30; ++i)
    subject +=
        "中\x94\x39\xFC\x36"
        "a";
  const std::string encoded = encodedSubject(subject, MailCharset::Utf8);
  const std::regex word("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]+)\\?=");
  std::size_t words = 0;
  std::string joined;
  for (std::sregex_iterator it(encoded.begin(), encoded.end(), word), end; it != end; ++it) {
    ++words;
    EXPECT_LE(it->length(), 75);
    const std::string bytes = base64Decoded((*it)[1]);
    EXPECT_TRUE(wholeUtf8Characters(bytes)) << it->str();
    joined += bytes;
  }
  EXPECT_GT(words, 1u);
  // The subject is written as GBK bytes, so the joined UTF-8 words are compared with its
  // conversion rather than with the subject itself.
  EXPECT_EQ(joined, gbkToUtf8(subject));
  EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '\n'), static_cast<long>(words - 1));
}

struct CharsetCase {
  const char* name;
  std::string subject;
  std::string body;
  MailCharset charset;
};

class MailCharsetTable : public ::testing::TestWithParam<CharsetCase> {};

// A mail stays GBK while all its text is GBK; a character GBK lacks, in the subject or the
// body, makes the whole mail UTF-8, and then subject and body carry every character.
TEST_P(MailCharsetTable, FollowsTheText) {
  const CharsetCase& c = GetParam();
  MailMessage mail;
  mail.from = "me@163.com";
  mail.to = "you@example.org";
  mail.subject = c.subject;
  mail.body = c.body;
  mail.date = {2024, 3, 5, 10, 7, 0};
  EXPECT_EQ(mailCharsetOf(mail), c.charset);
  const std::string text = composeMail(mail);
  const bool utf8 = c.charset == MailCharset::Utf8;
  EXPECT_NE(text.find(utf8 ? "\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                           : "\r\nContent-Type: text/plain; charset=GBK\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nSubject: " + encodedSubject(c.subject, c.charset) + "\r\n"), std::string::npos);
  // The body starts after the blank line that ends the headers. It consists of the Base64 lines of
  // the body, converted to UTF-8 first when the mail is UTF-8.
  EXPECT_EQ(text.substr(text.find("\r\n\r\n") + 4), base64Lines(utf8 ? gbkToUtf8(c.body) : c.body));
}

INSTANTIATE_TEST_SUITE_P(
    Mails, MailCharsetTable,
    ::testing::Values(CharsetCase{"AllGbk", "发现 1 篇新文章 ", "\r\n标题\x80：http://a/1", MailCharset::Gbk},
                      CharsetCase{"EmojiInBody", "发现 1 篇新文章 ", "\r\n标题\x94\x39\xE6\x37：http://a/1",
                                  MailCharset::Utf8},
                      CharsetCase{"EmojiInSubject", "发现 1 篇新文章 \x94\x39\xFC\x36",
                                  "\r\n标题：http://a/1", MailCharset::Utf8},
                      CharsetCase{"GbExtensionPair", "发现 1 篇新文章 ", "\r\n\xFE\x9F：http://a/1",
                                  MailCharset::Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailMessage, DateCarriesTheWeekdayAndTheLocalOffset) {
  const std::pair<LocalTime, const char*> dates[] = {
      {{2024, 3, 5, 10, 7, 0}, "Tue, 05 Mar 2024 10:07:00 "},
      {{2000, 2, 29, 23, 59, 59}, "Tue, 29 Feb 2000 23:59:59 "},
      {{1999, 12, 31, 0, 0, 1}, "Fri, 31 Dec 1999 00:00:01 "},
      {{2026, 1, 1, 8, 0, 0}, "Thu, 01 Jan 2026 08:00:00 "},
  };
  for (const auto& [time, prefix] : dates) {
    const std::string text = mailDateText(time);
    // The last five characters, the zone offset, are left out of the exact comparison because they
    // depend on the machine's local time zone. They only have to match a sign followed by four
    // digits.
    EXPECT_EQ(text.substr(0, text.size() - 5), prefix);
    EXPECT_TRUE(std::regex_match(text.substr(text.size() - 5), std::regex("[+-][0-9]{4}"))) << text;
  }
}

TEST(MailMessage, HeadersAreCompleteAndAddressesCannotSplitThem) {
  MailMessage mail;
  mail.from = "me@163.com\r\nBcc: evil@x";
  mail.to = "you@example.org";
  mail.subject = "发现 0 篇新文章 ";
  mail.body = "\r\n标题：http://a/1";
  mail.date = {2024, 3, 5, 10, 7, 0};
  mail.messageId = newMessageId(mail.date, mail.to);
  const std::string text = composeMail(mail);

  // The CR LF inside the From value is removed, so the Bcc text stays on the From line and no
  // extra header appears. From, To and Subject open the mail in that order.
  EXPECT_EQ(text.find("From: me@163.comBcc: evil@x\r\nTo: you@example.org\r\nSubject: =?GBK?B?"), 0u) << text;
  for (const char* header :
       {"\r\nDate: Tue, 05 Mar 2024 10:07:00 ", "\r\nMessage-ID: <20240305100700.", "@example.org>\r\n",
        "\r\nMIME-Version: 1.0\r\n", "\r\nContent-Type: text/plain; charset=GBK\r\n",
        "\r\nContent-Transfer-Encoding: base64\r\n\r\n"})
    EXPECT_NE(text.find(header), std::string::npos) << header;
  EXPECT_EQ(text.substr(text.find("\r\n\r\n") + 4), base64Lines(mail.body));
  // A second id made from the same date and recipient differs from the first, so an id depends on
  // more than those two inputs.
  EXPECT_NE(newMessageId(mail.date, mail.to), mail.messageId);
}

}  // namespace
}  // namespace zorvqi
