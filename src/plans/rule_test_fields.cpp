/*
 * Copies values between the editor's rule-test fields, a stored Plan, the page request that
 * fetches the test page and the extraction test's input. Each function is a plain field-by-field
 * copy with no I/O.
 */
#include "plans/rule_test_fields.h"

namespace zorvqi {

PageRequest ruleTestRequest(const RuleTestFields& fields) {
  PageRequest request;
  request.url = fields.url;
  request.postSwitch = fields.post ? 1 : 0;
  request.postData = fields.postData;
  request.cookie = fields.cookie;
  request.headerText = fields.headers;
  request.gbkSwitch = fields.gbk ? 1 : 0;
  // The gzip switch is no editor field; it is derived from the header text.
  request.gzipSwitch = ruleTestGzipSwitch(fields.headers);
  request.startMarker = fields.startMarker;
  request.endMarker = fields.endMarker;
  return request;
}

RuleTestFields ruleTestFieldsOf(const Plan& plan) {
  RuleTestFields fields;
  fields.url = plan.url;
  fields.gbk = plan.gbk;
  fields.startMarker = plan.startMarker;
  fields.endMarker = plan.endMarker;
  fields.cookie = plan.cookie;
  fields.headers = plan.headers;
  fields.post = plan.post;
  fields.postData = plan.postData;
  // The stored rule is in expression form, so toPattern turns it back into the editor's pattern.
  // ruleWritten keeps its default of true.
  fields.rule = toPattern(plan.rule);
  fields.titleField = plan.titleField;
  fields.decodeMode = plan.decodeMode;
  return fields;
}

RuleTestInput ruleTestInput(const RuleTestFields& fields, std::string source) {
  RuleTestInput input;
  input.source = std::move(source);
  input.startMarker = fields.startMarker;
  input.endMarker = fields.endMarker;
  input.rule = fields.rule;
  input.ruleWritten = fields.ruleWritten;
  input.titleField = fields.titleField;
  input.decodeMode = fields.decodeMode;
  return input;
}

}  // namespace zorvqi
