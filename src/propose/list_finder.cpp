#include "propose/list_finder.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>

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

// Each element's step: its tag, with its first class when `withClass`, and its place among
// its siblings that have the same.
std::vector<std::string> stepsOf(const HtmlTree& tree, bool withClass) {
  std::vector<std::string> steps(tree.nodes().size());
  for (const HtmlNode& parent : tree.nodes()) {
    std::map<std::string, int> seen;
    for (const int child : parent.children) {
      const HtmlNode& node = tree.node(child);
      if (node.isText) continue;
      std::string key = withClass ? node.tag + "." + std::string(firstClass(node.className)) : node.tag;
      const int place = seen[key]++;
      steps[static_cast<std::size_t>(child)] = key + ":" + decimalText(place);
    }
  }
  return steps;
}

// The two ways of reaching a link from its item: by classes all the way (a title block
// that an optional block may precede), or by places above the link itself (rows whose
// cells change class, such as a forum's pinned threads).
struct Steps {
  std::vector<std::string> byClass;
  std::vector<std::string> byPlace;
};

using ListKey = std::tuple<int, std::string, std::string>;  // container, item tag, link path

struct Gathered {
  std::vector<ListItem> items;
};

void gatherLink(const HtmlTree& tree, const Steps& steps, int link, std::map<ListKey, Gathered>& lists) {
  std::string byClass;
  std::string byPlace;
  int item = link;
  for (int depth = 0; depth <= kMaxItemDepth; ++depth) {
    const int container = tree.node(item).parent;
    if (container <= 0) return;
    for (const std::string* path : {&byClass, &byPlace}) {
      if (path == &byPlace && depth < 2) continue;  // the same path as by class
      Gathered& gathered = lists[ListKey{container, tree.node(item).tag, *path}];
      if (gathered.items.empty() || gathered.items.back().element != item)
        gathered.items.push_back({item, link, {}});
    }
    const auto at = static_cast<std::size_t>(item);
    byClass = steps.byClass[at] + (byClass.empty() ? "" : "/") + byClass;
    byPlace = (depth == 0 ? steps.byClass[at] : steps.byPlace[at]) + (byPlace.empty() ? "" : "/") + byPlace;
    item = container;
  }
}

bool sameItems(const PageList& a, const PageList& b) {
  return std::equal(
      a.items.begin(), a.items.end(), b.items.begin(), b.items.end(),
      [](const ListItem& x, const ListItem& y) { return x.element == y.element && x.link == y.link; });
}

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
  std::map<std::tuple<int, std::string, std::string>, std::vector<const PageList*>> byParent;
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
  std::map<ListKey, Gathered> gathered;
  for (std::size_t i = 0; i < tree.nodes().size(); ++i) {
    const HtmlNode& node = tree.nodes()[i];
    if (!node.isText && node.tag == "a" && isArticleAddress(node.href))
      gatherLink(tree, steps, static_cast<int>(i), gathered);
  }
  std::vector<PageList> lists;
  std::map<int, std::string> titles;  // by link: a link stands in many lists
  for (auto& [key, found] : gathered) {
    if (found.items.size() < minItems) continue;
    PageList list;
    list.containers = {std::get<0>(key)};
    list.itemTag = std::get<1>(key);
    list.linkPath = std::get<2>(key);
    for (ListItem& item : found.items) {
      auto title = titles.find(item.link);
      if (title == titles.end()) title = titles.emplace(item.link, tree.visibleText(item.link)).first;
      item.title = title->second;
      if (!item.title.empty()) list.items.push_back(std::move(item));
    }
    if (list.items.size() < minItems) continue;
    list.siblings = siblingsOfTag(tree, list.containers.front(), list.itemTag);
    const bool known =
        std::any_of(lists.begin(), lists.end(), [&](const PageList& kept) { return sameItems(kept, list); });
    if (!known) lists.push_back(std::move(list));
  }
  std::vector<PageList> joined = joinedSplitLists(tree, lists);
  lists.insert(lists.end(), std::make_move_iterator(joined.begin()), std::make_move_iterator(joined.end()));
  return lists;
}

}  // namespace zorvqi
