/*
 * Finds the plan that a row of the article list belongs to and builds that plan's Atom feed
 * address from the feed settings. The row's first cell picks the look-up: the live marker goes by
 * plan name, an empty id by article address, and any other id by article id.
 */
#include "ui/main/article_feed_address.h"

#include "companion/feed_addresses.h"
#include "companion/feed_settings.h"
#include "store/database.h"
#include "text/number.h"

namespace zorvqi::ui {
namespace {

std::optional<int> firstNumber(const TextTable& table) {
  // A failed query, no row or an empty first row all give no plan.
  if (!table.ok || table.rows.empty() || table.rows.front().empty()) return std::nullopt;
  return textToInt32(table.rows.front().front());
}

}  // namespace

std::optional<int> planOfArticleRow(Database& database, const ArticleRow& row) {
  // Cells 0, 1 and 3 are read: the id, the name matched against plans, and the article address.
  const std::string& id = row.cells[0];
  if (id == kLiveRowId)
    return firstNumber(
        database.queryTable("select id from rule where name=? order by id limit 1", {row.cells[1]}));
  if (id.empty())
    return firstNumber(
        database.queryTable("select planid from info where url=? order by id desc limit 1", {row.cells[3]}));
  return firstNumber(database.queryTable("select planid from info where id=?", {textToInt64(id)}));
}

std::optional<std::string> articleFeedAddress(Database& database, const FeedSettings& settings,
                                              const ArticleRow& row) {
  const auto plan = planOfArticleRow(database, row);
  if (!plan) return std::nullopt;
  return feedBaseAddress(settings) + feedPath({FeedScopeKind::Plan, *plan}, FeedFormat::Atom);
}

}  // namespace zorvqi::ui
