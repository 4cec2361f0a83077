// The feed address of a node of the plan tree, for 复制订阅地址 in 栏目菜单.
//
// Contract: a plan node (value > 0) gives its plan's Atom feed, a category node (value -11,
// -12, ...: store/plan_tree.h) its category's, under the feed service's base address of this
// machine (companion/feed_addresses.h; the shared form when sharing is on). Any other value
// gives nothing. Thread safety: pure function.
#pragma once

#include <optional>
#include <string>

namespace zorvqi {
struct FeedSettings;
}

namespace zorvqi::ui {

std::optional<std::string> treeNodeFeedAddress(int nodeValue, const FeedSettings& settings);

}  // namespace zorvqi::ui
