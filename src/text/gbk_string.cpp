#include "text/gbk_string.h"

#include <cstdint>
#include <cstring>

namespace zorvqi {
namespace {

bool matchesAt(std::string_view text, std::size_t pos, std::string_view needle, Case mode) {
  if (text.size() - pos < needle.size()) return false;
  if (mode == Case::Exact) return std::memcmp(text.data() + pos, needle.data(), needle.size()) == 0;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (asciiLower(text[pos + i]) != asciiLower(needle[i])) return false;
  }
  return true;
}

bool asciiOnly(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

// The first character start at or after `target`, stepping from the character start `from`;
// a run of bytes below 0x80 is a run of one-byte characters, skipped eight at a time.
std::size_t stepTo(std::string_view text, std::size_t from, std::size_t target) {
  std::size_t pos = from;
  while (pos < target) {
    if (target - pos >= 8 && asciiOnly(text.data() + pos)) {
      pos += 8;
    } else {
      pos += gbkCharLength(text, pos);
    }
  }
  return pos;
}

// The nearest character start at or before `hit` that can be told without stepping from
// `floor` (a character start at or before `hit`). A byte below 0x30 ends a character: it is one
// of its own or the second byte of a pair (no other byte of a character is below 0x30), so a
// character starts after it. Pages have such bytes (blanks, quotes, slashes) every few bytes.
std::size_t knownStartBefore(std::string_view text, std::size_t floor, std::size_t hit) {
  for (std::size_t pos = hit; pos > floor; --pos) {
    if (static_cast<unsigned char>(text[pos - 1]) < 0x30) return pos;
  }
  return floor;
}

// Where either `lower` or `upper` comes next at or after `from`, or npos.
std::size_t findEither(std::string_view text, std::size_t from, char lower, char upper) {
  const std::size_t first = text.find(lower, from);
  const std::size_t end = first == std::string_view::npos ? text.size() : first;
  const void* other = std::memchr(text.data() + from, upper, end - from);
  return other ? static_cast<std::size_t>(static_cast<const char*>(other) - text.data()) : first;
}

constexpr std::string_view kAsciiLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Ignoring case, where the needle's bytes are next, found through its byte at `anchor`,
// which is no letter.
std::size_t findByAnchor(std::string_view text, std::string_view needle, std::size_t from,
                         std::size_t anchor) {
  for (std::size_t at = text.find(needle[anchor], from + anchor); at != std::string_view::npos;
       at = text.find(needle[anchor], at + 1)) {
    if (at - anchor + needle.size() > text.size()) return std::string_view::npos;
    if (matchesAt(text, at - anchor, needle, Case::Ignore)) return at - anchor;
  }
  return std::string_view::npos;
}

// Ignoring case, where a needle of letters only is next, found through its first letter.
std::size_t findByFirstLetter(std::string_view text, std::string_view needle, std::size_t from) {
  const char lower = asciiLower(needle[0]);
  const char upper = static_cast<char>(lower - 'a' + 'A');
  for (std::size_t pos = findEither(text, from, lower, upper); pos != std::string_view::npos;
       pos = findEither(text, pos + 1, lower, upper)) {
    if (pos + needle.size() > text.size()) return std::string_view::npos;
    if (matchesAt(text, pos, needle, Case::Ignore)) return pos;
  }
  return std::string_view::npos;
}

// Exactly, through the C library's memmem: it skips ahead by byte pairs, where the string's
// own search stops at every byte equal to the needle's first (in markup, every "<").
std::size_t findExactBytes(std::string_view text, std::string_view needle, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  const void* hit = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

// The next place at or after `from` where the needle's bytes are, regardless of characters.
// Ignoring case, candidates come from the needle's first byte that is no letter (one byte to
// look for, and in markup a rarer one than a letter), else from its first letter in both cases.
std::size_t findBytes(std::string_view text, std::string_view needle, std::size_t from, Case mode) {
  if (mode == Case::Exact) return findExactBytes(text, needle, from);
  const std::size_t anchor = needle.find_first_not_of(kAsciiLetters);
  return anchor == std::string_view::npos ? findByFirstLetter(text, needle, from)
                                          : findByAnchor(text, needle, from, anchor);
}

}  // namespace

std::size_t asciiRunEnd(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t pos = from;
  for (std::uint64_t word = 0; pos + sizeof word <= text.size(); pos += sizeof word) {
    std::memcpy(&word, text.data() + pos, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  return pos;
}

std::string asciiLowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = asciiLower(c);
  return out;
}

std::string_view trimBlanks(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The bytes are found by the library's search; a hit counts when a character starts there,
// told by stepping from the nearest known character start before it.
std::size_t gbkFind(std::string_view text, std::string_view needle, std::size_t from, Case mode) {
  if (needle.empty() || from >= text.size()) return std::string_view::npos;
  std::size_t boundary = from;
  for (std::size_t hit = findBytes(text, needle, from, mode); hit != std::string_view::npos;
       hit = findBytes(text, needle, hit + 1, mode)) {
    if (hit < boundary) continue;  // inside the character stepped over last
    boundary = stepTo(text, knownStartBefore(text, boundary, hit), hit);
    if (boundary == hit) return hit;
  }
  return std::string_view::npos;
}

bool gbkContains(std::string_view text, std::string_view needle, Case mode) {
  return gbkFind(text, needle, 0, mode) != std::string_view::npos;
}

std::string gbkReplaceAll(std::string_view text, std::string_view from, std::string_view to, Case mode) {
  std::string out;
  out.reserve(text.size() + to.size());  // one hit needs no second allocation
  std::size_t done = 0;
  for (std::size_t hit = gbkFind(text, from, 0, mode); hit != std::string_view::npos;
       hit = gbkFind(text, from, done, mode)) {
    out.append(text.substr(done, hit - done));
    out.append(to);
    done = hit + from.size();
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace zorvqi
