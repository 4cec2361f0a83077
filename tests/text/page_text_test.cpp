#include "text/page_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using namespace std::string_literals;

struct BodyCase {
  const char* name;
  std::string body;
  bool gbk;
  std::string text;
};

class BytesToPageText : public ::testing::TestWithParam<BodyCase> {};

// The expected strings are written in the source file's own literals, and the whole returned
// string must match.
TEST_P(BytesToPageText, GivesGbkText) {
  EXPECT_EQ(bytesToPageText(GetParam().body, GetParam().gbk), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BytesToPageText,
    ::testing::Values(BodyCase{"GbkEndsAtZeroByte", "\x41\x00\x42"s, true, "A"},
                      BodyCase{"GbkLeadingZeroGivesNothing", "\x00\x41"s, true, ""},
                      BodyCase{"GbkIsTakenAsIs", "中文\xD6"s, true, "中文\xD6"},
                      BodyCase{"EmptyUtf8", "", false, ""},
                      BodyCase{"Utf8Chinese", "\xE4\xB8\xAD\xE6\x96\x87", false, "中文"},
                      BodyCase{"Utf8OutsideGbkIsKept",
                               "a\xF0\x9F\x98\x80"
                               "b\xED\x95\x9C",
                               false, "a😀b한"},
                      BodyCase{"GbkPageHoldsFourByteCodes", "中\x94\x39\xFC\x36文", true, "中😀文"},
                      BodyCase{"Utf8EndsAtU0000", "\xE4\xB8\xAD\x00\xE6\x96\x87"s, false, "中"},
                      BodyCase{"Utf8CutSequenceBeforeZero", "a\xE4\x00z"s, false, "a?"},
                      BodyCase{"Utf8InvalidBytesStillConvert", "a\xFF\xC0\xAFz", false, "a???z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BytesToPageText, RealUtf8PageKeepsEveryCharacter) {
  const std::filesystem::path file = testing::realPagesDir() / "xinhua.html";
  // A missing saved page skips the test instead of failing it, so the suite still runs without
  // that folder.
  if (!std::filesystem::exists(file))
    GTEST_SKIP() << "SKIPPED: saved real page not found: " << file
                 << " (the folder of saved real pages lies beside the checkout)";
  const auto page = testing::readFileBytes(file);
  ASSERT_FALSE(page.empty());
  const std::string text = bytesToPageText(page, false);
  EXPECT_NE(text.find("新华网"), std::string::npos);
  // The page holds 125 question marks of its own and 268 characters (Hangul, accented Latin)
  // that code page 936 cannot hold: those keep their own codes, and the page comes back whole.
  EXPECT_EQ(std::count(text.begin(), text.end(), '?'), 125);
  // Turning the text back into UTF-8 and getting the file's exact bytes shows that no character
  // was lost to '?'.
  EXPECT_TRUE(gbkToUtf8(text) == page);
}

}  // namespace
}  // namespace zorvqi
