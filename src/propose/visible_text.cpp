/*
 * Turns raw GBK page text into what a reader sees and measures its width. `decodeEntities` moves
 * through the text one GBK character at a time. It replaces a reference when a ';' closes it
 * within a short reach and `referenceAt` names a character, and copies everything else.
 * `collapseBlanks` then folds blank runs into single spaces and drops them at both ends;
 * `visibleTextOf` applies the two in that order.
 */
#include "propose/visible_text.h"

#include <array>
#include <cstdint>

#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

constexpr std::size_t kLongestReference = 12;  // "&#x10FFFF;" and the named ones fit

struct NamedReference {
  std::string_view name;
  char32_t codePoint;
};

constexpr std::array<NamedReference, 6> kNamed = {{
    {"amp", U'&'},
    {"lt", U'<'},
    {"gt", U'>'},
    {"quot", U'"'},
    {"apos", U'\''},
    {"nbsp", U' '},
}};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The character a numeric reference body ("#123" or "#x7B") names; 0 when none.
char32_t numericReference(std::string_view body) {
  // The body includes the leading '#', so hex digits start at index 2 and decimal ones at 1;
  // "#x41" and "#65" both give 65.
  const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
  std::uint32_t value = 0;
  const std::size_t first = hex ? 2 : 1;
  // A body with no digits, such as "#" or "#x", names nothing.
  if (body.size() <= first) return 0;
  for (std::size_t i = first; i < body.size(); ++i) {
    const char c = body[i];
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return 0;
    }
    value = value * (hex ? 16U : 10U) + digit;
    // Stopping as soon as the value passes the last code point also keeps the next multiply inside
    // 32 bits; a value of 0 reads as "none", so "&#0;" stays as written.
    if (value > 0x10FFFF) return 0;
  }
  return static_cast<char32_t>(value);
}

char32_t referenceAt(std::string_view body) {
  if (!body.empty() && body[0] == '#') return numericReference(body);
  // Names are compared after lowering ASCII, so "&AMP;" decodes as "&" too.
  const std::string lowered = asciiLowered(body);
  for (const NamedReference& named : kNamed) {
    if (lowered == named.name) return named.codePoint;
  }
  return 0;
}

}  // namespace

std::string decodeEntities(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size());
  for (std::size_t i = 0; i < gbk.size();) {
    if (gbk[i] == '&') {
      const std::size_t semicolon = gbk.find(';', i + 1);
      // The semicolon must lie within kLongestReference bytes of the '&': "&amp;x" has it 4 bytes
      // on, body "amp"; a bare '&' in text, or a reference that names nothing, is copied as it
      // stands.
      if (semicolon != std::string_view::npos && semicolon - i <= kLongestReference) {
        const char32_t decoded = referenceAt(gbk.substr(i + 1, semicolon - i - 1));
        if (decoded != 0) {
          appendGbk(out, decoded);
          i = semicolon + 1;
          continue;
        }
      }
    }
    const std::size_t length = gbkCharLength(gbk, i);
    out.append(gbk.substr(i, length));
    i += length;
  }
  return out;
}

std::string collapseBlanks(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size());
  bool pendingBlank = false;
  for (const char c : gbk) {
    if (isBlank(c)) {
      // A blank only becomes pending once something has been written, and is only written before
      // the next non-blank, so leading and trailing blanks vanish: "  a \n b " gives "a b".
      pendingBlank = !out.empty();
      continue;
    }
    if (pendingBlank) out.push_back(' ');
    pendingBlank = false;
    out.push_back(c);
  }
  return out;
}

std::string visibleTextOf(std::string_view rawGbk) {
  return collapseBlanks(decodeEntities(rawGbk));
}

std::size_t displayWidth(std::string_view gbk) {
  std::size_t width = 0;
  // A character of more than one byte counts 2: "ab中" is 4 wide.
  for (std::size_t i = 0; i < gbk.size(); i += gbkCharLength(gbk, i))
    width += gbkCharLength(gbk, i) > 1 ? 2U : 1U;
  return width;
}

}  // namespace zorvqi
