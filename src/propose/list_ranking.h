// Which of a page's lists is its article list.
//
// Contract: `rankLists` scores each list and returns them best first. The score grows with
// the number of items, the width of their link texts and how much else each item holds, and
// with how alike the items are (the share of the container's children of that tag that are
// items); it falls with repeated addresses or texts, with link texts that are page numbers or
// "next" words, and for lists that sit in navigation, headers, footers, sidebars, pagination,
// tag clouds or "most read" and ranking boxes (by their elements and the words of their
// classes and ids). With a pick (a title or a link address, GBK, as `pickMatches` reads it)
// only lists holding a matching item are kept: those whose item matches exactly, when any
// does, else those whose item title contains the pick. Thread safety: pure function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "propose/html_tree.h"
#include "propose/list_finder.h"

namespace zorvqi {

struct RankedList {
  PageList list;
  double score = 0;
  int pickedItem = -1;  // the item that holds the pick, or -1
};

std::vector<RankedList> rankLists(const HtmlTree& tree, std::vector<PageList> lists, std::string_view pick,
                                  std::string_view baseAddress);

}  // namespace zorvqi
