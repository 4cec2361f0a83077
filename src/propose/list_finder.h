// The lists of a page: groups of repeated sibling elements that each hold a link to an
// article.
//
// Contract: `findLists` looks at every element's children of one tag (the items) and at the
// links inside them (an `a` with an address that leads somewhere: not "#", "javascript:",
// "mailto:" or "tel:"), each reached from its item by a path of (tag, first class, place
// among such siblings) steps, or the item itself when it is the link. Each path that at least
// `minItems` items hold, with a link text that is not empty, makes one list: its items are
// those children, in page order, each with the first link on that path and the link's visible
// text. A list split into sibling containers of one tag and class with a few other elements
// between them (an advertisement, a heading) is also given whole, as one more list. Lists
// come in no particular order (list_ranking.h ranks them). Thread safety: pure function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "propose/html_tree.h"

namespace zorvqi {

struct ListItem {
  int element = -1;   // the repeated sibling
  int link = -1;      // the article link in it; the element itself when it is the link
  std::string title;  // the link's visible text (GBK)
};

struct PageList {
  std::vector<int> containers;  // the parent of the items; several for a split list
  std::string itemTag;
  std::uint64_t linkPath = 0;  // how the link is reached from an item, as a number
  std::vector<ListItem> items;
  std::size_t siblings = 0;  // children of that tag in the containers, items or not
};

std::vector<PageList> findLists(const HtmlTree& tree, std::size_t minItems);

// Whether an address written in a page leads to a page (not "#", a script, a mail or a phone).
bool isArticleAddress(std::string_view href);

}  // namespace zorvqi
