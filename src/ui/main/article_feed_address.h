// The feed address of an article row's plan, for 复制订阅地址 in 文章菜单.
//
// Contract: the plan of a stored row is the stored article's plan (by its id); of a round's
// row (no id yet), the plan of the newest stored article at its address; of a live row, the
// plan named in its 站点 cell. The address is the plan's Atom feed under the feed service's
// base address of this machine (companion/feed_addresses.h): the shared form when sharing is
// on, which a reader on this machine reaches as well. Nothing when the plan cannot be found.
// Thread safety: UI thread (it reads the store through its lock).
#pragma once

#include <optional>
#include <string>

#include "ui/main/article_row.h"

namespace zorvqi {
class Database;
struct FeedSettings;
}  // namespace zorvqi

namespace zorvqi::ui {

std::optional<int> planOfArticleRow(Database& database, const ArticleRow& row);
std::optional<std::string> articleFeedAddress(Database& database, const FeedSettings& settings,
                                              const ArticleRow& row);

}  // namespace zorvqi::ui
