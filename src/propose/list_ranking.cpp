/*
 * Picks out a page's article list by scoring every candidate list and returning them best first.
 * `rankLists` decodes the pick once and measures the text widths of the whole tree once. With a
 * pick, `pickGrade` drops each list that has no matching item and records which item matched.
 * `scoreOf` then multiplies item count, link text width, extra item text, distinct addresses and
 * titles, the share of non page-number titles, likeness to siblings and `placeFactor`. Only the
 * lists of the best grade are kept, and a stable sort orders them by score.
 */
#include "propose/list_ranking.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "propose/page_address.h"
#include "propose/visible_text.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// How many ancestors of a list are looked at for the words of their classes and ids.
constexpr int kAncestorsLooked = 8;
// The factors multiply. A list under a "menu" class inside a `nav` element gets 0.35 × 0.3 =
// 0.105, or 0.13125 if a `main` ancestor also adds the 1.25 bonus.
constexpr double kPlaceWordFactor = 0.35;
constexpr double kPlaceTagFactor = 0.3;
constexpr double kContentBonus = 1.25;
// Caps each item's counted width, so one very long text cannot dominate the average.
constexpr std::size_t kWidestCounted = 80;

// Words of classes and ids that mark a place no article list sits in.
const std::set<std::string>& placeWords() {
  // Built on the first call and shared after that.
  static const std::set<std::string> words = {
      "nav",        "navbar",  "navigation", "menu",     "menus",     "submenu",    "header",   "head",
      "topbar",     "footer",  "foot",       "bottom",   "copyright", "breadcrumb", "crumb",    "crumbs",
      "pagination", "pager",   "pages",      "paging",   "pagelist",  "pagenav",    "page-nav", "sidebar",
      "side",       "aside",   "widget",     "hot",      "hots",      "hotnews",    "rank",     "ranking",
      "ranks",      "popular", "most",       "mostread", "top10",     "recommend",  "related",  "friend",
      "friendlink", "links",   "link",       "tag",      "tags",      "tagcloud",   "share",    "social",
      "login",      "toolbar", "paihang",    "remen",    "tuijian",   "xiangguan",  "youqing",  "dropdown"};
  return words;
}

// A hit here raises the factor by `kContentBonus`. It is checked alongside the place words, so a
// list can be both penalised and boosted.
const std::set<std::string>& contentWords() {
  static const std::set<std::string> words = {
      "main", "content", "list",    "article", "articles", "post",  "posts",  "thread",      "threads",
      "news", "items",   "entries", "entry",   "blog",     "topic", "topics", "discussions", "feed"};
  return words;
}

