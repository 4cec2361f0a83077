/*
 * Composes a push service's title and body for a round in UTF-8, listing articles newest first,
 * one line each, in Markdown or plain form. `fittedBody` precomputes the joined size for each
 * prefix of the lines and, when everything does not fit, keeps the longest prefix that still
 * leaves room for a "……另有 K 篇" line. `measuredSize` counts either bytes or UTF-16 units so each
 * service's own limit can be applied. `titledText` composes twice: once to measure the title, then
 * again with the body limited to whatever room the title leaves.
 */
#include "notify/push_message.h"

#include <vector>

#include "text/charset.h"
#include "text/number.h"

namespace zorvqi {
namespace {

// The text with every control byte (line breaks included) as a space.
std::string oneLine(std::string_view utf8) {
  // DEL (0x7F) is also replaced, as are all bytes below 0x20.
  std::string out(utf8);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

std::string articleLine(const RoundArticle& article, PushFormat format) {
  const std::string title = oneLine(gbkToUtf8(article.title));
  const std::string address = oneLine(gbkToUtf8(article.address));
  const std::string mark = article.key ? gbkToUtf8("【重点】") : std::string();
  if (format == PushFormat::Markdown)
    return "- " + mark + "[" + markdownEscaped(title) + "](" + markdownAddress(address) + ")";
  return mark + title + " " + address;
}

std::string leftOutLine(std::size_t count) {
  return gbkToUtf8("……另有 " + decimalText(static_cast<std::int64_t>(count)) + " 篇");
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : "\n") + parts[i];
  return out;
}

// The head and the lines joined by "\n", cut as the contract says.
std::string fittedBody(std::vector<std::string> head, const std::vector<std::string>& lines,
                       PushLimit limit) {
  const auto size = [&](std::string_view text) { return measuredSize(text, limit.measure); };
  // sizeWith[i] is the joined size of the head plus the first i lines. Each line adds 1 for the
  // "\n" before it, except the first line when there is no head.
  std::vector<std::size_t> sizeWith(lines.size() + 1);  // the joined size with the first i lines
  sizeWith[0] = size(joined(head));
  for (std::size_t i = 0; i < lines.size(); ++i)
    sizeWith[i + 1] = sizeWith[i] + (head.empty() && i == 0 ? 0 : 1) + size(lines[i]);
  std::size_t kept = lines.size();
  // Example: limit 40, no head, three lines of 15 give sizeWith [0,15,31,47]. Taking the left-out
  // line as 18, kept=2 needs 31+1+18=50, too much, while kept=1 needs 15+1+18=34 and stops. The
  // loop ends at kept 0 at the latest.
  if (sizeWith.back() > limit.size) {
    while (kept > 0) {
      --kept;
      const std::size_t separator = head.empty() && kept == 0 ? 0 : 1;
      if (sizeWith[kept] + separator + size(leftOutLine(lines.size() - kept)) <= limit.size) break;
    }
  }
  head.insert(head.end(), lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(kept));
  if (kept < lines.size()) head.push_back(leftOutLine(lines.size() - kept));
  return joined(head);
}

}  // namespace

// In UTF-16 units, continuation bytes are skipped and a 4-byte lead (0xF0 and up) counts 2 for its
// surrogate pair. For example "a", one CJK character and one emoji give 1+1+2=4.
std::size_t measuredSize(std::string_view utf8, PushMeasure measure) {
  if (measure == PushMeasure::Bytes) return utf8.size();
  std::size_t units = 0;
  for (char byte : utf8) {
    const auto c = static_cast<unsigned char>(byte);
    if ((c & 0xC0) == 0x80) continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::string markdownEscaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    // Backslash-escapes each Markdown special character, so a title cannot open emphasis, code or
    // a link.
    if (std::string_view("\\`*_[]<>~#|").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Percent-encodes the characters that would end or break a Markdown link target.
std::string markdownAddress(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case ' ':
        out += "%20";
        break;
      case '(':
        out += "%28";
        break;
      case ')':
        out += "%29";
        break;
      case '<':
        out += "%3C";
        break;
      case '>':
        out += "%3E";
        break;
      default:
        out += c;
    }
  }
  return out;
}

PushMessage composePushMessage(const RoundDigest& digest, PushFormat format, PushLimit limit) {
  PushMessage message;
  if (!digest.notice.empty()) {
    message.title = message.body = gbkToUtf8(digest.notice);
    return message;
  }
  message.title = gbkToUtf8("发现 " + decimalText(digest.storedCount) + " 篇新文章");
  std::vector<std::string> head;
  if (digest.droppedEarlier > 0)
    head.push_back(gbkToUtf8("（更早的 " + decimalText(digest.droppedEarlier) +
                             " 篇因推送一直失败已舍弃：超过 24 小时或 500 篇）"));
  std::vector<std::string> lines;
  // Iterates in reverse because the last stored article is the newest.
  for (auto article = digest.articles.rbegin(); article != digest.articles.rend(); ++article)
    lines.push_back(articleLine(*article, format));
  if (!digest.articles.empty()) message.newestAddress = oneLine(gbkToUtf8(digest.articles.back().address));
  message.body = fittedBody(head, lines, limit);
  return message;
}

std::string titledText(const RoundDigest& digest, PushFormat format, PushLimit limit, std::string_view before,
                       std::string_view after) {
  const std::string head =
      std::string(before) + composePushMessage(digest, format, {}).title + std::string(after);
  const std::size_t used = measuredSize(head, limit.measure);
  // Example: limit 100 and a head of 30 leave the body 70; a head at or over the limit leaves 0.
  limit.size = limit.size > used ? limit.size - used : 0;
  return head + composePushMessage(digest, format, limit).body;
}

}  // namespace zorvqi
