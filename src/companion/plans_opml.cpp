/*
 * Writes an OPML subscription list from the plans, grouped under their categories. plansOpml first
 * sorts the plans into one bucket per category plus a final bucket for plans with no valid
 * category. It then writes one categoryOutline per bucket, and each plan becomes a planOutline.
 * Every GBK text passes through feedText and then escapeHtml before it reaches an attribute.
 */
#include "companion/plans_opml.h"

#include "companion/feed_addresses.h"
#include "companion/feed_text.h"
#include "companion/html_escape.h"

namespace zorvqi {

namespace {

std::string attribute(std::string_view name, std::string_view utf8) {
  // The value is escaped, so quotes or angle brackets in a name cannot end the attribute.
  return " " + std::string(name) + "=\"" + escapeHtml(utf8) + "\"";
}

std::string planOutline(const FeedPlan& plan, std::string_view base) {
  const std::string name = feedText(plan.name);
  std::string xml =
      "<outline type=\"rss\"" + attribute("text", name) + attribute("title", name) +
      attribute("xmlUrl", std::string(base) + feedPath({FeedScopeKind::Plan, plan.id}, FeedFormat::Atom));
  // htmlUrl is left out unless the plan's address is http or https.
  if (isWebAddress(plan.url)) xml += attribute("htmlUrl", feedText(plan.url));
  return xml + "/>\n";
}

bool namesCategory(const FeedPlan& plan, std::size_t categoryCount) {
  // Category numbers are 1-based: 0, a negative number, or a number past the end names none.
  return plan.category >= 1 && static_cast<std::size_t>(plan.category) <= categoryCount;
}

std::string categoryOutline(std::string_view nameGbk, const std::vector<const FeedPlan*>& plans,
                            std::string_view base) {
  const std::string name = feedText(nameGbk);
  std::string xml = "<outline" + attribute("text", name) + attribute("title", name) + ">\n";
  for (const FeedPlan* plan : plans) xml += planOutline(*plan, base);
  return xml + "</outline>\n";
}

}  // namespace

std::string plansOpml(const std::vector<FeedPlan>& plans, const std::vector<std::string>& categories,
                      std::string_view base) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<opml version=\"2.0\">\n<head><title>" +
                    escapeHtml(feedText("汐昙 · 方案")) + "</title></head>\n<body>\n";
  // One bucket more than there are categories; the last one collects the uncategorised plans.
  std::vector<std::vector<const FeedPlan*>> grouped(categories.size() + 1);
  for (const FeedPlan& plan : plans) {
    const bool named = namesCategory(plan, categories.size());
    // With two categories, category 2 goes to grouped[1] and category 5 goes to grouped[2], the
    // extra bucket.
    grouped[named ? static_cast<std::size_t>(plan.category) - 1 : categories.size()].push_back(&plan);
  }
  // Every category gets an outline, even an empty one.
  for (std::size_t i = 0; i < categories.size(); ++i) xml += categoryOutline(categories[i], grouped[i], base);
  // The uncategorised outline appears only when some plan landed in it.
  if (!grouped.back().empty()) xml += categoryOutline("未分类", grouped.back(), base);
  return xml + "</body>\n</opml>\n";
}

}  // namespace zorvqi
