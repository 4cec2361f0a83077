// Writing a list's items as a plan's rule: the placeholder rule, its fields and templates,
// and the articles a plan must find with it.
//
// Contract: `listRules` looks at each item's normalised source: the context before its
// article link, the link's start tag, the markup and texts inside the link, and what follows
// it in the item. Items whose link has no end tag, or whose markup inside the link differs
// as a whole `<a ...>...</a>` give no rules. The title is the longest text inside the link,
// with the markup around it inside the link written out (what varies at its start skipped),
// so no tag lands in a title; failing that, or after those rules, a `title` of the link or a
// `title`/`alt` before it that holds the same text. The address is the link's `href`
// (address_pattern.h; with an id when every address carries one); a date in every item
// (date_text.h), in an aligned place before or after the link, becomes the extra info. The
// rules differ in how much of the context before the link they take: none, then one aligned
// token more at a time, then the item's own start tag followed by "[var0]"; each capture
// sits between literal texts. `expected` is what the plan must give for each item: the
// address composed from the href as written, the title as a reader sees the link's longest
// text, and the id when ids are compared.
// Thread safety: pure function.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "propose/html_tree.h"
#include "propose/list_finder.h"
#include "propose/rule_pieces.h"

namespace zorvqi {

struct ExpectedArticle {
  std::string address;
  std::string title;
  std::int64_t id = 0;
};

struct WrittenRule {
  RulePieces rule;
  int titleField = 0;
  int idField = 0;  // 0 unless ids are compared
  std::string urlTemplate;
  std::string extraTemplate;
};

struct ListRules {
  std::vector<WrittenRule> variants;  // most general first
  std::vector<ExpectedArticle> expected;
  std::size_t firstStart = 0;  // where the first item starts in the normalised page
  std::size_t lastEnd = 0;     // where the last item ends
};

ListRules listRules(const HtmlTree& tree, const PageList& list, std::string_view base, bool wantId);

}  // namespace zorvqi
