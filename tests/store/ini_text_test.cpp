/*
 * Tests GBK-aware INI text handling. Name comparison folds ASCII case but compares each multi-byte
 * character whole. A value holding bytes outside two-byte GBK is written into and read back from
 * INI text unchanged.
 */
#include "store/ini_text.h"

#include <gtest/gtest.h>

namespace zorvqi {
namespace {

struct NameCase {
  const char* name;
  std::string a;
  std::string b;
  bool same;
};

class SameIniName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SameIniName, ComparesWholeCharacters) {
  // Both argument orders are checked, so the comparison must give the same answer either way.
  EXPECT_EQ(sameIniName(GetParam().a, GetParam().b), GetParam().same);
  EXPECT_EQ(sameIniName(GetParam().b, GetParam().a), GetParam().same);
}

// "😀" is 94 39 FC 36 and "😁" 94 39 FC 37: they differ only in their last byte.
INSTANTIATE_TEST_SUITE_P(
    Names, SameIniName,
    ::testing::Values(NameCase{"AsciiCaseIgnored", "Key1", "kEY1", true},
                      NameCase{"GbkSecondByteNotFolded", "\xD6\x41", "\xD6\x61", false},
                      NameCase{"SameGbk", "关键词1", "关键词1", true},
                      NameCase{"FourByteLastByteDiffers", "a\x94\x39\xFC\x36", "a\x94\x39\xFC\x37", false},
                      NameCase{"FourByteThirdByteDiffers", "\x94\x39\xFC\x36", "\x94\x39\xFD\x36", false},
                      NameCase{"SameFourByte", "\x94\x39\xFC\x36k", "\x94\x39\xFC\x36K", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniText, ValueBeyondGbkIsKeptByteForByte) {
  // The old value 旧 is replaced in place and the line keeps its CR LF ending; reading it back
  // gives the same bytes.
  const std::string value = "\xD0\xC2\x94\x39\xE6\x37\x81\x30\x84\x32\xFE\x9F";  // 新🔥 䶮
  const std::string text = iniWithValue("[配置]\r\n标题=旧\r\n", "配置", "标题", value);
  EXPECT_EQ(text, "[配置]\r\n标题=" + value + "\r\n");
  EXPECT_EQ(iniValue(text, "配置", "标题"), value);
}

}  // namespace
}  // namespace zorvqi
