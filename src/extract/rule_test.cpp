/*
 * Builds the rule test's messages and header checks, and runs the test. The region comes from
 * matchPlan; the outcome then stops at RegionRefused, NeedsRule or NoMatch, or fills one row of
 * cells per match and adds the count message.
 */
#include "extract/rule_test.h"

#include "extract/caller_steps.h"
#include "extract/find_matches.h"
#include "extract/match_plan.h"
#include "extract/rule_syntax.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {

const char* const kNoGzipModuleMessage = "没安装页面解压模块，请删除协议头中包含 encoding:gzip 的行";
const char* const kRuleTestNeedsRuleTitle = "填写提示";
const char* const kRuleTestNeedsRuleText =
    "网站处理后的源码已显示在右下框，请据此写匹配规则。\r\n\r\n若源码乱码，请变更gbk编码状态！";
const char* const kRuleTestNoMatchMessage = "匹配结果为0,请检查匹配规则!";

namespace {

// Written in lower case: headersNeedGzipModule ignores case, but ruleTestGzipSwitch does not.
constexpr std::string_view kEncodingHeader = "accept-encoding";

}  // namespace

bool headersNeedGzipModule(std::string_view headers) {
  return gbkContains(headers, kEncodingHeader, Case::Ignore);
}

std::string headersWithoutEncoding(std::string_view headers) {
  return gbkReplaceAll(headers, kEncodingHeader, "accept---del-this---encoding", Case::Ignore);
}

int ruleTestGzipSwitch(std::string_view headers) {
  // Case as written, so "Accept-Encoding" alone gives 0 here, though headersNeedGzipModule is true
  // for it.
  return gbkContains(headers, kEncodingHeader) ? 1 : 0;
}

std::string ruleTestSuccessMessage(std::size_t matchCount) {
  return "成功取到　" + decimalText(static_cast<std::int64_t>(matchCount)) + "条文章！";
}

RuleTestOutcome runRuleTestSteps(const RuleTestInput& input) {
  RuleTestOutcome outcome;
  // Without a rule written yet, the region alone is wanted.
  const RuleExpression expression = input.ruleWritten ? toExpression(input.rule) : RuleExpression();
  PlanMatch matched =
      matchPlan(ExtractCaller::RuleTest, {input.startMarker, input.endMarker, expression}, input.source);
  if (matched.regionStatus != RegionStatus::Ready) {
    outcome.message = std::string(failureMessage(ExtractCaller::RuleTest, matched.regionStatus));
    return outcome;
  }
  // The region can be moved out, because only `found` is read from matched afterwards.
  outcome.region = std::move(matched.region);
  if (!input.ruleWritten) {
    outcome.step = RuleTestStep::NeedsRule;
    outcome.title = kRuleTestNeedsRuleTitle;
    outcome.message = kRuleTestNeedsRuleText;
    return outcome;
  }
  const MatchList& found = matched.found;
  // Also empty when the expression did not compile or the search was abandoned, since matchPlan
  // leaves no matches then; all three cases show the same message.
  if (found.matches.empty()) {
    outcome.step = RuleTestStep::NoMatch;
    outcome.message = kRuleTestNoMatchMessage;
    return outcome;
  }
  outcome.step = RuleTestStep::Matched;
  outcome.groupCount = found.groupCount;
  outcome.capped = found.capped;
  outcome.rows.reserve(found.matches.size());
  for (const Match& match : found.matches) {
    outcome.rows.push_back(ruleTestCells(match, input.titleField, input.decodeMode));
  }
  outcome.message = ruleTestSuccessMessage(found.matches.size());
  return outcome;
}

}  // namespace zorvqi
