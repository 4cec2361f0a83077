/*
 * Maps a plan tree node value to an Atom feed address. Positive values are plan ids; values at or
 * below categoryNodeValue(1) give a category index as their offset from categoryNodeValue(0).
 */
#include "ui/plans/plan_tree_feed_address.h"

#include "companion/feed_addresses.h"
#include "companion/feed_settings.h"
#include "store/plan_tree.h"

namespace zorvqi::ui {

std::optional<std::string> treeNodeFeedAddress(int nodeValue, const FeedSettings& settings) {
  FeedScope scope;
  if (nodeValue > 0) {
    scope = {FeedScopeKind::Plan, nodeValue};
  } else if (nodeValue <= categoryNodeValue(1)) {
    scope = {FeedScopeKind::Category, categoryNodeValue(0) - nodeValue};
  } else {
    return std::nullopt;
  }
  return feedBaseAddress(settings) + feedPath(scope, FeedFormat::Atom);
}

}  // namespace zorvqi::ui
