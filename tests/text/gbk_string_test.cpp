#include "text/gbk_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace zorvqi {
namespace {

// "中" is D6 D0 and "有" is D3 D0: the byte pair "D0 D3" spans the end of one and the start
// of the other, so a search for "\xD0\xD3" in "中有" must not match.
TEST(GbkFind, NeverStartsOnASecondByte) {
  EXPECT_EQ(gbkFind("中有", "\xD0\xD3"), std::string_view::npos);
  EXPECT_EQ(gbkFind("中有", "有"), 2u);
  EXPECT_FALSE(gbkContains("中有", "\xD0\xD3"));
}

struct FindCase {
  const char* text;
  const char* needle;
  Case mode;
  std::size_t expected;
};

class GbkFindTable : public ::testing::TestWithParam<FindCase> {};

TEST_P(GbkFindTable, FindsFirstOccurrence) {
  const FindCase& c = GetParam();
  EXPECT_EQ(gbkFind(c.text, c.needle, 0, c.mode), c.expected) << c.text << " / " << c.needle;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GbkFindTable,
    ::testing::Values(FindCase{"abcabc", "bc", Case::Exact, 1},
                      FindCase{"ABC", "abc", Case::Exact, std::string_view::npos},
                      FindCase{"xABC", "abc", Case::Ignore, 1},
                      FindCase{"abc", "", Case::Exact, std::string_view::npos},
                      FindCase{"", "a", Case::Exact, std::string_view::npos},
                      FindCase{"ab", "abc", Case::Exact, std::string_view::npos},
                      // folding touches ASCII only: the second bytes of GBK stay as they are
                      FindCase{"中文A", "a", Case::Ignore, 4},
                      FindCase{"Postaccept-Encoding", "postaccept-encoding", Case::Ignore, 0}));

TEST(GbkReplaceAll, ReplacesLeftToRightWithoutOverlap) {
  EXPECT_EQ(gbkReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(gbkReplaceAll("a.b.c", ".", "::"), "a::b::c");
  EXPECT_EQ(gbkReplaceAll("&LT;b&Gt;", "&lt;", "<", Case::Ignore), "<b&Gt;");
  EXPECT_EQ(gbkReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(gbkReplaceAll("中有", "\xD0\xD3", "x"), "中有");
  // the replacement itself is not searched again
  EXPECT_EQ(gbkReplaceAll("ab", "a", "aa"), "aab");
}

// GB18030's four-byte codes hold digits as second and fourth bytes: "😀" is 94 39 FC 36 and
// the no-break space 81 30 84 32. A search steps over each as one character.
TEST(GbkFind, FourByteCharacterIsOneCharacter) {
  const std::string grin = "\x94\x39\xFC\x36";
  const std::string text = grin + "中文 96" + "\x81\x30\x84\x32" + "新闻";
  EXPECT_EQ(gbkFind(text, "中文"), 4u);
  EXPECT_EQ(gbkFind(text, "新闻"), 15u);
  EXPECT_EQ(gbkFind(text, grin + "中"), 0u);
  EXPECT_EQ(gbkFind(text, "9"), 9u);
  EXPECT_EQ(gbkFind(text, "6", 0, Case::Ignore), 10u);
  EXPECT_EQ(gbkFind(text, "0"), std::string_view::npos);
  EXPECT_EQ(gbkFind(text, "\xFC\x36中"), std::string_view::npos);
  EXPECT_EQ(gbkFind(text, "\x84\x32新"), std::string_view::npos);
  EXPECT_EQ(gbkReplaceAll(text, "9", "x"), grin + "中文 x6" + "\x81\x30\x84\x32" + "新闻");
  EXPECT_EQ(gbkReplaceAll(text, "\x30\x84", "x"), text);
}

// "랳" is 83 30 81 30 and "Ţ" 81 30 94 39: the last two bytes of one four-byte character and the
// first two of the next ("😀") spell "Ţ", which is not in the text.
TEST(GbkFind, NeverMatchesAcrossTwoFourByteCharacters) {
  const std::string text = "\x83\x30\x81\x30\x94\x39\xFC\x36";
  EXPECT_EQ(gbkFind(text, "\x81\x30\x94\x39"), std::string_view::npos);
  EXPECT_EQ(gbkFind(text, "\x81\x30\x94\x39", 0, Case::Ignore), std::string_view::npos);
  EXPECT_EQ(gbkReplaceAll(text, "\x81\x30\x94\x39", "x"), text);
  EXPECT_EQ(gbkFind(text + "\x81\x30\x94\x39", "\x81\x30\x94\x39"), 8u);
}

struct LengthCase {
  const char* name;
  std::string text;
  std::size_t length;
};

class GbkCharLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GbkCharLength, OfTheFirstCharacter) {
  EXPECT_EQ(gbkCharLength(GetParam().text, 0), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Texts, GbkCharLength,
                         ::testing::Values(LengthCase{"Ascii", "ab", 1}, LengthCase{"TwoByte", "中1", 2},
                                           LengthCase{"FourByte", "\x94\x39\xFC\x36", 4},
                                           LengthCase{"FourByteCutShort", "\x94\x39\xFC", 2},
                                           LengthCase{"LeadDigitAscii", "\x94\x39\x41\x36", 2},
                                           LengthCase{"LeadDigitLeadLetter", "\x94\x39\xFC\x41", 2},
                                           LengthCase{"LoneLead", "\xD6", 1},
                                           LengthCase{"Euro", "\x80\x30\x81\x30", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GbkFind, LoneLeadByteAtEndIsOneCharacter) {
  const std::string text = std::string("ab") + '\xD6';
  EXPECT_EQ(gbkFind(text, "\xD6"), 2u);
}

// The character-by-character walk the contract describes, to check the fast search against.
std::size_t steppedFind(std::string_view text, std::string_view needle, std::size_t from, Case mode) {
  if (needle.empty()) return std::string_view::npos;
  const std::string wanted = mode == Case::Ignore ? asciiLowered(needle) : std::string(needle);
  for (std::size_t pos = from; pos + needle.size() <= text.size(); pos += gbkCharLength(text, pos)) {
    const std::string here(text.substr(pos, needle.size()));
    if ((mode == Case::Ignore ? asciiLowered(here) : here) == wanted) return pos;
  }
  return std::string_view::npos;
}

// Long ASCII runs (searched eight bytes at a time), lead bytes followed by ASCII, by other
// lead bytes, by a separator (a byte below 0x30, which the search starts from when it can)
// and by nothing, four-byte codes and digits: every hit agrees with the stepped walk, from
// every start, exact and with ASCII case ignored.
TEST(GbkFind, AgreesWithTheSteppedWalkOnMixedText) {
  const std::string pieces[] = {"<td>",
                                "\xD6\xD0",
                                "\x81<",
                                "abcdefghij",
                                "\xB0\xA1\xB0",
                                "<",
                                "\xFF",
                                "\x80"
                                "a",
                                "\x94\x39\xFC\x36",
                                "\x81\x30\x84\x32",
                                "9",
                                " ",
                                "\x81/",
                                "\xB0\xA1 ",
                                "TD/"};
  const std::string needles[] = {"<",        "<td", "\xD0<", "\xA1\xB0", "\xB0\xA1", "a",        "ij<",
                                 "\xD0\xB0", "9",   "\x36<", "\xFC\x36", "\x39\xFC", "\x32\x94", "/",
                                 " <",       "d/",  "\xA1 ", "/\xB0",    "\x81/",    "\xA1 \xB0"};
  std::uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int i = 0; i < 24; ++i) {
      seed = seed * 1103515245 + 12345;
      text += pieces[(seed >> 16) % std::size(pieces)];
    }
    for (const Case mode : {Case::Exact, Case::Ignore}) {
      for (const std::string& needle : needles) {
        for (std::size_t from = 0; from < text.size(); from += gbkCharLength(text, from))
          ASSERT_EQ(gbkFind(text, needle, from, mode), steppedFind(text, needle, from, mode))
              << "round " << round << ", needle " << needle << ", from " << from;
      }
    }
  }
}

}  // namespace
}  // namespace zorvqi
