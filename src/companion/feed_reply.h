// The answer to one feed request, apart from HTTP: status, type, body and validator.
//
// Contract: `feedReply` builds the document the request asks for (feed_addresses.h) with the
// newest `count` articles, its links under `base` (what the reader used to reach the service,
// shared prefix included), and an ETag made of the newest article's id, the number of entries
// and a hash of the document, so any change of what the reader would see changes it. When
// `ifNoneMatch` (the request's If-None-Match) names that ETag or is "*", the status is 304 and
// the body empty. A plan or category that does not exist gives 404, a failed read 500, each
// with a one-line UTF-8 text that says why. Thread safety: as Database (store/database.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "companion/feed_addresses.h"

namespace zorvqi {

class Database;

struct FeedReply {
  int status = 200;
  std::string contentType;
  std::string body;
  std::string etag;  // quoted, as the header carries it; empty on an error
};

struct FeedQuery {
  FeedRequest request;
  int count = kDefaultFeedCount;
  std::string base;
  std::string ifNoneMatch;
};

FeedReply feedReply(Database& database, const std::vector<std::string>& categories, const FeedQuery& query,
                    const LocalTime& now);

}  // namespace zorvqi
