/*
 * Turns a row of table `rule` into a Plan and converts the stored `postinfo` and `ua` forms.
 * postInfoText writes "1" before the POST data, with the marker between them when the data starts
 * with a digit, and readPostInfo reads that back.
 */
#include "store/plan_fields.h"

#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr std::string_view kPostMarker = "zorvqi";

}  // namespace

PostInfo readPostInfo(std::string_view text) {
  const std::int64_t flag = textToInt64(text);
  if (flag != 1) return {};
  // What the editor writes for data that starts with a digit is taken as it stands.
  const std::string markedStart = "1" + std::string(kPostMarker);
  // For example, "1zorvqi5a=b" gives "5a=b".
  if (text.starts_with(markedStart) && text.size() > markedStart.size() && text[markedStart.size()] >= '0' &&
      text[markedStart.size()] <= '9')
    return {true, std::string(text.substr(markedStart.size()))};
  std::string data = std::string(kPostMarker) + std::string(text);
  // flag is 1 here, so this drops "zorvqi1": "1a=b" becomes "zorvqi1a=b" and then "a=b", and
  // "1zorvqia=b" becomes "zorvqia=b", then "a=b" after the next line.
  data = gbkReplaceAll(data, std::string(kPostMarker) + decimalText(flag), "");
  return {true, gbkReplaceAll(data, kPostMarker, "")};
}

std::string postInfoText(bool on, std::string_view data) {
  if (!on) return {};
  // Data that starts with a digit would run into the flag: the marker keeps them apart.
  const bool startsWithDigit = !data.empty() && data.front() >= '0' && data.front() <= '9';
  // For example, "5a=b" is written "1zorvqi5a=b" and "a=b" is written "1a=b".
  return "1" + std::string(startsWithDigit ? kPostMarker : "") + std::string(data);
}

std::string withUserAgent(std::string_view headers) {
  if (gbkContains(headers, "User-Agent", Case::Ignore)) return std::string(headers);
  return "User-Agent:" + std::string(headers);
}

std::shared_ptr<Plan> planFromRow(const std::vector<std::string>& row, bool gzipAvailable) {
  static const std::string kEmpty;
  auto column = [&row](int index) -> const std::string& {
    // A row shorter than the index reads that column as empty.
    return static_cast<std::size_t>(index) < row.size() ? row[static_cast<std::size_t>(index)] : kEmpty;
  };
  auto plan = std::make_shared<Plan>();
  plan->id = textToInt32(column(kRuleId));
  plan->category = textToInt32(column(kRuleClass));
  plan->gbk = column(kRuleCode) == "1";
  plan->name = column(kRuleName);
  plan->url = column(kRuleUrl);
  plan->cookie = column(kRuleCookie);
  plan->headers = withUserAgent(column(kRuleUa));
  plan->lastTitle = column(kRuleArttile);
  plan->urlTemplate = column(kRuleBuquan);
  plan->infoTemplate = column(kRuleOindex);
  // Scanned after the templates are set, since it reads them from the plan.
  plan->urlRefs = scanTemplateRefs(plan->urlTemplate);
  plan->infoRefs = scanTemplateRefs(plan->infoTemplate);
  plan->rule = column(kRuleRegular);
  plan->startMarker = column(kRuleBefore);
  plan->endMarker = column(kRuleAfter);
  plan->titleField = textToInt32(column(kRuleTindex));
  plan->idField = textToInt32(column(kRuleUindex));
  plan->state = textToInt32(column(kRuleIsdo));
  plan->lastId = textToInt64(column(kRuleLastid));
  plan->detectMode = textToInt32(column(kRuleType));
  PostInfo post = readPostInfo(column(kRulePostinfo));
  plan->post = post.on;
  plan->postData = std::move(post.data);
  plan->decodeMode = textToInt32(column(kRuleTcode));
  // Needs the module and "postaccept-encoding" in the headers, ignoring case.
  plan->gzip = gzipAvailable && gbkContains(plan->headers, "postaccept-encoding", Case::Ignore);
  return plan;
}

}  // namespace zorvqi
