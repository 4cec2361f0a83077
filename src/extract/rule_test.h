// The rule test of the plan editor, after the page source is had: the checks on the header
// text before the test, and the test itself on a source.
//
// Contract (all texts GBK):
// - `headersNeedGzipModule`: the header text asks for a compressed page ("accept-encoding",
//   ASCII case ignored). Without the module gzip.dll the editor then refuses the test with
//   kNoGzipModuleMessage and puts `headersWithoutEncoding` back into its header box: every
//   "accept-encoding" (case ignored) becomes "accept---del-this---encoding", so the line no
//   longer asks for a coding.
// - `ruleTestGzipSwitch`: 1 when the header text holds "accept-encoding" in exactly this
//   lower case, else 0; the fetch of the test takes it as its gzip switch.
// - `runRuleTestSteps` takes the source as the fetch gave it (or as the user pasted it) and:
//   normalises it once more; refuses it when only the start marker is set and the source
//   lacks it, or when it is empty, or when both markers are set and the region between them
//   is empty (RegionRefused, the message of extract/caller_steps.h); with only the start
//   marker set and found it goes on with the whole source, which is what the monitor
//   matches. Otherwise `region` is the text to show. When the rule box holds no rule yet
//   (`ruleWritten` false) it stops at NeedsRule with the hint message and its title. Else
//   it matches `rule` (a RulePattern, converted by toExpression) over the region: NoMatch
//   (also for a rule that does not compile), or Matched with G (`groupCount`) and one row
//   of cells 0..G per match in page order, the title field decoded when `decodeMode` is 1
//   or more, and the count message. `capped` says matches past kMaxMatches were ignored.
// An empty `title` means the default message title.
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "extract/rule_syntax.h"

namespace zorvqi {

extern const char* const kNoGzipModuleMessage;
extern const char* const kRuleTestNeedsRuleTitle;
extern const char* const kRuleTestNeedsRuleText;
extern const char* const kRuleTestNoMatchMessage;

bool headersNeedGzipModule(std::string_view headers);
std::string headersWithoutEncoding(std::string_view headers);
int ruleTestGzipSwitch(std::string_view headers);

struct RuleTestInput {
  std::string source;
  std::string startMarker;
  std::string endMarker;
  RulePattern rule;
  bool ruleWritten = true;  // the rule box holds more than the hint text
  int titleField = 0;
  int decodeMode = 0;  // 0: the decode box is off
};

enum class RuleTestStep { RegionRefused, NeedsRule, NoMatch, Matched };

struct RuleTestOutcome {
  RuleTestStep step = RuleTestStep::RegionRefused;
  std::string region;
  int groupCount = 0;
  std::vector<std::vector<std::string>> rows;
  bool capped = false;
  std::string message;
  std::string title;
};

RuleTestOutcome runRuleTestSteps(const RuleTestInput& input);

// "成功取到　" + count + "条文章！"
std::string ruleTestSuccessMessage(std::size_t matchCount);

}  // namespace zorvqi
