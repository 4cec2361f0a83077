// The stored articles a feed shows, newest first, and the plans a feed list names.
//
// Contract: `readFeedArticles` gives the newest `count` articles (by id, largest first) of every
// plan, of one plan, or of the plans whose category number is N, reading the index on
// (planid, id, url) rather than the table (`ensurePlanArticlesIndex`, store/article_store.h): a
// plan's newest ids come from the index, a category's from the index of each of its plans,
// merged. Nothing here writes. A plan or category
// with no articles gives an empty list. `readFeedPlans` gives every row of `rule` as id,
// category number, name and list page address, in id order. Texts are GBK. A failed statement
// is a failure with SQLite's cause and leaves `out` empty.
// Thread safety: as Database (store/database.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"

namespace zorvqi {

class Database;

enum class FeedScopeKind { All, Plan, Category };

struct FeedScope {
  FeedScopeKind kind = FeedScopeKind::All;
  int id = 0;  // the plan id or the category number
};

struct FeedArticle {
  std::int64_t id = 0;
  std::string planName;  // as stored with the article
  int planId = 0;
  std::string title;
  std::string url;
  std::string other;
  std::string addtime;
  bool key = false;  // issoucang "2": a key article
};

struct FeedPlan {
  int id = 0;
  int category = 0;
  std::string name;
  std::string url;
};

Status readFeedArticles(Database& database, const FeedScope& scope, int count, std::vector<FeedArticle>& out);
Status readFeedPlans(Database& database, std::vector<FeedPlan>& out);

}  // namespace zorvqi
