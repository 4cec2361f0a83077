// The JSON Feed 1.1 document of a feed.
//
// Contract: `jsonFeed` writes the document as UTF-8 JSON: version, title, home_page_url and
// feed_url when the feed has them, language, the program as author; per item its id, url,
// title, content_text (the summary, or the title when there is none), summary, the
// published and modified time, the author and the categories as tags. Strings are escaped
// as JSON needs ('"', '\\', controls as \u00XX), and '<', '>' and '&' as \u003c, \u003e and
// \u0026, so no text of the document reads as markup.
// Thread safety: pure function.
#pragma once

#include <string>
#include <string_view>

#include "companion/feed_entries.h"

namespace zorvqi {

std::string jsonFeed(const FeedDocument& document);

}  // namespace zorvqi
