/*
 * Turns the stored articles of one scope into a FeedDocument. readFeedDocument reads the plans
 * first and resolves the scope to a feed name with feedNames. It then reads the articles and
 * converts each with entryOf, using a map from plan id to the plan's present name. The document's
 * id joins a fixed tag prefix to the scope's path from scopePath.
 */
#include "companion/feed_entries.h"

#include <map>
#include <optional>

#include "companion/article_time.h"
#include "companion/feed_text.h"
#include "store/database.h"
#include "text/number.h"

namespace zorvqi {

namespace {

constexpr const char* kTagPrefix = "tag:zorvqi,2024:";
constexpr const char* kKeyArticleCategory = "重点";

struct FeedNames {
  std::string title;  // GBK, without the program's prefix
  std::string link;   // GBK
};

// The feed's name and page, or nothing when the scope names no plan or category.
std::optional<FeedNames> feedNames(const FeedScope& scope, const std::vector<FeedPlan>& plans,
                                   const std::vector<std::string>& categories) {
  switch (scope.kind) {
    case FeedScopeKind::All:
      return FeedNames{"全部文章", {}};
    case FeedScopeKind::Category:
      // Category numbers are one-based: id 1 names categories[0], and 0 or anything past the list
      // size is unknown.
      if (scope.id < 1 || static_cast<std::size_t>(scope.id) > categories.size()) return std::nullopt;
      return FeedNames{categories[static_cast<std::size_t>(scope.id) - 1], {}};
    case FeedScopeKind::Plan:
      for (const FeedPlan& plan : plans)
        if (plan.id == scope.id) return FeedNames{plan.name, plan.url};
      return std::nullopt;
  }
  return std::nullopt;
}

std::string scopePath(const FeedScope& scope) {
  switch (scope.kind) {
    case FeedScopeKind::All:
      return "feed/all";
    case FeedScopeKind::Plan:
      return "feed/plan/" + decimalText(scope.id);
    case FeedScopeKind::Category:
      return "feed/category/" + decimalText(scope.id);
  }
  return {};
}

FeedEntry entryOf(const FeedArticle& article, const std::map<int, std::string>& planNames,
                  const LocalTime& now) {
  FeedEntry entry;
  entry.id = kTagPrefix + std::string("info/") + decimalText(article.id);
  entry.title = feedText(article.title);
  if (isWebAddress(article.url)) entry.link = feedText(article.url);
  entry.summary = feedText(article.other);
  const auto plan = planNames.find(article.planId);
  // The plan's present name wins; the name stored with the article is the fallback when the plan
  // id is not in the map.
  entry.author = feedText(plan != planNames.end() ? plan->second : article.planName);
  // The author doubles as a category, but only when it is not empty.
  if (!entry.author.empty()) entry.categories.push_back(entry.author);
  if (article.key) entry.categories.push_back(feedText(kKeyArticleCategory));
  const auto time = articleTime(article.addtime, now);
  entry.time = time ? rfc3339(*time) : std::string(kEpochTime);
  return entry;
}

}  // namespace

FeedRead readFeedDocument(Database& database, const std::vector<std::string>& categories,
                          const FeedScope& scope, int count, const LocalTime& now, FeedDocument& document) {
  // The document is cleared first, so on any early return the caller holds an empty document
  // rather than leftovers.
  document = FeedDocument{};
  std::vector<FeedPlan> plans;
  if (Status read = readFeedPlans(database, plans); !read) return {FeedLookup::Failed, read};
  const auto names = feedNames(scope, plans, categories);
  // An unknown scope returns before any articles are read.
  if (!names) return {FeedLookup::Unknown, Status::success()};
  std::vector<FeedArticle> articles;
  if (Status read = readFeedArticles(database, scope, count, articles); !read)
    return {FeedLookup::Failed, read};

  std::map<int, std::string> planNames;
  for (const FeedPlan& plan : plans) planNames[plan.id] = plan.name;
  document.id = kTagPrefix + scopePath(scope);
  document.title = feedText("汐昙 · " + names->title);
  if (isWebAddress(names->link)) document.link = feedText(names->link);
  for (const FeedArticle& article : articles) document.entries.push_back(entryOf(article, planNames, now));
  // The updated time and newestId come from the first article, which the read is taken to return
  // newest first; without entries the time is kEpochTime.
  document.updated = document.entries.empty() ? std::string(kEpochTime) : document.entries.front().time;
  document.newestId = articles.empty() ? 0 : articles.front().id;
  return {FeedLookup::Found, Status::success()};
}

}  // namespace zorvqi
