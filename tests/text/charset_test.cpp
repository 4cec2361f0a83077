#include "text/charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <vector>

#include "text/now_text.h"

namespace zorvqi {
namespace {

TEST(Charset, RoundTripsChineseThroughUtf8) {
  const std::string gbk = "中文标题：新文章";
  const std::string utf8 = gbkToUtf8(gbk);
  EXPECT_EQ(utf8, std::string(reinterpret_cast<const char*>(u8"中文标题：新文章")));
  EXPECT_EQ(utf8ToGbk(utf8), gbk);
}

// ASCII is copied eight bytes at a time: a character past ASCII at every place of a word, and
// runs shorter and longer than one, come through whole both ways.
TEST(Charset, AsciiRunsOfEveryLengthAroundAChineseCharacter) {
  for (std::size_t before = 0; before <= 17; ++before) {
    for (std::size_t after : {0, 1, 7, 8, 9}) {
      const std::string gbk = std::string(before, 'a') + "中" + std::string(after, 'b');
      const std::string utf8 = std::string(before, 'a') + "\xE4\xB8\xAD" + std::string(after, 'b');
      EXPECT_EQ(gbkToUtf8(gbk), utf8) << before << " " << after;
      EXPECT_EQ(utf8ToGbk(utf8), gbk) << before << " " << after;
    }
  }
}

TEST(Charset, EuroSignSitsAt0x80) {
  EXPECT_EQ(utf8ToGbk("\xE2\x82\xAC"), "\x80");
  EXPECT_EQ(gbkToUtf8("\x80"), "\xE2\x82\xAC");
  // GB18030's own code for it reads as the euro sign too
  EXPECT_EQ(gbkToUtf8("\xA2\xE3"), "\xE2\x82\xAC");
}

struct Utf8Case {
  std::string utf8;
  std::string gbk;
};

class Utf8ToGbk : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToGbk, MarksOnlyWhatCannotBeRead) {
  EXPECT_EQ(utf8ToGbk(GetParam().utf8), GetParam().gbk);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToGbk,
                         ::testing::Values(Utf8Case{"abc", "abc"},
                                           Utf8Case{"\xE2\x82", "?"},   // a cut sequence
                                           Utf8Case{"a\xFFz", "a?z"},   // a byte that never starts UTF-8
                                           Utf8Case{"\xC0\xAF", "??"},  // an overlong form: two invalid bytes
                                           Utf8Case{"\xED\xA0\x80", "???"},  // an encoded surrogate
                                           Utf8Case{"\xF0\x9F\x98", "?"},    // an emoji cut short
                                           Utf8Case{std::string("a\0b", 3), std::string("a\0b", 3)},
                                           Utf8Case{"\xE4\xB8\xAD", "中"}));

// Characters GBK lacks, each with the code GB18030 gives it: they go into program text and back
// out to UTF-8 and UTF-16 unchanged.
struct BeyondGbkCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
  std::string gbk;
};

class BeyondGbk : public ::testing::TestWithParam<BeyondGbkCase> {};

TEST_P(BeyondGbk, KeepsTheCharacterBothWays) {
  const BeyondGbkCase& c = GetParam();
  EXPECT_EQ(utf8ToGbk(c.utf8), c.gbk);
  EXPECT_EQ(utf16ToGbk(c.utf16), c.gbk);
  EXPECT_EQ(gbkToUtf8(c.gbk), c.utf8);
  EXPECT_EQ(gbkToUtf16(c.gbk), c.utf16);
  EXPECT_TRUE(holdsBeyondGbk("a" + c.gbk + "中"));
  // Next to GBK text the character stays one character.
  EXPECT_EQ(gbkToUtf8("中" + c.gbk + "1"), "\xE4\xB8\xAD" + c.utf8 + "1");
}

