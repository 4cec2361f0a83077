// The Atom 1.0 document (RFC 4287) of a feed.
//
// Contract: `atomFeed` writes the document as UTF-8 XML: the feed's id, title, updated time,
// its self and alternate links when it has them and the program as author; per entry its id,
// title, link, published and updated time, author, categories and summary (left out when
// empty); an entry without a link carries its summary (or, without one, its title) as its
// content, as Atom asks of an entry without a link. Every text and attribute is escaped; no markup of an
// article reaches the reader as markup (titles and summaries are type "text"). Thread safety: pure function.
#pragma once

#include <string>

#include "companion/feed_entries.h"

namespace zorvqi {

std::string atomFeed(const FeedDocument& document);

}  // namespace zorvqi
