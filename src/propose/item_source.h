// The normalised source of a list's items, cut where a rule needs it, and the pieces that
// write one aligned token of every item.
//
// Contract: `itemSource` takes an item of a list and gives the solid tokens (blanks left
// out) of the item before its link, the link's start tag, the tokens inside the link (blanks
// kept), its end tag, and the solid tokens after the link up to the item's end; with the
// link's address as written and its title as a reader sees the link's longest text in the
// normalised page (the page the plan reads, which has lost its single quotes). Nothing
// when the link is not a whole `<a ...>...</a>` in the normalised page. `sameShape`: the same
// kind, the same tag name, and both blank or both not. `tokenPieces` writes one aligned token
// of every item (tag_pattern.h), the text as a date capture when asked. `blankGap` writes the
// text between two places of every item as it stands when all agree, else "[var0]". `column`
// gives each item's token at one place counted back from the end of a run.
// Thread safety: pure functions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "propose/html_tree.h"
#include "propose/list_finder.h"
#include "propose/rule_pieces.h"
#include "propose/source_tokens.h"

namespace zorvqi {

struct ItemSource {
  std::size_t start = 0;
  std::size_t end = 0;
  std::vector<SourceToken> before;
  SourceToken open;
  std::vector<SourceToken> inner;
  SourceToken close;
  std::vector<SourceToken> after;
  std::string_view href;
  std::string title;  // visible text of the link's longest text, normalised (GBK)
};

using Items = std::vector<ItemSource>;

std::optional<ItemSource> itemSource(const HtmlTree& tree, const ListItem& item);

std::string_view textOf(std::string_view source, const SourceToken& token);
bool sameShape(std::string_view source, const SourceToken& a, const SourceToken& b);
std::optional<RulePieces> tokenPieces(std::string_view source, const std::vector<SourceToken>& tokens,
                                      bool captureDate);
void blankGap(std::string_view source, const std::vector<std::size_t>& from,
              const std::vector<std::size_t>& to, RulePieces& pieces);
std::vector<SourceToken> column(const Items& items, const std::vector<SourceToken> ItemSource::*run,
                                std::size_t fromEnd);

}  // namespace zorvqi
