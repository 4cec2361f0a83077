// The one message of a round for a push service: a title and a body of one line per article.
//
// Contract: `composePushMessage` writes, in UTF-8, the title "发现 N 篇新文章" (N the digest's
// stored count) and a body that lists the digest's articles newest first (the last stored
// first), one a line: "【重点】" before a key article, then its title and address: in
// `Markdown` as "- [title](address)" with the title's markdown characters escaped by a
// backslash and the address's blanks, parentheses and angle brackets percent-encoded, in
// `Plain` as title + " " + address. Line breaks and other controls inside a title or an address
// become spaces, so an article stays one line. When earlier failed deliveries dropped articles,
// the first line says how many. A body longer than `limit` (in UTF-8 bytes or UTF-16 units) is
// cut after a whole line and ends with the line "……另有 K 篇", K the articles left out; the cut
// body, that line included, fits the limit. A test digest's title and body are its notice.
// `newestAddress` is the newest article's address (empty for a test). `titledText` is for the
// services that take title and body as one text.
// Thread safety: pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "notify/round_digest.h"

namespace zorvqi {

enum class PushFormat { Markdown, Plain };
enum class PushMeasure { Bytes, Utf16Units };

struct PushLimit {
  std::size_t size = 20000;
  PushMeasure measure = PushMeasure::Bytes;
};

struct PushMessage {
  std::string title;
  std::string body;
  std::string newestAddress;
};

PushMessage composePushMessage(const RoundDigest& digest, PushFormat format, PushLimit limit);
// One text of the title between `before` and `after`, then the body; the whole within `limit`.
std::string titledText(const RoundDigest& digest, PushFormat format, PushLimit limit, std::string_view before,
                       std::string_view after);

std::size_t measuredSize(std::string_view utf8, PushMeasure measure);
std::string markdownEscaped(std::string_view utf8);
std::string markdownAddress(std::string_view utf8);

}  // namespace zorvqi
