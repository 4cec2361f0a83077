/*
 * Writes articles and plan progress into tables `info`, `rule` and `storedabove` through
 * `Database`, and reads them back. Every text is bound as a parameter. Writes that involve several
 * statements go through `runTogether` as one transaction. `storedProgress` reads what
 * `storeArticlesWithLastId` and `recordPlanLatest` leave behind.
 */
#include "store/article_store.h"

#include <algorithm>

#include "store/database.h"
#include "text/number.h"

namespace zorvqi {

namespace {

constexpr std::string_view kInsertArticle =
    "insert into info(planname,planid,title,url,other,addtime,issoucang) values(?,?,?,?,?,?,?)";

constexpr std::string_view kSetLastId = "update rule set lastid=? where id=?";
constexpr std::string_view kKeepStoredAbove = "insert into storedabove(planid,articleid) values(?,?)";
constexpr std::string_view kForgetStoredAbove = "delete from storedabove where planid=? and articleid<=?";

// The order follows the column list of `kInsertArticle`; the plan id is widened to a 64-bit
// integer.
std::vector<SqlValue> articleValues(const StoredArticle& a) {
  return {a.planName, std::int64_t{a.planId}, a.title, a.url, a.other, a.addTime, a.mark};
}

}  // namespace

Status storeArticle(Database& database, const StoredArticle& article) {
  return database.runStatement(kInsertArticle, articleValues(article));
}

Status storeArticles(Database& database, const std::vector<StoredArticle>& articles) {
  std::vector<BoundStatement> statements;
  statements.reserve(articles.size());
  for (const StoredArticle& article : articles)
    statements.push_back({kInsertArticle, articleValues(article)});
  return database.runTogether(statements);
}

// When the query fails, `has` is false as well as the status being a failure.
Status planHasArticles(Database& database, int planId, bool& has) {
  const TextTable found =
      database.queryTable("select 1 from info where planid=? limit 1", {std::int64_t{planId}});
  has = found.ok && !found.rows.empty();
  return found.ok ? Status::success() : Status::failure(found.error);
}

// The plan is taken from the first article, so every article is expected to belong to that plan.
// An empty list writes nothing, not even `lastid`. The reserve covers n inserts, up to n ids kept
// and the two plan statements. With lastId 50 and article ids 48, 52 and 55, the plan's ids up to
// 50 are removed from `storedabove`, then 52 and 55 are added.
Status storeArticlesWithLastId(Database& database, const std::vector<IdArticle>& articles,
                               std::int64_t lastId) {
  if (articles.empty()) return Status::success();
  const std::int64_t plan = articles.front().article.planId;
  std::vector<BoundStatement> statements;
  statements.reserve(articles.size() * 2 + 2);
  for (const IdArticle& each : articles) statements.push_back({kInsertArticle, articleValues(each.article)});
  statements.push_back({kSetLastId, {lastId, plan}});
  statements.push_back({kForgetStoredAbove, {plan, lastId}});
  for (const IdArticle& each : articles) {
    if (each.id > lastId) statements.push_back({kKeepStoredAbove, {plan, each.id}});
  }
  return database.runTogether(statements);
}

Status storeArticleWithLastId(Database& database, const StoredArticle& article, std::int64_t articleId,
                              std::int64_t lastId) {
  return storeArticlesWithLastId(database, {{article, articleId}}, lastId);
}

// `progress` is cleared first, so any failure or missing row leaves it empty. Only ids above
// `lastid` are read, so any rows at or below it are ignored.
Status storedProgress(Database& database, int planId, std::optional<PlanProgress>& progress) {
  progress.reset();
  const TextTable row = database.queryTable("select lastid from rule where id=?", {std::int64_t{planId}});
  if (!row.ok) return Status::failure(row.error);
  if (row.rows.empty() || row.rows[0].empty()) return Status::success();
  PlanProgress found;
  found.lastId = textToInt64(row.rows[0][0]);
  const TextTable above =
      database.queryTable("select articleid from storedabove where planid=? and articleid>?",
                          {std::int64_t{planId}, found.lastId});
  if (!above.ok) return Status::failure(above.error);
  for (const auto& id : above.rows) found.storedAbove.push_back(textToInt64(id.at(0)));
  progress = std::move(found);
  return Status::success();
}

// The row update and the clearing of ids up to `lastId` commit or fail together.
Status recordPlanLatest(Database& database, const PlanLatest& latest) {
  const std::int64_t plan = latest.planId;
  return database.runTogether({{"update rule set arttile=?,arturl=?,lasttime=?,lastid=? where id=?",
                                {latest.title, latest.url, latest.time, latest.lastId, plan}},
                               {kForgetStoredAbove, {plan, latest.lastId}}});
}

Status markFavouriteByUrl(Database& database, const std::string& url) {
  return database.runStatement("update info set issoucang=1 where url=?", {url});
}

Status setFavourite(Database& database, std::int64_t articleId, bool favourite) {
  return database.runStatement("update info set issoucang=? where id=?",
                               {std::int64_t{favourite ? 1 : 0}, articleId});
}

// The new index is made before the old one is dropped; if making it fails, the old index stays.
Status ensurePlanArticlesIndex(Database& database) {
  if (Status made =
          database.runStatement("CREATE INDEX IF NOT EXISTS info_plan_url ON info(planid, id, url)");
      !made)
    return made;
  return database.runStatement("DROP INDEX IF EXISTS info_plan");
}

Status newestAddresses(Database& database, int planId, int count, std::vector<std::string>& addresses) {
  // A negative count reserves nothing; the count itself is bound to the LIMIT unchanged.
  addresses.reserve(static_cast<std::size_t>(std::max(count, 0)));
  return database.queryFirstColumn("select url from info where planid=? order by id desc limit ?",
                                   {std::int64_t{planId}, std::int64_t{count}}, addresses);
}

}  // namespace zorvqi
