#include "extract/normalise_source.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "extract/cut_region.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

enum ByteClass : unsigned char { kPlain, kWhiteSpace, kAmpersand, kSingleQuote };

constexpr std::array<unsigned char, 256> makeByteClasses() {
  std::array<unsigned char, 256> classes{};
  for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) classes[static_cast<unsigned char>(c)] = kWhiteSpace;
  classes[static_cast<unsigned char>('&')] = kAmpersand;
  classes[static_cast<unsigned char>('\'')] = kSingleQuote;
  return classes;
}

constexpr std::array<unsigned char, 256> kByteClasses = makeByteClasses();

ByteClass classOf(char c) {
  return static_cast<ByteClass>(kByteClasses[static_cast<unsigned char>(c)]);
}

// Writes the normalised text at a place that may lie behind the reading position in the same
// buffer: no step writes more bytes than it reads.
class Writer {
 public:
  explicit Writer(char* start) : out_(start) {}
  void append(const char* bytes, std::size_t count) {
    if (bytes != out_) std::memmove(out_, bytes, count);
    out_ += count;
  }
  void put(char byte) { *out_++ = byte; }
  char* end() const { return out_; }

 private:
  char* out_;
};

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The high bit of every byte of `word` from `low` to `high` (both below 0x80), without
// carries between bytes: each byte's low seven bits are compared on their own.
constexpr std::uint64_t bytesBetween(std::uint64_t word, unsigned low, unsigned high) {
  const std::uint64_t lowBits = word & ~kHighBits;
  const std::uint64_t atMostHigh = kOnes * (0x80 + high) - lowBits;
  const std::uint64_t atLeastLow = lowBits + kOnes * (0x80 - low);
  return atMostHigh & atLeastLow & ~word & kHighBits;
}

// The high bit of every byte of `word` that one of the steps looks at: white space, "&", "'".
constexpr std::uint64_t stepBytes(std::uint64_t word) {
  return bytesBetween(word, '\t', '\r') | bytesBetween(word, ' ', ' ') | bytesBetween(word, '&', '\'');
}

// Eight bytes from `at`, the first in the lowest byte of the word.
std::uint64_t wordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

bool isLoneSpace(const char* at, const char* end) {
  return *at == ' ' && (at + 1 == end || classOf(at[1]) != kWhiteSpace);
}

// Where the bytes copied as they are end: at the first byte one of the steps looks at, except
// a lone space between other bytes (the most common white space in markup), which stays as it
// is. Eight bytes are looked at a time, as long as the byte after them can be read too.
const char* plainRunEnd(const char* at, const char* end) {
  for (; end - at > 8; at += 8) {
    for (std::uint64_t found = stepBytes(wordAt(at)); found != 0; found &= found - 1) {
      const char* step = at + std::countr_zero(found) / 8;
      if (!isLoneSpace(step, end)) return step;
    }
  }
  while (at < end && (classOf(*at) == kPlain || isLoneSpace(at, end))) ++at;
  return at;
}

// A white-space run: two or more bytes, or a lone tab, collapse to one space; a lone CR or
// LF is removed by the later steps; a lone space, FF or VT stays.
const char* writeWhiteSpaceRun(const char* at, const char* end, Writer& out) {
  const char* runEnd = at + 1;
  while (runEnd < end && classOf(*runEnd) == kWhiteSpace) ++runEnd;
  if (runEnd - at >= 2 || *at == '\t') {
    out.put(' ');
  } else if (*at != '\r' && *at != '\n') {
    out.put(*at);
  }
  return runEnd;
}

// The entities of steps 2 to 5 hold no white space, quote or line break, and none of their
// replacements is part of any of them, so each is recognised once, in the source as it is.
const char* writeEntity(const char* at, const char* end, Writer& out) {
  const char* name = at + 1;
  const std::string_view rest(name, static_cast<std::size_t>(end - name));
  if (startsWithAsciiFolded(rest, "lt;")) {
    out.put('<');
    return name + 3;
  }
  if (startsWithAsciiFolded(rest, "gt;")) {
    out.put('>');
    return name + 3;
  }
  if (rest.starts_with("quot;")) {
    out.put('"');
    return name + 5;
  }
  if (rest.starts_with("#37;")) {
    out.put('%');
    return name + 4;
  }
  out.put('&');
  return name;
}

// Normalises the bytes from `at` to `end` into `out`, which may be the same buffer.
char* normaliseInto(const char* at, const char* const end, char* start) {
  Writer out(start);
  while (at < end) {
    const char* plain = at;
    at = plainRunEnd(at, end);
    out.append(plain, static_cast<std::size_t>(at - plain));
    if (at == end) break;
    switch (classOf(*at)) {
      case kWhiteSpace:
        at = writeWhiteSpaceRun(at, end, out);
        break;
      case kAmpersand:
        at = writeEntity(at, end, out);
        break;
      case kSingleQuote:
        ++at;
        break;
      case kPlain:
        break;
    }
  }
  return out.end();
}

}  // namespace

std::string normaliseSource(std::string_view source) {
  std::string result(source.size(), '\0');
  char* const end = normaliseInto(source.data(), source.data() + source.size(), result.data());
  result.resize(static_cast<std::size_t>(end - result.data()));
  return result;
}

void normaliseSourceInPlace(std::string& text) {
  char* const end = normaliseInto(text.data(), text.data() + text.size(), text.data());
  text.resize(static_cast<std::size_t>(end - text.data()));
}

bool sourceLacksStartMarker(std::string_view normalised, std::string_view startMarker,
                            std::string_view endMarker) {
  return !startMarker.empty() && endMarker.empty() && !gbkContains(normalised, markerAsMatched(startMarker));
}

}  // namespace zorvqi
