#include "text/charset.h"

#include <cstdint>

#include "text/code_tables.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// What an undecodable byte sequence (or a lone surrogate) reads as: U+FFFD in UTF-8 and
// UTF-16, "?" in the program's text.
constexpr char32_t kUndecodable = 0x110000;
constexpr char32_t kReplacement = 0xFFFD;

// The character beyond U+FFFF of a pair, or undecodable. Rare: kept out of the readers' way.
[[gnu::cold, gnu::noinline]] char32_t beyondBmpPairChar(const CodeTables& t, std::size_t pair) {
  for (const auto& [code, c] : t.beyondBmpPairs)
    if (code == pair) return c;
  return kUndecodable;
}

// Reads what starts at `pos` with a lead byte and a second byte below 0x40: a four-byte code,
// or else the lead byte alone, undecodable.
[[gnu::noinline]] char32_t readFourByteCode(std::string_view text, std::size_t& pos, const CodeTables& t) {
  if (!isFourByteCharAt(text, pos)) {
    ++pos;  // the second byte is a character of its own
    return kUndecodable;
  }
  const std::uint32_t index = fourByteIndex(reinterpret_cast<const unsigned char*>(text.data() + pos));
  pos += 4;
  if (index < kBmpFourByteEnd) return t.fromFourByteIndex[index] ? t.fromFourByteIndex[index] : kUndecodable;
  const std::uint32_t offset = index - kSupplementaryFirstIndex;
  return index >= kSupplementaryFirstIndex && offset < 0x100000 ? 0x10000 + offset : kUndecodable;
}

// Reads one character of program text at `pos`, advancing it. A pair (second byte 0x40 and
// up) is the common case and is looked at first.
[[gnu::always_inline]] inline char32_t readGbk(std::string_view text, std::size_t& pos, const CodeTables& t) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  if (lead == 0x80 || lead == 0xFF || pos + 1 >= text.size()) {
    ++pos;
    return lead == 0x80 ? t.fromShortCode[0x80] : kUndecodable;
  }
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  if (trail < 0x40) return readFourByteCode(text, pos, t);
  pos += 2;
  const std::size_t pair = std::size_t{lead} << 8 | trail;
  const char16_t c = t.fromShortCode[pair];
  return c ? c : beyondBmpPairChar(t, pair);
}

// Reads one UTF-8 code point at `pos`, advancing it; invalid input is undecodable.
char32_t readUtf8(std::string_view text, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(text[pos++]);
  if (b0 < 0x80) return b0;
  int need;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    c = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    c = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return kUndecodable;
  }
  for (int i = 0; i < need; ++i) {
    if (pos >= text.size()) return kUndecodable;
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < low || b > high) return kUndecodable;
    low = 0x80;
    high = 0xBF;
    c = c << 6 | (b & 0x3F);
    ++pos;
  }
  return c;
}

char32_t readUtf16(std::u16string_view text, std::size_t& pos) {
  const char16_t u = text[pos++];
  if (u < 0xD800 || u > 0xDFFF) return u;
  if (u <= 0xDBFF && pos < text.size() && text[pos] >= 0xDC00 && text[pos] <= 0xDFFF) {
    return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[pos++] - 0xDC00);
  }
  return kUndecodable;
}

void appendUtf16(std::u16string& out, char32_t c) {
  if (c > 0x10FFFF) {
    out.push_back(static_cast<char16_t>(kReplacement));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Writes one code point as program text (see appendGbk).
void writeGbk(std::string& out, char32_t c, const CodeTables& t) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  if (c > 0x10FFFF) {  // undecodable input
    out.push_back('?');
    return;
  }
  if (c >= 0x10000) {
    appendFourByteCode(out, kSupplementaryFirstIndex + (c - 0x10000));
    return;
  }
  if (const std::uint16_t code = t.toShortCode[c]; code >= 0x100) {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
  } else if (code != 0) {
    out.push_back(static_cast<char>(code));
  } else if (t.toFourByteIndex[c] != 0) {
    appendFourByteCode(out, t.toFourByteIndex[c] - 1u);
  } else {
    out.push_back('?');
  }
}

}  // namespace

void appendGbk(std::string& out, char32_t c) {
  writeGbk(out, c, codeTables());
}

void appendUtf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

namespace {

// ASCII reads and writes the same in GBK and UTF-8: a run of it is copied whole, found eight
// bytes at a time.
void copyAsciiRun(std::string& out, std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  pos = asciiRunEnd(text, pos);
  out.append(text.data() + start, pos - start);
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
  const CodeTables& t = codeTables();
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 2);
  for (std::size_t pos = 0; pos < gbk.size();) {
    copyAsciiRun(out, gbk, pos);
    if (pos < gbk.size()) appendUtf8(out, readGbk(gbk, pos, t));
  }
  return out;
}

std::string utf8ToGbk(std::string_view utf8) {
  const CodeTables& t = codeTables();
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    copyAsciiRun(out, utf8, pos);
    if (pos < utf8.size()) writeGbk(out, readUtf8(utf8, pos), t);
  }
  return out;
}

bool holdsBeyondGbk(std::string_view text) {
  const CodeTables& t = codeTables();
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = gbkCharLength(text, pos);
    if (length == 4) return true;
    if (length == 2 && t.gb18030Pair[std::size_t{static_cast<unsigned char>(text[pos])} << 8 |
                                     static_cast<unsigned char>(text[pos + 1])])
      return true;
    pos += length;
  }
  return false;
}

std::u16string gbkToUtf16(std::string_view gbk) {
  const CodeTables& t = codeTables();
  std::u16string out;
  out.reserve(gbk.size());
  for (std::size_t pos = 0; pos < gbk.size();) appendUtf16(out, readGbk(gbk, pos, t));
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) appendUtf16(out, readUtf8(utf8, pos));
  return out;
}

std::string utf16ToGbk(std::u16string_view utf16) {
  const CodeTables& t = codeTables();
  std::string out;
  out.reserve(utf16.size() * 2);
  for (std::size_t pos = 0; pos < utf16.size();) writeGbk(out, readUtf16(utf16, pos), t);
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t pos = 0; pos < utf16.size();) appendUtf8(out, readUtf16(utf16, pos));
  return out;
}

}  // namespace zorvqi
