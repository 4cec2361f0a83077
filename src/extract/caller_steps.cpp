/*
 * Maps each caller of extraction to its own way of choosing the text a rule matches over, its
 * failure texts, and how a match becomes article fields. regionToMatch selects the text, and
 * failureMessage turns a refusal into that caller's message. The worker and live-fetch article
 * builders share articleAddress, then differ in which fields they decode and whether they read an
 * id.
 */
#include "extract/caller_steps.h"

#include "extract/compose_field.h"
#include "extract/cut_region.h"
#include "extract/normalise_source.h"
#include "extract/resolve_address.h"
#include "text/decode_text.h"
#include "text/number.h"

namespace zorvqi {

const std::string_view kRuleTestEmptySourceMessage =
    "出错！截取源码为空，可能原因是：\r\n1、网站无法访问\r\n1、网站需要设置cookie或协议头才能访问\r\n3、采集"
    "区域 设置不当";
const std::string_view kRuleTestStartMarkerMissingMessage =
    "出错！截取源码为空，可能原因是：\r\n1、网站访问失败\r\n2、有效标记 设置错了";
const std::string_view kWorkerEmptySourceMessage = "源码为空或无效，请检查网络或有效标记！";
const std::string_view kWorkerEmptyRegionMessage = "截取源码为空或无效，请检查网络或区域标记！";
const std::string_view kLiveFetchEmptySourceMessage = "\r\n截取源码为空，请检查 采集区域设置、源站能否访问！";

namespace {

bool bothMarkersSet(std::string_view startMarker, std::string_view endMarker) {
  return !startMarker.empty() && !endMarker.empty();
}

bool cutsRegion(ExtractCaller caller, std::string_view startMarker, std::string_view endMarker) {
  if (!bothMarkersSet(startMarker, endMarker)) return false;
  // The live fetch with start marker "NULL" matches the whole text even when both markers are set.
  return caller != ExtractCaller::LiveFetch || startMarker != "NULL";
}

Region refused(RegionStatus status) {
  return Region{status, {}};
}

std::string decodedIfAsked(int mode, std::string_view text) {
  // Mode 0 or a negative mode returns the text unchanged.
  return mode > 0 ? decodeText(mode, text) : std::string(text);
}

}  // namespace

Region regionToMatch(ExtractCaller caller, std::string_view source, std::string_view startMarker,
                     std::string_view endMarker, std::string& normalised) {
  std::string_view text = source;
  // Only the rule test normalises. The returned region then points into normalised, so the caller
  // must keep that string alive while using the region.
  if (caller == ExtractCaller::RuleTest) {
    normalised = normaliseSource(source);
    text = normalised;
    if (sourceLacksStartMarker(text, startMarker, endMarker))
      return refused(RegionStatus::StartMarkerMissing);
  }
  // Emptiness is checked after normalising, so a source that normalises to nothing is refused too.
  if (text.empty()) return refused(RegionStatus::EmptySource);
  if (cutsRegion(caller, startMarker, endMarker)) {
    const std::string_view region = regionBetween(text, startMarker, endMarker);
    // regionBetween also gives an empty view when the end marker is missing, so that case is
    // refused here as well.
    if (region.empty()) return refused(RegionStatus::EmptyRegion);
    return Region{RegionStatus::Ready, region};
  }
  // With one marker or none, the whole text is matched.
  return Region{RegionStatus::Ready, text};
}

std::string_view failureMessage(ExtractCaller caller, RegionStatus status) {
  if (status == RegionStatus::Ready) return {};
  switch (caller) {
    case ExtractCaller::RuleTest:
      // Every refusal other than a missing start marker shows the rule test's empty-source text.
      return status == RegionStatus::StartMarkerMissing ? kRuleTestStartMarkerMissingMessage
                                                        : kRuleTestEmptySourceMessage;
    case ExtractCaller::PlanWorker:
      // EmptySource and StartMarkerMissing share the worker's source message.
      return status == RegionStatus::EmptyRegion ? kWorkerEmptyRegionMessage : kWorkerEmptySourceMessage;
    case ExtractCaller::LiveFetch:
      // Every refusal of the live fetch gets the same text.
      return kLiveFetchEmptySourceMessage;
  }
  return {};
}

std::string articleAddress(const ArticleRule& rule, const Match& match) {
  std::string composed = composeField(rule.urlTemplate, rule.urlRefs, match);
  // A composed address is resolved only when the rule has a page address; otherwise it is returned
  // as composed.
  return rule.pageAddress.empty() ? composed : resolveAgainst(rule.pageAddress, composed);
}

std::int64_t articleId(const ArticleRule& rule, const Match& match) {
  return textToInt64(match.field(rule.idField));
}

ArticleFields workerArticle(const ArticleRule& rule, const Match& match) {
  ArticleFields article;
  article.address = articleAddress(rule, match);
  article.title = decodedIfAsked(rule.decodeMode, match.field(rule.titleField));
  // The worker leaves the extra info undecoded and reads the id, while liveArticle decodes the
  // extra info and leaves id at 0.
  article.extra = composeField(rule.extraTemplate, rule.extraRefs, match);
  article.id = articleId(rule, match);
  return article;
}

ArticleFields liveArticle(const ArticleRule& rule, const Match& match) {
  ArticleFields article;
  article.address = articleAddress(rule, match);
  article.title = decodedIfAsked(rule.decodeMode, match.field(rule.titleField));
  article.extra = decodedIfAsked(rule.decodeMode, composeField(rule.extraTemplate, rule.extraRefs, match));
  return article;
}

std::vector<std::string> ruleTestCells(const Match& match, int titleField, int decodeMode) {
  std::vector<std::string> cells = match.fieldTexts();
  // A negative or out-of-range title field leaves every cell as matched.
  if (titleField >= 0 && titleField < static_cast<int>(cells.size())) {
    std::string& title = cells[static_cast<std::size_t>(titleField)];
    title = decodedIfAsked(decodeMode, title);
  }
  return cells;
}

}  // namespace zorvqi
