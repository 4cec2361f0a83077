// A feed of stored articles as data: what the Atom and the JSON Feed documents both say.
//
// Contract: `readFeedDocument` reads the newest `count` articles of the scope
// (store/feed_articles.h) and turns each into an entry: id a tag URI of the stored article
// ("tag:zorvqi,2024:info/ID"), its title, its address as link (only a web address,
// feed_text.h), the extra-info line as summary, the plan's present name (or the name stored
// with the article when the plan is gone) as author and category, a category "重点" for a
// key article, and the time of `addtime` in the latest year not after `now` (kEpochTime when
// `addtime` cannot be read). The feed is titled "汐昙 · " + the plan's name, the category's
// name or "全部文章", links to the plan's list page (a plan feed only) and is updated at its
// newest entry's time. Every text is UTF-8 without control characters. `count` is what the
// caller allows (feed_addresses.h bounds it). A plan id without a plan or a category number
// outside `categories` is `FeedLookup::Unknown`, a failed read `Failed` with its cause.
// `plans` and `categories` are GBK, as the store and the settings give them.
// Thread safety: as Database (store/database.h); the document is plain data.
#pragma once

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/status.h"
#include "store/feed_articles.h"

namespace zorvqi {

class Database;

struct FeedEntry {
  std::string id;
  std::string title;
  std::string link;  // empty when the article's address is no web address
  std::string summary;
  std::string author;
  std::string time;  // RFC 3339
  std::vector<std::string> categories;
};

struct FeedDocument {
  std::string id;
  std::string title;
  std::string link;         // the plan's list page; empty for the other feeds
  std::string selfAddress;  // where the feed is served; empty for a feed printed alone
  std::string updated;      // RFC 3339
  std::vector<FeedEntry> entries;
  std::int64_t newestId = 0;  // the newest article's id, 0 without articles
};

enum class FeedLookup { Found, Unknown, Failed };

struct FeedRead {
  FeedLookup lookup = FeedLookup::Found;
  Status status;
};

FeedRead readFeedDocument(Database& database, const std::vector<std::string>& categories,
                          const FeedScope& scope, int count, const LocalTime& now, FeedDocument& document);

}  // namespace zorvqi
