/*
 * Checks a proposed plan by running it through the extraction steps and comparing what they read
 * with the articles parsed from the list. checkedArticles builds a MatchRule from the markers and
 * the rule's expression; readAs runs matchPlan for one caller and composes each match with
 * workerArticle; sameAsExpected compares each composed article with its parsed counterpart.
 */
#include "propose/proposal_check.h"

#include "extract/caller_steps.h"
#include "extract/match_plan.h"
#include "extract/rule_syntax.h"
#include "propose/date_text.h"
#include "propose/visible_text.h"
#include "text/gbk_string.h"
#include "text/template_refs.h"

namespace zorvqi {
namespace {

ArticleRule articleRuleOf(const WrittenRule& rule) {
  ArticleRule article;
  article.titleField = rule.titleField;
  article.idField = rule.idField;
  article.urlTemplate = rule.urlTemplate;
  article.urlRefs = scanTemplateRefs(rule.urlTemplate);
  article.extraTemplate = rule.extraTemplate;
  article.extraRefs = scanTemplateRefs(rule.extraTemplate);
  return article;
}

bool sameAsExpected(const ArticleFields& found, const ExpectedArticle& expected, const WrittenRule& rule) {
  // The address must match exactly, while the title is first passed through visibleTextOf, since
  // the composed title keeps its entities and blanks.
  if (found.address != expected.address || visibleTextOf(found.title) != expected.title) return false;
  if (rule.idField > 0 && found.id != expected.id) return false;
  if (!rule.extraTemplate.empty() &&
      (found.extra.find('<') != std::string::npos || !looksLikeDate(found.extra)))
    return false;
  return true;
}

std::optional<std::vector<ProposedArticle>> readAs(ExtractCaller caller, std::string_view page,
                                                   const MatchRule& match, const WrittenRule& rule,
                                                   const std::vector<ExpectedArticle>& expected) {
  const PlanMatch found = matchPlan(caller, match, page);
  // The match count must equal the expected count, and matches pair with expected articles by
  // index, so a list read in another order fails.
  if (found.regionStatus != RegionStatus::Ready || found.found.status != MatchStatus::Searched ||
      found.found.matches.size() != expected.size())
    return std::nullopt;
  const ArticleRule article = articleRuleOf(rule);
  std::vector<ProposedArticle> articles;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ArticleFields fields = workerArticle(article, found.found.matches[i]);
    if (!sameAsExpected(fields, expected[i], rule)) return std::nullopt;
    articles.push_back({fields.title, fields.address, fields.extra});
  }
  return articles;
}

}  // namespace

std::optional<std::vector<ProposedArticle>> checkedArticles(std::string_view page, const ListMarkers& markers,
                                                            const WrittenRule& rule,
                                                            const std::vector<ExpectedArticle>& expected) {
  const RuleExpression expression = toExpression(rule.rule.pattern());
  const MatchRule match{markers.start, markers.end, expression};
  std::optional<std::vector<ProposedArticle>> worker =
      readAs(ExtractCaller::PlanWorker, page, match, rule, expected);
  // The worker's articles are the ones returned; the rule-test run only confirms them and is
  // skipped when the worker run already failed.
  if (!worker || !readAs(ExtractCaller::RuleTest, page, match, rule, expected)) return std::nullopt;
  return worker;
}

}  // namespace zorvqi
