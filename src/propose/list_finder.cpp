#include "propose/list_finder.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

// How far above its link an item may sit (a blog post's title lies a dozen levels deep).
constexpr int kMaxItemDepth = 16;
// Elements that may stand between the containers of one list split in parts.
constexpr std::size_t kMaxSplitGap = 3;

std::string_view firstClass(std::string_view className) {
  const std::string_view trimmed = trimBlanks(className);
  return trimmed.substr(0, trimmed.find(' '));
}

// Steps and paths are kept as numbers: a page has thousands of links, each seen from up
// to sixteen levels.
using PathKey = std::uint64_t;

PathKey extendedPath(PathKey path, std::uint32_t step) {
  return (path ^ (step + 0x9E3779B97F4A7C15ULL + (path << 6) + (path >> 2))) * 0x100000001B3ULL;
}

// Each element's step, as a number: its tag, with its first class when `withClass`, and its
// place among its siblings that have the same.
std::vector<std::uint32_t> stepsOf(const HtmlTree& tree, bool withClass) {
  std::vector<std::uint32_t> steps(tree.nodes().size());
  std::unordered_map<std::string, std::uint32_t> known;
  for (const HtmlNode& parent : tree.nodes()) {
    std::unordered_map<std::string, int> seen;
    for (const int child : parent.children) {
      const HtmlNode& node = tree.node(child);
      if (node.isText) continue;
      std::string key = withClass ? node.tag + "." + std::string(firstClass(node.className)) : node.tag;
      key += ":" + decimalText(seen[key]++);
      const auto [entry, added] = known.emplace(std::move(key), static_cast<std::uint32_t>(known.size() + 1));
      steps[static_cast<std::size_t>(child)] = entry->second;
    }
  }
  return steps;
}

// The two ways of reaching a link from its item: by classes all the way (a title block
// that an optional block may precede), or by places above the link itself (rows whose
// cells change class, such as a forum's pinned threads).
struct Steps {
  std::vector<std::uint32_t> byClass;
  std::vector<std::uint32_t> byPlace;
};

struct ListKey {
  int container = 0;
  std::string_view tag;
  PathKey path = 0;
  bool operator==(const ListKey&) const = default;
};

struct ListKeyHash {
  std::size_t operator()(const ListKey& key) const {
    return static_cast<std::size_t>(extendedPath(key.path, static_cast<std::uint32_t>(key.container))) ^
           std::hash<std::string_view>()(key.tag);
  }
};

struct Gathered {
  std::vector<ListItem> items;
  std::size_t order = 0;  // when the list was first seen, for a stable result
};

using GatheredLists = std::unordered_map<ListKey, Gathered, ListKeyHash>;

void gatherLink(const HtmlTree& tree, const Steps& steps, int link, GatheredLists& lists) {
  PathKey byClass = 0;
  PathKey byPlace = 0;
  int item = link;
  for (int depth = 0; depth <= kMaxItemDepth; ++depth) {
    const int container = tree.node(item).parent;
    if (container <= 0) return;
    for (int way = 0; way < 2; ++way) {
      if (way == 1 && depth < 2) continue;  // the same path as by class
      const PathKey path = way == 0 ? byClass : byPlace;
      Gathered& gathered = lists[ListKey{container, tree.node(item).tag, path}];
      if (gathered.items.empty()) gathered.order = lists.size();
      if (gathered.items.empty() || gathered.items.back().element != item)
        gathered.items.push_back({item, link, {}});
    }
    const auto at = static_cast<std::size_t>(item);
    byClass = extendedPath(byClass, steps.byClass[at]);
    byPlace = extendedPath(byPlace, depth == 0 ? steps.byClass[at] : steps.byPlace[at]);
    item = container;
  }
}

// Lists of the same items (found by class and by place alike) are given once.
struct ItemsKeyHash {
  std::size_t operator()(const std::vector<ListItem>& items) const {
    PathKey key = items.size();
    for (const ListItem& item : items) {
      key = extendedPath(key, static_cast<std::uint32_t>(item.element));
      key = extendedPath(key, static_cast<std::uint32_t>(item.link));
    }
    return static_cast<std::size_t>(key);
  }
};

struct ItemsEqual {
  bool operator()(const std::vector<ListItem>& a, const std::vector<ListItem>& b) const {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ListItem& x, const ListItem& y) {
      return x.element == y.element && x.link == y.link;
    });
  }
};

std::size_t siblingsOfTag(const HtmlTree& tree, int container, const std::string& tag) {
  return static_cast<std::size_t>(
      std::count_if(tree.node(container).children.begin(), tree.node(container).children.end(),
                    [&](int child) { return !tree.node(child).isText && tree.node(child).tag == tag; }));
}

