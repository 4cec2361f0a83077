/*
 * Tests the steps that differ between the three extract callers: the rule test, the plan worker
 * and the live fetch. regionToMatch picks the text each caller matches and reports a RegionStatus.
 * failureMessage turns that status into the caller's own wording. workerArticle, liveArticle and
 * ruleTestCells turn a Match into stored or shown fields, and each decodes a different set of
 * them.
 */
#include "extract/caller_steps.h"

#include <gtest/gtest.h>

#include "text/decode_text.h"
#include "text/template_refs.h"

namespace zorvqi {
namespace {

// One row of the region table: the caller, the fetched source, both markers, and the status and
// text expected back.
struct RegionCase {
  ExtractCaller caller;
  const char* source;
  const char* start;
  const char* end;
  RegionStatus status;
  const char* text;
};

class RegionTable : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionTable, GivesEachCallerItsRegion) {
  const RegionCase& c = GetParam();
  std::string normalised;
  // normalised is handed to regionToMatch as a buffer it may write into. Only the returned Region
  // is checked here.
  const Region region = regionToMatch(c.caller, c.source, c.start, c.end, normalised);
  EXPECT_EQ(region.status, c.status) << c.source << " / " << c.start << " / " << c.end;
  EXPECT_EQ(region.text, c.text) << c.source << " / " << c.start << " / " << c.end;
}

constexpr auto kTest = ExtractCaller::RuleTest;
constexpr auto kWorker = ExtractCaller::PlanWorker;
constexpr auto kLive = ExtractCaller::LiveFetch;
constexpr auto kReady = RegionStatus::Ready;

// With both markers, every caller cuts; an end marker before the start, or right after it, gives
// EmptyRegion. "NULL" as the start marker makes only the live fetch use the whole source. The
// worker and the live fetch use the whole source for a lone start marker even when it is absent.
// The rule test needs that marker present, or it reports StartMarkerMissing. Only the rule test
// normalises again, so "'" becomes empty and is reported as EmptySource.
INSTANTIATE_TEST_SUITE_P(Cases, RegionTable,
                         ::testing::Values(
                             // both markers: every caller cuts
                             RegionCase{kTest, "xAyBz", "A", "B", kReady, "y"},
                             RegionCase{kWorker, "xAyBz", "A", "B", kReady, "y"},
                             RegionCase{kLive, "xAyBz", "A", "B", kReady, "y"},
                             RegionCase{kWorker, "xByA", "A", "B", RegionStatus::EmptyRegion, ""},
                             RegionCase{kLive, "xByA", "A", "B", RegionStatus::EmptyRegion, ""},
                             RegionCase{kTest, "xABz", "A", "B", RegionStatus::EmptyRegion, ""},
                             // "NULL" turns the live fetch's cut off, no one else's
                             RegionCase{kLive, "xAyBz", "NULL", "B", kReady, "xAyBz"},
                             RegionCase{kWorker, "xNULLyBz", "NULL", "B", kReady, "y"},
                             // a lone start marker: the worker and the live fetch match the whole source
                             RegionCase{kWorker, "xAyBz", "A", "", kReady, "xAyBz"},
                             RegionCase{kLive, "xyz", "A", "", kReady, "xyz"},
                             RegionCase{kTest, "xAyBz", "A", "", kReady, "xAyBz"},
                             RegionCase{kTest, "xyz", "A", "", RegionStatus::StartMarkerMissing, ""},
                             RegionCase{kTest, "", "A", "", RegionStatus::StartMarkerMissing, ""},
                             // an end marker alone is ignored
                             RegionCase{kWorker, "xAyBz", "", "B", kReady, "xAyBz"},
                             // nothing fetched
                             RegionCase{kWorker, "", "A", "B", RegionStatus::EmptySource, ""},
                             RegionCase{kLive, "", "", "", RegionStatus::EmptySource, ""},
                             RegionCase{kTest, "", "", "", RegionStatus::EmptySource, ""},
                             // only the rule test normalises again: "a ' b" then loses its double space
                             RegionCase{kTest, "a  b", "", "", kReady, "a b"},
                             RegionCase{kWorker, "a  b", "", "", kReady, "a  b"},
                             RegionCase{kTest, "'", "", "", RegionStatus::EmptySource, ""}));

// Each caller has its own words for each status, and Ready gives an empty message.
TEST(CallerSteps, SpeakEachCallersWords) {
  EXPECT_EQ(failureMessage(kWorker, RegionStatus::EmptySource), "源码为空或无效，请检查网络或有效标记！");
  EXPECT_EQ(failureMessage(kWorker, RegionStatus::EmptyRegion), "截取源码为空或无效，请检查网络或区域标记！");
  EXPECT_EQ(failureMessage(kLive, RegionStatus::EmptySource),
            "\r\n截取源码为空，请检查 采集区域设置、源站能否访问！");
  EXPECT_EQ(failureMessage(kLive, RegionStatus::EmptyRegion), kLiveFetchEmptySourceMessage);
  EXPECT_EQ(failureMessage(kTest, RegionStatus::EmptySource),
            "出错！截取源码为空，可能原因是：\r\n1、网站无法访问\r\n1、网站需要设置cookie或协议头才能访问\r\n"
            "3、采集区域 设置不当");
  EXPECT_EQ(failureMessage(kTest, RegionStatus::EmptyRegion), kRuleTestEmptySourceMessage);
  EXPECT_EQ(failureMessage(kTest, RegionStatus::StartMarkerMissing),
            "出错！截取源码为空，可能原因是：\r\n1、网站访问失败\r\n2、有效标记 设置错了");
  EXPECT_EQ(failureMessage(kWorker, RegionStatus::Ready), "");
}

// Title from field 2, id from field 1, address from field 1. The extra text refers to field 3 and
// to group 99, which is absent and composes as empty. That is why the expected extra texts end in
// a space.
ArticleRule ruleWith(int decodeMode) {
  ArticleRule rule;
  rule.titleField = 2;
  rule.idField = 1;
  rule.urlTemplate = "/news/[1].htm";
  rule.urlRefs = scanTemplateRefs(rule.urlTemplate);
  rule.extraTemplate = "[3] [99]";
  rule.extraRefs = scanTemplateRefs(rule.extraTemplate);
  rule.decodeMode = decodeMode;
  return rule;
}

// Field 1 is a number wider than 32 bits. Fields 2 and 3 are percent-encoded GBK bytes.
const Match kMatch{{"whole", "9876543210123", "%D6%D0", "%CE%C4"}};

// The worker decodes only the title, so the extra text keeps "%CE%C4", and it reads field 1 as a
// 64-bit id.
TEST(CallerSteps, WorkerDecodesTheTitleOnlyAndReadsTheId) {
  const ArticleFields article = workerArticle(ruleWith(kDecodePercentGbk), kMatch);
  EXPECT_EQ(article.address, "/news/9876543210123.htm");
  EXPECT_EQ(article.title, "中");
  EXPECT_EQ(article.extra, "%CE%C4 ");
  EXPECT_EQ(article.id, 9876543210123);  // beyond 32 bits
}

// The live fetch decodes the extra text as well, and it leaves the id at 0.
TEST(CallerSteps, LiveFetchDecodesTitleAndExtraInfo) {
  const ArticleFields article = liveArticle(ruleWith(kDecodePercentGbk), kMatch);
  EXPECT_EQ(article.address, "/news/9876543210123.htm");
  EXPECT_EQ(article.title, "中");
  EXPECT_EQ(article.extra, "文 ");
  EXPECT_EQ(article.id, 0);
}

// A link written relative to its page is stored as the address a browser would open; a
// template that already makes it absolute is left as it is.
TEST(CallerSteps, AnAddressThatIsNotAbsoluteIsResolvedAgainstThePage) {
  // With template "[1]", the composed link "item?id=…&amp;p=2" is resolved against the page's
  // folder /list/, and "&amp;" becomes "&".
  ArticleRule rule = ruleWith(kDecodeNone);
  rule.pageAddress = "https://news.example.com/list/index.html";
  rule.urlTemplate = "[1]";
  rule.urlRefs = scanTemplateRefs(rule.urlTemplate);
  const Match relative{{"whole", "item?id=8280678&amp;p=2"}};
  EXPECT_EQ(workerArticle(rule, relative).address, "https://news.example.com/list/item?id=8280678&p=2");
  EXPECT_EQ(liveArticle(rule, relative).address, "https://news.example.com/list/item?id=8280678&p=2");
  EXPECT_EQ(articleAddress(rule, relative), "https://news.example.com/list/item?id=8280678&p=2");

  // A template that already gives an absolute address is kept as composed, "&amp;" included.
  rule.urlTemplate = "https://news.example.com/[1]";
  rule.urlRefs = scanTemplateRefs(rule.urlTemplate);
  EXPECT_EQ(articleAddress(rule, relative), "https://news.example.com/item?id=8280678&amp;p=2");
}

TEST(CallerSteps, NoDecodingLeavesTextsAndAnUnknownModeEmptiesTheTitle) {
  EXPECT_EQ(workerArticle(ruleWith(kDecodeNone), kMatch).title, "%D6%D0");
  // Decode mode 4 gives an empty title rather than the raw text.
  EXPECT_EQ(workerArticle(ruleWith(4), kMatch).title, "");
}

// Field numbers -1 and 99 lie outside the match: the title reads empty and the id reads 0.
TEST(CallerSteps, FieldNumbersOutsideTheMatchReadAsEmpty) {
  ArticleRule rule = ruleWith(kDecodeNone);
  rule.titleField = -1;
  rule.idField = 99;
  const ArticleFields article = workerArticle(rule, kMatch);
  EXPECT_EQ(article.title, "");
  EXPECT_EQ(article.id, 0);
}

// Only the cell at the title index is decoded. Mode 0, or an index of 7 or -1 that names no cell,
// leaves every cell as it was.
TEST(CallerSteps, RuleTestDecodesOnlyTheTitleColumn) {
  EXPECT_EQ(ruleTestCells(kMatch, 2, kDecodePercentGbk),
            (std::vector<std::string>{"whole", "9876543210123", "中", "%CE%C4"}));
  EXPECT_EQ(ruleTestCells(kMatch, 2, 0), kMatch.fieldTexts());
  EXPECT_EQ(ruleTestCells(kMatch, 7, kDecodePercentGbk), kMatch.fieldTexts());
  EXPECT_EQ(ruleTestCells(kMatch, -1, kDecodePercentGbk), kMatch.fieldTexts());
}

}  // namespace
}  // namespace zorvqi
