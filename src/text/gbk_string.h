// Search and replace on the program's text: GBK byte strings with GB18030's four-byte codes.
//
// Contract: in a GBK text a byte from 0x81 to 0xFE followed by a byte from 0x30 to 0x39, a
// byte from 0x81 to 0xFE and one from 0x30 to 0x39 is one four-byte character; any other byte
// from 0x81 to 0xFE starts a two-byte character (the next byte is its second byte); every other
// byte is a character of its own. The functions here only ever start a match at the first byte
// of a character, so a needle never matches inside a character. Positions are 0-based byte offsets; `from`
// must be at a character start. With `Case::Ignore` only the ASCII letters A-Z/a-z are folded. Thread safety:
// pure functions.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

enum class Case { Exact, Ignore };

inline bool isGbkLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

inline bool isFourByteDigit(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x39;
}

// Whether a four-byte character starts at `pos`.
inline bool isFourByteCharAt(std::string_view text, std::size_t pos) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  return text.size() - pos >= 4 && isGbkLeadByte(bytes[0]) && isFourByteDigit(bytes[1]) &&
         isGbkLeadByte(bytes[2]) && isFourByteDigit(bytes[3]);
}

// The length in bytes of the character that starts at `pos` (1, 2 or 4; 1 at the last byte).
inline std::size_t gbkCharLength(std::string_view text, std::size_t pos) {
  if (!isGbkLeadByte(static_cast<unsigned char>(text[pos])) || pos + 1 >= text.size()) return 1;
  if (static_cast<unsigned char>(text[pos + 1]) >= 0x40) return 2;  // the common case first
  return isFourByteCharAt(text, pos) ? 4 : 2;
}

inline char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string asciiLowered(std::string_view text);
// Where the run of ASCII bytes that starts at `from` ends (eight bytes are looked at a time).
std::size_t asciiRunEnd(std::string_view text, std::size_t from);

// Whether `text` starts with `lowered` (ASCII lower case) once its A-Z are folded.
inline bool startsWithAsciiFolded(std::string_view text, std::string_view lowered) {
  if (text.size() < lowered.size()) return false;
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    if (asciiLower(text[i]) != lowered[i]) return false;
  }
  return true;
}

// `text` without its leading and trailing spaces and tabs (neither is ever a GBK second byte).
std::string_view trimBlanks(std::string_view text);

// The position of the first occurrence of `needle` at or after `from`, or npos. An empty
// needle is never found.
std::size_t gbkFind(std::string_view text, std::string_view needle, std::size_t from = 0,
                    Case mode = Case::Exact);

bool gbkContains(std::string_view text, std::string_view needle, Case mode = Case::Exact);

// Replaces every occurrence, left to right and without overlap; the search goes on after
// each replacement. An empty `from` leaves the text unchanged.
std::string gbkReplaceAll(std::string_view text, std::string_view from, std::string_view to,
                          Case mode = Case::Exact);

}  // namespace zorvqi
