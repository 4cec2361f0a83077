#include "text/code_tables.h"

#include <gtest/gtest.h>

namespace zorvqi {
namespace {

// The tables asked of the converters in runs must be the very tables asked one character at a
// time: any character the runs lose or shift would be written as something else.
TEST(CodeTables, RunsGiveTheTablesOfOneCharacterAtATime) {
  const CodeTables oneAtATime = buildCodeTables(TableBuild::OneAtATime);
  const CodeTables& inRuns = codeTables();
  EXPECT_EQ(inRuns.toShortCode, oneAtATime.toShortCode);
  EXPECT_EQ(inRuns.toFourByteIndex, oneAtATime.toFourByteIndex);
  EXPECT_EQ(inRuns.fromShortCode, oneAtATime.fromShortCode);
  EXPECT_EQ(inRuns.beyondBmpPairs, oneAtATime.beyondBmpPairs);
  EXPECT_EQ(inRuns.gb18030Pair, oneAtATime.gb18030Pair);
  EXPECT_EQ(inRuns.fromFourByteIndex, oneAtATime.fromFourByteIndex);
}

std::uint32_t indexOf(const char* fourBytes) {
  return fourByteIndex(reinterpret_cast<const unsigned char*>(fourBytes));
}

struct KnownCode {
  const char* name;
  char32_t character;
  std::uint16_t shortCode;      // 0: none
  std::uint32_t fourByteIndex;  // + 1; 0: none
};

// A few codes whose place in the tables shows each source: ASCII, code page 936's own pairs
// and euro, a GB18030 pair code page 936 leaves free, a four-byte code, and what has none.
TEST(CodeTables, HoldTheCodesOfEachSource) {
  const KnownCode cases[] = {
      {"ASCII", U'A', 0x41, 0},
      {"code page 936 ideograph", U'中', 0xD6D0, 0},
      {"euro at 0x80", U'€', 0x80, 0},
      {"GB18030 pair left free by 936", U'䶮', 0xFE9F, 0},
      {"four-byte code (81 30 84 32)", U'\u00A0', 0, indexOf("\x81\x30\x84\x32") + 1},
      {"surrogate", char32_t{0xD800}, 0, 0},
  };
  const CodeTables& t = codeTables();
  for (const KnownCode& known : cases) {
    SCOPED_TRACE(known.name);
    EXPECT_EQ(t.toShortCode[known.character], known.shortCode);
    EXPECT_EQ(t.toFourByteIndex[known.character], known.fourByteIndex);
    if (known.shortCode >= 0x80) {
      EXPECT_EQ(t.fromShortCode[known.shortCode], known.character);
    }
  }
}

}  // namespace
}  // namespace zorvqi
