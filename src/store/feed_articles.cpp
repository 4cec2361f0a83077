/*
 * Reads stored articles from `info` for a feed scope, and the plan list from `rule`, turning each
 * row of `Database::queryTable` into a FeedArticle or FeedPlan. readFeedArticles picks its query
 * by scope kind. All and Plan run one limited select ordered by id descending. Category first
 * gathers each of its plans' newest ids with one query per plan, merges and trims them, then
 * selects those rows through an `in` list. Any failure empties `out`.
 */
#include "store/feed_articles.h"

#include <algorithm>
#include <functional>

#include "store/database.h"
#include "text/number.h"

namespace zorvqi {

namespace {

// The column order here is the row order articleFromRow reads by index, so changing one means
// changing the other.
constexpr const char* kArticleColumns = "id,planname,planid,title,url,other,addtime,issoucang";

FeedArticle articleFromRow(const std::vector<std::string>& row) {
  FeedArticle article;
  article.id = textToInt64(row[0]);
  article.planName = row[1];
  article.planId = textToInt32(row[2]);
  article.title = row[3];
  article.url = row[4];
  article.other = row[5];
  article.addtime = row[6];
  // Only the exact text "2" marks a key article; any other issoucang value, NULL (read as empty
  // text) included, gives false.
  article.key = row[7] == "2";
  return article;
}

Status articlesOfQuery(Database& database, const std::string& sql, const std::vector<SqlValue>& values,
                       std::vector<FeedArticle>& out) {
  const TextTable table = database.queryTable(sql, values);
  if (!table.ok) return Status::failure(table.error);
  // Rows are appended, not replacing `out`; readFeedArticles clears it first.
  for (const auto& row : table.rows) out.push_back(articleFromRow(row));
  return Status::success();
}

Status idsOfQuery(Database& database, std::string_view sql, const std::vector<SqlValue>& values,
                  std::vector<std::int64_t>& ids) {
  const TextTable table = database.queryTable(sql, values);
  if (!table.ok) return Status::failure(table.error);
  // Appends, so newestCategoryIds collects the ids of every plan into one vector.
  for (const auto& row : table.rows) ids.push_back(textToInt64(row[0]));
  return Status::success();
}

// The newest `count` ids of the category's plans: each plan's newest from the index, merged.
Status newestCategoryIds(Database& database, int category, int count, std::vector<std::int64_t>& ids) {
  std::vector<std::int64_t> plans;
  if (Status read =
          idsOfQuery(database, "select id from rule where class=?", {std::int64_t{category}}, plans);
      !read)
    return read;
  for (const std::int64_t plan : plans) {
    if (Status read = idsOfQuery(database, "select id from info where planid=? order by id desc limit ?",
                                 {plan, std::int64_t{count}}, ids);
        !read)
      return read;
  }
  // Each plan gives up to `count` ids, so the merged list can hold plans × count. Sorting
  // descending, dropping duplicates and cutting to `count` keeps the newest overall: with count 2,
  // plan A's 9,5 and plan B's 7,3 become 9,7,5,3, then 9,7.
  std::sort(ids.begin(), ids.end(), std::greater<>());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  if (ids.size() > static_cast<std::size_t>(count)) ids.resize(static_cast<std::size_t>(count));
  return Status::success();
}

Status categoryArticles(Database& database, int category, int count, std::vector<FeedArticle>& out) {
  std::vector<std::int64_t> ids;
  if (Status found = newestCategoryIds(database, category, count, ids); !found) return found;
  // A category whose plans hold no articles is an empty success and never builds an "in ()"
  // statement.
  if (ids.empty()) return Status::success();
  std::string sql = std::string("select ") + kArticleColumns + " from info where id in (";
  std::vector<SqlValue> values;
  for (const std::int64_t id : ids) {
    // One "?" per id: three ids give "in (?,?,?)".
    sql += values.empty() ? "?" : ",?";
    values.emplace_back(id);
  }
  sql += ") order by id desc";
  return articlesOfQuery(database, sql, values, out);
}

}  // namespace

Status readFeedArticles(Database& database, const FeedScope& scope, int count,
                        std::vector<FeedArticle>& out) {
  out.clear();
  // SQLite takes a negative LIMIT as no limit, so clamping to 0 keeps a negative count from
  // returning every row.
  const std::int64_t limit = std::max(count, 0);
  const std::string select = std::string("select ") + kArticleColumns + " from info";
  Status read;
  switch (scope.kind) {
    case FeedScopeKind::All:
      read = articlesOfQuery(database, select + " order by id desc limit ?", {limit}, out);
      break;
    case FeedScopeKind::Plan:
      read = articlesOfQuery(database, select + " where planid=? order by id desc limit ?",
                             {std::int64_t{scope.id}, limit}, out);
      break;
    case FeedScopeKind::Category:
      read = categoryArticles(database, scope.id, count, out);
      break;
  }
  // Keeps the rule that a failed read leaves `out` empty.
  if (!read) out.clear();
  return read;
}

Status readFeedPlans(Database& database, std::vector<FeedPlan>& out) {
  out.clear();
  // Ordered by id; id and category are converted with textToInt32, name and url stay GBK text.
  const TextTable table = database.queryTable("select id,class,name,url from rule order by id");
  if (!table.ok) return Status::failure(table.error);
  for (const auto& row : table.rows)
    out.push_back(FeedPlan{textToInt32(row[0]), textToInt32(row[1]), row[2], row[3]});
  return Status::success();
}

}  // namespace zorvqi