INSTANTIATE_TEST_SUITE_P(
    Characters, BeyondGbk,
    ::testing::Values(
        BeyondGbkCase{"GrinningFace", "\xF0\x9F\x98\x80", u"\U0001F600", "\x94\x39\xFC\x36"},
        BeyondGbkCase{"Fire", "\xF0\x9F\x94\xA5", u"\U0001F525", "\x94\x39\xE6\x37"},
        BeyondGbkCase{"SupplementaryIdeograph", "\xF0\xA0\xAE\xB7", u"\U00020BB7", "\x95\x34\xB2\x35"},
        BeyondGbkCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", "\xE3\x32\x9A\x35"},
        BeyondGbkCase{"NoBreakSpace", "\xC2\xA0", u"\u00A0", "\x81\x30\x84\x32"},
        BeyondGbkCase{"FirstFourByteCode", "\xC2\x80", u"\u0080", "\x81\x30\x81\x30"},
        BeyondGbkCase{"CapitalSharpS", "\xE1\xBA\x9E", u"\u1E9E", "\x81\x35\xFE\x32"},
        BeyondGbkCase{"Hangul", "\xEA\xB0\x80", u"\uAC00", "\x82\x37\xCF\x35"},
        BeyondGbkCase{"RealReplacementCharacter", "\xEF\xBF\xBD", u"\uFFFD", "\x84\x31\xA4\x37"},
        // GB18030's two-byte codes that code page 936 leaves free
        BeyondGbkCase{"ExtensionAIdeograph", "\xE4\xB6\xAE", u"\u4DAE", "\xFE\x9F"},
        BeyondGbkCase{"PinyinNWithGrave", "\xC7\xB9", u"\u01F9", "\xA8\xBF"},
        BeyondGbkCase{"PrivateUse", "\xEE\x80\x80", u"\uE000", "\xAA\xA1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every character of code page 936 keeps its code, and every other code point from U+0080 to
// U+10FFFF goes through program text and back; only a handful of private-use characters that
// GB18030 cannot write become "?".
TEST(Charset, EveryCodePointSurvivesTheRoundTrip) {
  iconv_t cp936 = iconv_open("CP936", "UTF-32LE");
  ASSERT_NE(cp936, reinterpret_cast<iconv_t>(-1));
  std::vector<char32_t> lost;
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8;
    appendUtf8(utf8, c);
    const std::string gbk = utf8ToGbk(utf8);
    if (gbk == "?") {
      lost.push_back(c);
      continue;
    }
    ASSERT_EQ(gbkToUtf8(gbk), utf8) << std::hex << static_cast<unsigned>(c);
    if (c > 0xFFFF) continue;
    char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), 0, 0};
    char out[4];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 4, outLeft = 4;
    iconv(cp936, nullptr, nullptr, nullptr, nullptr);
    const bool inCp936 = iconv(cp936, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    if (inCp936) {
      ASSERT_EQ(gbk, std::string(out, 4 - outLeft)) << std::hex << static_cast<unsigned>(c);
    }
    ASSERT_EQ(holdsBeyondGbk(gbk), !inCp936) << std::hex << static_cast<unsigned>(c);
  }
  iconv_close(cp936);
  EXPECT_LE(lost.size(), 24u);
  for (char32_t c : lost) EXPECT_TRUE(c >= 0xE000 && c <= 0xF8FF) << std::hex << static_cast<unsigned>(c);
}

TEST(Charset, Utf16SurrogatePairsAreOneCodePoint) {
  EXPECT_EQ(utf16ToGbk(u"\U0001F600中"), "\x94\x39\xFC\x36中");
  EXPECT_EQ(utf16ToGbk(std::u16string(1, char16_t(0xD800))), "?");
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
  EXPECT_EQ(gbkToUtf16("中a"), u"中a");
  EXPECT_EQ(utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

// Byte sequences that hold no character read as U+FFFD, one per sequence.
struct UnreadableCase {
  const char* name;
  std::string gbk;
  std::string utf8;
};

class UnreadableGbk : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableGbk, ReadsAsReplacement) {
  EXPECT_EQ(gbkToUtf8(GetParam().gbk), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UnreadableGbk,
    ::testing::Values(UnreadableCase{"LoneLeadAtEnd", "a\xD6", "a\xEF\xBF\xBD"},
                      // a lead byte before an ASCII byte, which stays itself
                      UnreadableCase{"LeadBeforeDigit", "\xD6\x31", "\xEF\xBF\xBD\x31"},
                      // a four-byte code cut short: the lead, a digit, the lead left alone
                      UnreadableCase{"CutFourByteCode", "\x94\x39\xFC", "\xEF\xBF\xBD\x39\xEF\xBF\xBD"},
                      // four-byte codes between the last of U+FFFF and the first of U+10000, and
                      // past U+10FFFF
                      UnreadableCase{"FourByteGap", "\x85\x30\x81\x30", "\xEF\xBF\xBD"},
                      UnreadableCase{"FourBytePastUnicode", "\xE3\x32\x9A\x36z", "\xEF\xBF\xBDz"},
                      UnreadableCase{"UnknownPair", "\x81\x7F", "\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

// GB18030 gives six ideographs beyond U+FFFF two-byte codes (FE 51 is U+20087); a GB18030 page
// holding them reads right, while the program writes such a character as its four-byte code.
TEST(Charset, GbPairsOfSupplementaryIdeographsRead) {
  EXPECT_EQ(gbkToUtf8("\xFE\x51\xFE\x91"), "\xF0\xA0\x82\x87\xF0\xA4\x87\xBE");
  EXPECT_TRUE(holdsBeyondGbk("\xFE\x51"));
  EXPECT_EQ(utf8ToGbk("\xF0\xA0\x82\x87"), "\x95\x32\x90\x31");
}

TEST(Charset, GbkTextIsNotBeyondGbk) {
  EXPECT_FALSE(holdsBeyondGbk(""));
  EXPECT_FALSE(holdsBeyondGbk("中文标题：新文章 abc 123 \x80"));
  // digits after a two-byte character are no four-byte code
  EXPECT_FALSE(holdsBeyondGbk("\xD6\xD0\x31\xD6\xD0\x32"));
}

TEST(NowText, LongAndShortForms) {
  const LocalTime t{2020, 5, 3, 9, 7, 5};
  EXPECT_EQ(timeText(t, TimeForm::Long), "2020-5-3 9:7:5");
  EXPECT_EQ(timeText(t, TimeForm::Short), "5/3 9:07");
  EXPECT_EQ(timeText({2024, 12, 25, 10, 7, 0}, TimeForm::Short), "12/25 10:07");
  FixedClock clock(t);
  setCurrentClock(&clock);
  EXPECT_EQ(nowText(TimeForm::Short), "5/3 9:07");
  setCurrentClock(nullptr);
}

}  // namespace
}  // namespace zorvqi