// The place of each element among its parent's element children.
int elementPlace(const HtmlTree& tree, int node) {
  int place = 0;
  for (const int child : tree.node(tree.node(node).parent).children) {
    if (child == node) return place;
    if (!tree.node(child).isText) ++place;
  }
  return place;
}

bool sameKind(const HtmlTree& tree, int a, int b) {
  return tree.node(a).tag == tree.node(b).tag && tree.node(a).className == tree.node(b).className;
}

// Lists of one item tag and path whose containers are near siblings of one kind, joined.
std::vector<PageList> joinedSplitLists(const HtmlTree& tree, const std::vector<PageList>& lists) {
  std::map<std::tuple<int, std::string, PathKey>, std::vector<const PageList*>> byParent;
  for (const PageList& list : lists) {
    const int container = list.containers.front();
    const int parent = tree.node(container).parent;
    if (parent > 0) byParent[{parent, list.itemTag, list.linkPath}].push_back(&list);
  }
  std::vector<PageList> joined;
  for (auto& [key, parts] : byParent) {
    if (parts.size() < 2) continue;
    std::sort(parts.begin(), parts.end(), [](const PageList* a, const PageList* b) {
      return a->containers.front() < b->containers.front();
    });
    PageList run = *parts.front();
    for (std::size_t i = 1; i <= parts.size(); ++i) {
      const bool continues =
          i < parts.size() && sameKind(tree, run.containers.back(), parts[i]->containers.front()) &&
          static_cast<std::size_t>(elementPlace(tree, parts[i]->containers.front()) -
                                   elementPlace(tree, run.containers.back())) <= kMaxSplitGap + 1;
      if (continues) {
        run.containers.push_back(parts[i]->containers.front());
        run.items.insert(run.items.end(), parts[i]->items.begin(), parts[i]->items.end());
        run.siblings += parts[i]->siblings;
        continue;
      }
      if (run.containers.size() > 1) joined.push_back(run);
      if (i < parts.size()) run = *parts[i];
    }
  }
  return joined;
}

}  // namespace

bool isArticleAddress(std::string_view href) {
  const std::string_view trimmed = trimBlanks(href);
  if (trimmed.empty() || trimmed.front() == '#') return false;
  const std::string lowered = asciiLowered(trimmed.substr(0, 11));
  return lowered.rfind("javascript:", 0) != 0 && lowered.rfind("mailto:", 0) != 0 &&
         lowered.rfind("tel:", 0) != 0;
}

std::vector<PageList> findLists(const HtmlTree& tree, std::size_t minItems) {
  const Steps steps{stepsOf(tree, true), stepsOf(tree, false)};
  GatheredLists gathered;
  for (std::size_t i = 0; i < tree.nodes().size(); ++i) {
    const HtmlNode& node = tree.nodes()[i];
    if (!node.isText && node.tag == "a" && isArticleAddress(node.href))
      gatherLink(tree, steps, static_cast<int>(i), gathered);
  }
  std::vector<std::pair<const ListKey*, Gathered*>> inOrder;
  for (auto& [key, found] : gathered) {
    if (found.items.size() >= minItems) inOrder.emplace_back(&key, &found);
  }
  std::sort(inOrder.begin(), inOrder.end(),
            [](const auto& a, const auto& b) { return a.second->order < b.second->order; });

  std::vector<PageList> lists;
  std::unordered_set<std::vector<ListItem>, ItemsKeyHash, ItemsEqual> seen;
  std::unordered_map<int, std::string> titles;  // by link: a link stands in many lists
  for (const auto& [key, found] : inOrder) {
    if (!seen.insert(found->items).second) continue;
    PageList list;
    list.containers = {key->container};
    list.itemTag = std::string(key->tag);
    list.linkPath = key->path;
    for (ListItem& item : found->items) {
      auto title = titles.find(item.link);
      if (title == titles.end()) title = titles.emplace(item.link, tree.visibleText(item.link)).first;
      item.title = title->second;
      if (!item.title.empty()) list.items.push_back(std::move(item));
    }
    if (list.items.size() < minItems) continue;
    list.siblings = siblingsOfTag(tree, list.containers.front(), list.itemTag);
    lists.push_back(std::move(list));
  }
  std::vector<PageList> joined = joinedSplitLists(tree, lists);
  lists.insert(lists.end(), std::make_move_iterator(joined.begin()), std::make_move_iterator(joined.end()));
  return lists;
}

}  // namespace zorvqi
