// What the rule test reads from the editor, and the page request it makes of it.
//
// Contract: `RuleTestFields` are the editor's values as the test takes them (GBK texts;
// `rule` in placeholder form, from the advanced rule editor while its page shows).
// `ruleTestRequest` gives the fetch of the test: the address, the POST switch and data, the
// cookie, the header text, the GBK switch, the gzip switch of extract/rule_test.h and both
// markers. `ruleTestFieldsOf` gives the fields the editor shows for a stored plan (the rule
// turned back into its pattern), so the headless test of a plan runs what the window would.
// `ruleTestInput` is the test proper's input on a source.
// Thread safety: pure functions.
#pragma once

#include <string>

#include "extract/rule_test.h"
#include "fetch/page_request.h"
#include "store/plan.h"

namespace zorvqi {

struct RuleTestFields {
  std::string url;
  bool gbk = false;
  std::string startMarker;
  std::string endMarker;
  std::string cookie;
  std::string headers;
  bool post = false;
  std::string postData;
  RulePattern rule;
  bool ruleWritten = true;
  int titleField = 0;
  int decodeMode = 0;  // 0 when the decode box is off
};

PageRequest ruleTestRequest(const RuleTestFields& fields);
RuleTestFields ruleTestFieldsOf(const Plan& plan);
RuleTestInput ruleTestInput(const RuleTestFields& fields, std::string source);

}  // namespace zorvqi
