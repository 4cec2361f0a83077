/*
 * Cuts each list item's normalised source into the runs a rule is written from, and writes the
 * pieces for one aligned token across all items. `itemSource` tokenises the link's span, checks
 * that it is a whole `a` element, keeps blanks inside the link, drops them before and after it,
 * and reads the title from the normalised texts. `column` picks each item's token at one place in
 * a run. `tokenPieces` and `blankGap` then turn such tokens, or the gaps between places, into
 * literals, captures or skips.
 */
#include "propose/item_source.h"

#include <algorithm>

#include "propose/tag_pattern.h"
#include "propose/visible_text.h"

namespace zorvqi {
namespace {

// Blank tokens are dropped so that the before and after runs line up across items whose markup
// differs only in whitespace.
std::vector<SourceToken> solidTokens(std::string_view source, std::size_t from, std::size_t to) {
  std::vector<SourceToken> tokens = tokenise(source, from, to);
  tokens.erase(
      std::remove_if(tokens.begin(), tokens.end(), [&](const SourceToken& t) { return t.isBlank(source); }),
      tokens.end());
  return tokens;
}

// The link's longest text as the plan reads it: from the normalised page, which has lost
// single quotes and line feeds.
std::string longestTextOf(const HtmlTree& tree, int link) {
  std::string longest;
  for (const int text : tree.textsIn(link)) {
    const HtmlNode& node = tree.node(text);
    std::string visible = visibleTextOf(tree.source().substr(node.start, node.end - node.start));
    // The strict comparison keeps the first of several equally long texts; a link with no text
    // gives an empty string.
    if (visible.size() > longest.size()) longest = std::move(visible);
  }
  return longest;
}

}  // namespace

std::string_view textOf(std::string_view source, const SourceToken& token) {
  return source.substr(token.start, token.end - token.start);
}

std::optional<ItemSource> itemSource(const HtmlTree& tree, const ListItem& item) {
  const std::string_view source = tree.source();
  const HtmlNode& link = tree.node(item.link);
  const HtmlNode& element = tree.node(item.element);
  std::vector<SourceToken> tokens = tokenise(source, link.start, link.end);
  // The span must open with the link's own start tag, at the link's start, and close with an `a`
  // end tag; an end tag the parser implied leaves some other last token, and the item gives
  // nothing.
  if (tokens.size() < 2 || tokens.front().kind != TokenKind::StartTag || tokens.front().name != "a" ||
      tokens.front().start != link.start || tokens.back().kind != TokenKind::EndTag ||
      tokens.back().name != "a")
    return std::nullopt;
  ItemSource parts;
  parts.start = element.start;
  parts.end = element.end;
  parts.open = tokens.front();
  parts.close = tokens.back();
  parts.inner.assign(tokens.begin() + 1, tokens.end() - 1);
  for (const TagAttribute& attribute : attributesOf(source, parts.open)) {
    // When the tag repeats `href`, the first value wins.
    if (attribute.name == "href" && parts.href.empty())
      parts.href = source.substr(attribute.valueStart, attribute.valueEnd - attribute.valueStart);
  }
  // When the item is the link itself, the before and after runs stay empty.
  if (item.element != item.link) {
    parts.before = solidTokens(source, element.start, link.start);
    parts.after = solidTokens(source, link.end, element.end);
  }
  parts.title = longestTextOf(tree, item.link);
  // An item whose link shows no text is dropped.
  if (parts.title.empty()) return std::nullopt;
  return parts;
}

bool sameShape(std::string_view source, const SourceToken& a, const SourceToken& b) {
  return a.kind == b.kind && a.name == b.name && a.isBlank(source) == b.isBlank(source);
}

std::optional<RulePieces> tokenPieces(std::string_view source, const std::vector<SourceToken>& tokens,
                                      bool captureDate) {
  std::vector<std::string_view> texts;
  for (const SourceToken& token : tokens) texts.push_back(textOf(source, token));
  RulePieces pieces;
  // The kind is read from the first item's token only, so every token in the column is taken to
  // share it.
  switch (tokens.front().kind) {
    case TokenKind::StartTag:
      return tagPieces(source, tokens);
    case TokenKind::EndTag:
      pieces.literal(texts.front());
      return pieces;
    case TokenKind::Other:
      return valuePieces(texts, TextSides::Attribute);
    case TokenKind::Text:
      if (!captureDate) return valuePieces(texts, TextSides::Plain);
      // Only the blank lead and tail that every item shares stay literal, and the text between
      // them becomes an extra capture.
      pieces.literal(sharedBlankPrefix(texts));
      pieces.capture(PieceKind::CaptureText, CaptureRole::Extra);
      pieces.literal(sharedBlankSuffix(texts));
      return pieces;
  }
  return std::nullopt;
}

void blankGap(std::string_view source, const std::vector<std::size_t>& from,
              const std::vector<std::size_t>& to, RulePieces& pieces) {
  std::vector<std::string_view> gaps;
  for (std::size_t i = 0; i < from.size(); ++i) gaps.push_back(source.substr(from[i], to[i] - from[i]));
  // A single differing gap turns the whole gap into a skip; for example, gaps " " and "\n" give a
  // skip.
  if (std::all_of(gaps.begin(), gaps.end(), [&](std::string_view gap) { return gap == gaps.front(); })) {
    pieces.literal(gaps.front());
  } else {
    pieces.skipText();
  }
}

std::vector<SourceToken> column(const Items& items, const std::vector<SourceToken> ItemSource::*run,
                                std::size_t fromEnd) {
  std::vector<SourceToken> tokens;
  for (const ItemSource& item : items) {
    const std::vector<SourceToken>& tokensOfItem = item.*run;
    // A `fromEnd` of 0 picks each run's last token, so every item's run must hold more than
    // `fromEnd` tokens.
    tokens.push_back(tokensOfItem[tokensOfItem.size() - 1 - fromEnd]);
  }
  return tokens;
}

}  // namespace zorvqi
