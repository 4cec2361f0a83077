/*
 * Drives runRuleTestSteps, which takes a page source, optional start and end markers and a rule
 * with [var] and [int] placeholders. It reports the step it stopped at, the region it matched in,
 * the rows found and a message for the user. The input helper builds every case on one small page.
 * Refusals are parameterised by source and markers, and single tests cover a match, the hint shown
 * before a rule exists, failed matches, title decoding and the request-header helpers.
 */
#include "extract/rule_test.h"

#include <gtest/gtest.h>

#include "extract/caller_steps.h"
#include "extract/rule_checks.h"

namespace zorvqi {
namespace {

// The page uses CRLF line ends and an unquoted "id=list". The expected region in the matching test
// shows each CRLF as a single space, so the source is normalised before the region is cut.
const std::string kPage =
    "<html>\r\n<ul id=list>\r\n<li><a href=\"/a/1\">甲</a><i>1</i></li>\r\n<li><a "
    "href=\"/a/2\">乙</a><i>2</i></li>"
    "\r\n</ul></html>";

// Every input is built on kPage. Tests that need another source overwrite in.source afterwards, as
// the refusal test does.
RuleTestInput input(std::string start, std::string end, std::string rule) {
  RuleTestInput in;
  in.source = kPage;
  in.startMarker = std::move(start);
  in.endMarker = std::move(end);
  in.rule = std::move(rule);
  return in;
}

// The name becomes the generated test name through the lambda at the instantiation, so it must
// stay a valid test-name identifier.
struct RefusalCase {
  const char* name;
  std::string source;
  std::string start;
  std::string end;
  std::string_view message;
};

class RuleTestRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A refused source must leave title and region empty, so nothing of it is shown to the user.
TEST_P(RuleTestRefusals, EndWithTheirMessageAndShowNothing) {
  const RefusalCase& c = GetParam();
  RuleTestInput in = input(c.start, c.end, "<a href=\"[var]\">");
  in.source = c.source;
  const RuleTestOutcome out = runRuleTestSteps(in);
  EXPECT_EQ(out.step, RuleTestStep::RegionRefused);
  EXPECT_EQ(out.message, c.message);
  EXPECT_TRUE(out.title.empty());
  EXPECT_TRUE(out.region.empty());
}

// A source of only "''" counts as empty, just like "". With a lone start marker, an empty source
// reports the missing marker rather than the empty source. With both markers set, a missing end
// marker and an empty region (between "<ul id=list> " and "<li>" nothing remains) both give the
// empty-source message.
INSTANTIATE_TEST_SUITE_P(
    Sources, RuleTestRefusals,
    ::testing::Values(
        RefusalCase{"EmptySource", "", "", "", kRuleTestEmptySourceMessage},
        RefusalCase{"OnlyQuotes", "''", "", "", kRuleTestEmptySourceMessage},
        RefusalCase{"LoneStartMarkerMissing", kPage, "<ol>", "", kRuleTestStartMarkerMissingMessage},
        RefusalCase{"LoneStartMarkerOnEmptySource", "", "<ol>", "", kRuleTestStartMarkerMissingMessage},
        RefusalCase{"RegionBetweenMarkersEmpty", kPage, "<ul id=list> ", "<li>", kRuleTestEmptySourceMessage},
        RefusalCase{"EndMarkerMissing", kPage, "<ul id=list>", "</ol>", kRuleTestEmptySourceMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuleTest, MatchesGiveEveryFieldInPageOrderAndTheCount) {
  // The region excludes both markers. groupCount counts the three placeholders. Each row holds the
  // whole match first and then one field per placeholder in page order, so rows[1] is the second
  // list item, and the message carries the count 2.
  const RuleTestOutcome out =
      runRuleTestSteps(input("<ul id=list>", "</ul>", "<a href=\"[var]\">[var]</a><i>[int]"));
  ASSERT_EQ(out.step, RuleTestStep::Matched);
  EXPECT_EQ(out.region,
            " <li><a href=\"/a/1\">甲</a><i>1</i></li> <li><a href=\"/a/2\">乙</a><i>2</i></li> ");
  EXPECT_EQ(out.groupCount, 3);
  ASSERT_EQ(out.rows.size(), 2u);
  EXPECT_EQ(out.rows[1], (std::vector<std::string>{"<a href=\"/a/2\">乙</a><i>2", "/a/2", "乙", "2"}));
  EXPECT_EQ(out.message, "成功取到　2条文章！");
  EXPECT_TRUE(out.title.empty());
}

// The monitor matches the whole source when only the start marker is set; so does the test.
TEST(RuleTest, AFoundLoneStartMarkerGoesOnWithTheWholeSource) {
  // With no end marker the region is the whole source, so it starts with "<html>" and both <i>
  // numbers are still found.
  const RuleTestOutcome out = runRuleTestSteps(input("<ul id=list>", "", "<i>[int]</i>"));
  ASSERT_EQ(out.step, RuleTestStep::Matched);
  EXPECT_EQ(out.region.substr(0, 6), "<html>");
  EXPECT_EQ(out.rows.size(), 2u);
}

TEST(RuleTest, ARuleWithoutPlaceholdersOnlyFillsFieldZero) {
  // A rule with no placeholders gives groupCount 0. Each row then holds only the whole match, once
  // per occurrence.
  const RuleTestOutcome out = runRuleTestSteps(input("", "", "</li>"));
  ASSERT_EQ(out.step, RuleTestStep::Matched);
  EXPECT_EQ(out.groupCount, 0);
  EXPECT_EQ(out.rows, (std::vector<std::vector<std::string>>{{"</li>"}, {"</li>"}}));
}

TEST(RuleTest, NoRuleYetShowsTheSourceWithTheHint) {
  // kRuleHintText with ruleWritten false ends at NeedsRule. The region is filled with the source
  // so a rule can be written from it, and there are no rows.
  RuleTestInput in = input("", "", kRuleHintText);
  in.ruleWritten = false;
  const RuleTestOutcome out = runRuleTestSteps(in);
  EXPECT_EQ(out.step, RuleTestStep::NeedsRule);
  EXPECT_EQ(out.title, "填写提示");
  EXPECT_EQ(out.message,
            "网站处理后的源码已显示在右下框，请据此写匹配规则。\r\n\r\n若源码乱码，请变更gbk编码状态！");
  EXPECT_FALSE(out.region.empty());
  EXPECT_TRUE(out.rows.empty());
}

TEST(RuleTest, NoMatchAndABrokenRuleSayTheSame) {
  // The three rules are one that matches nothing, one with unbalanced parentheses, and one whose
  // repetition minimum exceeds its maximum. All three end at NoMatch with the same message and the
  // region still shown, so a rule that cannot compile is not reported apart.
  for (const std::string rule : {"<b>[var]</b>", "<a(((", "x{2,1}"}) {
    const RuleTestOutcome out = runRuleTestSteps(input("", "", rule));
    EXPECT_EQ(out.step, RuleTestStep::NoMatch) << rule;
    EXPECT_EQ(out.message, "匹配结果为0,请检查匹配规则!");
    EXPECT_FALSE(out.region.empty());
  }
}

// titleField 2 picks the second [var], the link text. decodeMode 3 turns "%D6%D0" into its GBK
// character there only, while field 1, the href, keeps its percent form.
TEST(RuleTest, TheTitleColumnAloneIsDecodedWhenAModeIsOn) {
  RuleTestInput in = input("", "", "<a href=\"[var]\">[var]</a>");
  in.source = "<a href=\"%D6%D0\">%D6%D0</a>";
  in.titleField = 2;
  in.decodeMode = 3;
  const RuleTestOutcome out = runRuleTestSteps(in);
  ASSERT_EQ(out.rows.size(), 1u);
  EXPECT_EQ(out.rows[0][1], "%D6%D0");
  EXPECT_EQ(out.rows[0][2], "中");
  in.decodeMode = 0;
  EXPECT_EQ(runRuleTestSteps(in).rows[0][2], "%D6%D0");
}

TEST(RuleTestHeaders, TheEncodingLineIsDisarmedWhateverItsCase) {
  // The Accept-Encoding line is found in any letter case. headersWithoutEncoding lower-cases each
  // such name and splits it with "---del-this---", so no spelling still names the header.
  EXPECT_TRUE(headersNeedGzipModule("User-Agent:x\r\nAccept-Encoding: gzip"));
  EXPECT_FALSE(headersNeedGzipModule("User-Agent:x\r\nAccept: */*"));
  EXPECT_EQ(headersWithoutEncoding("accept-encoding: gzip\r\nACCEPT-ENCODING: br"),
            "accept---del-this---encoding: gzip\r\naccept---del-this---encoding: br");
}

TEST(RuleTestHeaders, OnlyTheLowerCaseSpellingTurnsTheGzipSwitchOn) {
  // Only the lower-case header name yields 1. The capitalised name and empty text both give 0.
  EXPECT_EQ(ruleTestGzipSwitch("accept-encoding: gzip"), 1);
  EXPECT_EQ(ruleTestGzipSwitch("Accept-Encoding: gzip"), 0);
  EXPECT_EQ(ruleTestGzipSwitch(""), 0);
}

}  // namespace
}  // namespace zorvqi
