// The statements that carry texts from fetched pages and plan names into the store.
//
// Contract: these texts are bound as parameters, never spliced into the statement, so a
// single quote (or any other character) in a title, an address, an extra-info line or a plan
// name is stored exactly as given and never makes the statement fail. Each returns whether
// its statement succeeded, with SQLite's cause when it did not (see Database for when
// statements fail).
// Thread safety: as Database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"

namespace zorvqi {

class Database;

// One row of table `info`; `mark` is `issoucang`: "0" normal, "1" favourite, "2" key article.
struct StoredArticle {
  std::string planName{};
  int planId = 0;
  std::string title{};
  std::string url{};
  std::string other{};
  std::string addTime{};  // short nowText
  std::string mark = "0";
};

Status storeArticle(Database& database, const StoredArticle& article);
// The articles in order, in one transaction: all of them are kept or none.
Status storeArticles(Database& database, const std::vector<StoredArticle>& articles);

// Whether the plan has any stored article, into `has`.
Status planHasArticles(Database& database, int planId, bool& has);

// How far the runs of a compare-id plan have got: the `lastid` of its row, and the ids of the
// articles a run cut short stored above it (table `storedabove`, our own: a page need not be
// sorted, so a cut run may have stored some articles above the last id it can vouch for).
struct PlanProgress {
  std::int64_t lastId = 0;
  std::vector<std::int64_t> storedAbove;
};

// An article of a compare-id plan with its id.
struct IdArticle {
  StoredArticle article;
  std::int64_t id = 0;
};

// Articles of one compare-id plan with the plan's progress, in one transaction: `lastid`
// (nothing else of the plan's row) becomes `lastId`, each article's id is kept in
// `storedabove` when it is above that, and the ids there up to `lastId` go. A run cut right
// after it, or in the middle of it, neither skips an article nor stores one twice.
Status storeArticlesWithLastId(Database& database, const std::vector<IdArticle>& articles,
                               std::int64_t lastId);
Status storeArticleWithLastId(Database& database, const StoredArticle& article, std::int64_t articleId,
                              std::int64_t lastId);

// The plan's progress now stored (an empty `lastid` reads as 0) into `progress`; nothing
// when there is no such row; a failure when a query fails.
Status storedProgress(Database& database, int planId, std::optional<PlanProgress>& progress);

// The plan's latest article after a run that stored something: `arttile`, `arturl`,
// `lasttime` and `lastid` of row `planId` of table `rule`, and the end of the plan's ids in
// `storedabove` up to that last id, in one transaction. The title is stored as given.
struct PlanLatest {
  int planId = 0;
  std::string title{};
  std::string url{};
  std::string time{};  // short nowText
  std::int64_t lastId = 0;
};

Status recordPlanLatest(Database& database, const PlanLatest& latest);

// Marks every stored article with this address as a favourite.
Status markFavouriteByUrl(Database& database, const std::string& url);

// Marks the stored article `articleId` (`info.id`) as a favourite, or a normal article again.
Status setFavourite(Database& database, std::int64_t articleId, bool favourite);

// Makes the index a plan's newest articles are read through when the database lacks it: on
// (planid, id) with the address, so a look-up plan's addresses come from the index alone. It
// takes the place of the older index on (planid, id), which is dropped.
Status ensurePlanArticlesIndex(Database& database);

// The addresses of the plan's `count` newest stored articles, newest first, into `addresses`.
Status newestAddresses(Database& database, int planId, int count, std::vector<std::string>& addresses);

}  // namespace zorvqi