// Splits text into lowercase ASCII runs of letters and digits, and any other byte ends a word. For
// example, "Page-Nav top10" gives "page", "nav" and "top10".
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : asciiLowered(text)) {
    const bool part = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (part) {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  // Flushes the word still open at the end of the text.
  if (!word.empty()) words.push_back(word);
  return words;
}

bool isPlaceTag(const std::string& tag) {
  return tag == "nav" || tag == "header" || tag == "footer" || tag == "aside" || tag == "menu" ||
         tag == "select";
}

// What the list's place says: below 1 in navigation and the like, above 1 in a content area.
double placeFactor(const HtmlTree& tree, const PageList& list) {
  bool placeWord = false;
  bool placeTag = false;
  bool content = false;
  // Walks up at most `kAncestorsLooked` ancestors from the first container and stops at node 0,
  // which is never inspected. The list must have at least one container and one item.
  int node = list.containers.front();
  for (int depth = 0; depth < kAncestorsLooked && node > 0; ++depth, node = tree.node(node).parent) {
    const HtmlNode& element = tree.node(node);
    placeTag = placeTag || isPlaceTag(element.tag);
    content = content || element.tag == "main" || element.tag == "article";
    for (const std::string_view attribute : {element.className, element.id}) {
      for (const std::string& word : wordsOf(attribute)) {
        placeWord = placeWord || placeWords().count(word) > 0;
        content = content || contentWords().count(word) > 0;
      }
    }
  }
  // The item element's own class is checked for place words only, not for content words.
  for (const std::string& word : wordsOf(tree.node(list.items.front().element).className))
    placeWord = placeWord || placeWords().count(word) > 0;
  // Each flag applies once, however many ancestors raised it.
  double factor = 1.0;
  if (placeWord) factor *= kPlaceWordFactor;
  if (placeTag) factor *= kPlaceTagFactor;
  if (content) factor *= kContentBonus;
  return factor;
}

// A title made only of digits, dots, brackets, angle marks, spaces or the bytes of the listed
// marks counts as a page number, and so does an empty title.
bool isPageNumberText(const std::string& title) {
  if (title.find_first_not_of("0123456789.[]<>»«… ") == std::string::npos) return true;
  const std::string lowered = asciiLowered(title);
  // The whole title must equal one of these words after ASCII lowering; a title that merely
  // contains one does not count.
  for (const char* word : {"next", "prev", "previous", "more", "下一页", "上一页", "首页", "尾页", "更多"}) {
    if (lowered == word) return true;
  }
  return false;
}

// Gives the distinct share: 4 values with 3 distinct give 0.75, and an empty vector gives 0.
double distinctShare(const std::vector<std::string>& values) {
  if (values.empty()) return 0;
  return static_cast<double>(std::set<std::string>(values.begin(), values.end()).size()) /
         static_cast<double>(values.size());
}

// The list must have items, since the sums are divided by their count. `widths` is indexed by node
// number.
double scoreOf(const HtmlTree& tree, const PageList& list, const std::vector<std::size_t>& widths) {
  std::vector<std::string> addresses;
  std::vector<std::string> titles;
  double width = 0;
  double extra = 0;
  std::size_t pageNumbers = 0;
  for (const ListItem& item : list.items) {
    addresses.emplace_back(tree.node(item.link).href);
    titles.push_back(item.title);
    const std::size_t titleWidth = displayWidth(item.title);
    width += static_cast<double>(std::min(titleWidth, kWidestCounted));
    // When the item element wraps more than the link, the text width beyond the title is added. A
    // shortfall counts as 0, and the extra is capped at 80.
    if (item.element != item.link) {
      const std::size_t itemWidth = widths[static_cast<std::size_t>(item.element)];
      extra +=
          static_cast<double>(std::min(itemWidth > titleWidth ? itemWidth - titleWidth : 0, kWidestCounted));
    }
    if (isPageNumberText(item.title)) ++pageNumbers;
  }
  const double count = static_cast<double>(list.items.size());
  width /= count;
  extra /= count;
  // Never exceeds 1. For example, 10 items among 20 same-tag siblings give 0.5, and the score then
  // takes its square root, about 0.707.
  const double alike = count / static_cast<double>(std::max<std::size_t>(list.siblings, list.items.size()));
  const double titles2 = distinctShare(titles);
  const double numbers = 1.0 - static_cast<double>(pageNumbers) / count;
  // With 16 items, average width 15 and extra 20, the first three factors are 16^0.6 ≈ 5.28,
  // log2(16) = 4 and 1.25, about 26.4 in all. The distinct shares and the page-number share then
  // shrink this, the last two of them squared.
  return std::pow(count, 0.6) * std::log2(1.0 + width) * (1.0 + 0.5 * std::min(1.0, extra / 40.0)) *
         distinctShare(addresses) * titles2 * titles2 * numbers * numbers * std::sqrt(alike) *
         placeFactor(tree, list);
}

bool addressMatches(const HtmlTree& tree, const ListItem& item, std::string_view pick,
                    std::string_view base) {
  const std::string_view href = tree.node(item.link).href;
  // The pick is accepted as the raw href, as the href with entities decoded, or as the href
  // resolved against the base without its fragment.
  return href == pick || decodeEntities(href) == pick || resolveAddress(base, href) == pick;
}

// The item of the list that holds the pick: 2 for an exact title or address, 1 for a title
// that contains it, 0 for none; `index` is its place.
int pickGrade(const HtmlTree& tree, const PageList& list, const std::string& pick, std::string_view base,
              int& index) {
  // The strict comparison keeps the first item of the highest grade. With no match, `index` is
  // left untouched, so `pickedItem` stays -1.
  int best = 0;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const ListItem& item = list.items[i];
    int grade = 0;
    if (item.title == pick || addressMatches(tree, item, pick, base)) {
      grade = 2;
    } else if (gbkContains(item.title, pick, Case::Ignore)) {
      grade = 1;
    }
    if (grade > best) {
      best = grade;
      index = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

std::vector<RankedList> rankLists(const HtmlTree& tree, std::vector<PageList> lists, std::string_view pick,
                                  std::string_view baseAddress) {
  // An empty pick leaves every grade at 0, so no list is filtered.
  const std::string wanted = collapseBlanks(decodeEntities(pick));
  // Computed once for the whole tree and shared by every list's score.
  const std::vector<std::size_t> widths = tree.textWidths();
  std::vector<RankedList> ranked;
  std::vector<int> grades;
  for (PageList& list : lists) {
    RankedList entry;
    int grade = 0;
    if (!wanted.empty()) grade = pickGrade(tree, list, wanted, baseAddress, entry.pickedItem);
    // With a pick, a list holding no matching item is dropped before scoring.
    if (!wanted.empty() && grade == 0) continue;
    entry.score = scoreOf(tree, list, widths);
    entry.list = std::move(list);
    ranked.push_back(std::move(entry));
    grades.push_back(grade);
  }
  // Grades {1, 2, 1} keep only the list graded 2. Without a pick, every grade is 0 and all lists
  // are kept.
  if (!grades.empty()) {
    const int bestGrade = *std::max_element(grades.begin(), grades.end());
    std::vector<RankedList> kept;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      if (grades[i] == bestGrade) kept.push_back(std::move(ranked[i]));
    }
    ranked = std::move(kept);
  }
  // The stable sort keeps the input order among equal scores.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedList& a, const RankedList& b) { return a.score > b.score; });
  return ranked;
}

}  // namespace zorvqi
