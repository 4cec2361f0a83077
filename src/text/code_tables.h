// The code tables of the program's text: code page 936 (GBK, the euro sign at 0x80 included),
// extended by GB18030 for every character code page 936 lacks.
//
// Contract: a character of code page 936 has its code page 936 code (one or two bytes). A
// character code page 936 lacks has the code GB18030 gives it: a two-byte code that code page
// 936 leaves unassigned (䶮 is FE 9F), or a four-byte code (first and third bytes 0x81-0xFE,
// second and fourth 0x30-0x39). Four-byte codes are numbered in GB18030's order: code index
// ((b1 - 0x81) * 10 + (b2 - 0x30)) * 1260 + (b3 - 0x81) * 10 + (b4 - 0x30); below
// kBmpFourByteEnd they hold characters below U+10000 (by glibc's GB18030 table), and from
// kSupplementaryFirstIndex on U+10000 to U+10FFFF in order. The few private-use characters
// that glibc's GB18030 cannot write have no code. The tables come from glibc's CP936 and
// GB18030 converters, made once per process on first use. `buildCodeTables` makes them anew:
// InRuns asks the converters for runs of characters at once (what `codeTables` uses: a few
// milliseconds), OneAtATime for each character on its own (ten times slower; the same tables).
// Thread safety: `codeTables()` is safe from any thread; the tables never change.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorvqi {

constexpr std::uint32_t kBmpFourByteEnd = 39420;            // 84 31 A4 39 is the last
constexpr std::uint32_t kSupplementaryFirstIndex = 189000;  // 90 30 81 30 is U+10000

struct CodeTables {
  // By code point below U+10000: the one- or two-byte code (lead << 8 | trail), 0 for none.
  std::vector<std::uint16_t> toShortCode = std::vector<std::uint16_t>(0x10000, 0);
  // By code point below U+10000: the four-byte code index + 1, 0 for none.
  std::vector<std::uint16_t> toFourByteIndex = std::vector<std::uint16_t>(0x10000, 0);
  // By lead << 8 | trail (0x80 alone at 0x80): the character below U+10000, 0 for none.
  std::vector<char16_t> fromShortCode = std::vector<char16_t>(0x10000, 0);
  // The few pairs GB18030 reads as a character beyond U+FFFF (FE 51 is U+20087).
  std::vector<std::pair<std::uint16_t, char32_t>> beyondBmpPairs;
  // By lead << 8 | trail: whether the pair is one of GB18030's that code page 936 leaves free.
  std::vector<bool> gb18030Pair = std::vector<bool>(0x10000, false);
  // By four-byte code index below kBmpFourByteEnd: the character, 0 for none.
  std::vector<char16_t> fromFourByteIndex = std::vector<char16_t>(kBmpFourByteEnd, 0);

  bool operator==(const CodeTables&) const = default;
};

const CodeTables& codeTables();

enum class TableBuild { InRuns, OneAtATime };
CodeTables buildCodeTables(TableBuild how);

// The index of the four-byte code at `bytes` (four bytes of the four-byte shape).
inline std::uint32_t fourByteIndex(const unsigned char* bytes) {
  const std::uint32_t b0 = bytes[0] - 0x81u, b1 = bytes[1] - 0x30u, b2 = bytes[2] - 0x81u,
                      b3 = bytes[3] - 0x30u;
  return (b0 * 10 + b1) * 1260 + b2 * 10 + b3;
}

void appendFourByteCode(std::string& out, std::uint32_t index);

}  // namespace zorvqi
