// The plans as an OPML 2.0 subscription list, so a reader subscribes to all of them at once.
//
// Contract: `plansOpml` writes one outline per category in the order of `categories`, holding
// one outline per plan of that category in the order of `plans`: type "rss", text and title
// the plan's name, xmlUrl its Atom feed under `base` (feed_addresses.h), htmlUrl its list page
// when that is a web address. Plans whose category number names no category follow in an
// outline "未分类"; a category without plans gives an empty outline. `plans` and
// `categories` are GBK, `base` UTF-8; the document is UTF-8 with every text escaped.
// Thread safety: pure function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/feed_articles.h"

namespace zorvqi {

std::string plansOpml(const std::vector<FeedPlan>& plans, const std::vector<std::string>& categories,
                      std::string_view base);

}  // namespace zorvqi
