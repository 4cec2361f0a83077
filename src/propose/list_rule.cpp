#include "propose/list_rule.h"

#include <algorithm>
#include <optional>

#include "propose/address_pattern.h"
#include "propose/date_text.h"
#include "propose/item_source.h"
#include "propose/page_address.h"
#include "propose/tag_pattern.h"
#include "propose/visible_text.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

// How many aligned tokens before the link a rule may take.
constexpr std::size_t kLongestContext = 6;
// How many of them a rule that starts at the item's own start tag takes.
constexpr std::size_t kContextAfterStart = 2;

RulePieces titleCapture() {
  RulePieces pieces;
  pieces.capture(PieceKind::CaptureText, CaptureRole::Title);
  return pieces;
}

bool allDates(std::string_view source, const std::vector<SourceToken>& tokens) {
  return std::all_of(tokens.begin(), tokens.end(), [&](const SourceToken& token) {
    return token.kind == TokenKind::Text && looksLikeDate(textOf(source, token));
  });
}

// The attribute ("title" or "alt") of a start tag of every item that holds the item's title.
std::optional<std::string_view> titleAttribute(std::string_view source, const std::vector<SourceToken>& tags,
                                               const Items& items) {
  if (tags.front().kind != TokenKind::StartTag) return std::nullopt;
  for (const std::string_view name : {std::string_view("title"), std::string_view("alt")}) {
    bool holds = true;
    for (std::size_t i = 0; i < tags.size() && holds; ++i) {
      bool found = false;
      for (const TagAttribute& attribute : attributesOf(source, tags[i])) {
        if (attribute.name != name) continue;
        const std::string_view value =
            source.substr(attribute.valueStart, attribute.valueEnd - attribute.valueStart);
        found = visibleTextOf(value) == items[i].title;
        break;
      }
      holds = found;
    }
    if (holds) return name;
  }
  return std::nullopt;
}

// How many solid tokens before the link all items share in shape, counted back from it.
std::size_t alignedContext(std::string_view source, const Items& items) {
  std::size_t k = 0;
  while (k < kLongestContext) {
    bool aligned = true;
    for (const ItemSource& item : items) {
      aligned = aligned && item.before.size() > k &&
                sameShape(source, item.before[item.before.size() - 1 - k],
                          items.front().before[items.front().before.size() - 1 - k]);
    }
    if (!aligned) break;
    ++k;
  }
  return k;
}

std::vector<SourceToken> opens(const Items& items) {
  std::vector<SourceToken> tags;
  for (const ItemSource& item : items) tags.push_back(item.open);
  return tags;
}

struct Written {
  RulePieces pieces;
  bool dated = false;
  bool titled = false;
};

// The last k context tokens and the blanks after each, up to the link; a date text becomes
// the extra info, and with `wantTitle` an attribute holding the title its capture.
std::optional<Written> contextPieces(std::string_view source, const Items& items, std::size_t k,
                                     bool wantTitle) {
  Written written;
  for (std::size_t back = k; back-- > 0;) {
    const std::vector<SourceToken> tokens = column(items, &ItemSource::before, back);
    const bool date = !written.dated && allDates(source, tokens);
    const std::optional<std::string_view> title =
        wantTitle && !written.titled ? titleAttribute(source, tokens, items) : std::nullopt;
    std::optional<RulePieces> pieces =
        title ? tagPieces(source, tokens, {{*title, titleCapture()}}) : tokenPieces(source, tokens, date);
    if (!pieces) return std::nullopt;
    written.dated = written.dated || date;
    written.titled = written.titled || title.has_value();
    written.pieces.append(*pieces);
    std::vector<std::size_t> from;
    std::vector<std::size_t> to;
    const std::vector<SourceToken> next =
        back == 0 ? opens(items) : column(items, &ItemSource::before, back - 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
      from.push_back(tokens[i].end);
      to.push_back(next[i].start);
    }
    blankGap(source, from, to, written.pieces);
  }
  return written;
}

// Which markup inside the link the rule writes out: the run of tokens at its end that all
// items share in shape, from a tag on (what varies before it is skipped), and in it the text
// that holds the title: the longest text that no item leaves blank.
struct InnerLayout {
  std::size_t length = 0;  // tokens written, counted back from the link's end tag
  std::size_t title = 0;   // the title's place in them
  bool skipsBefore = false;
};

std::size_t sharedInnerEnd(std::string_view source, const Items& items) {
  std::size_t shared = 0;
  for (bool aligned = true; aligned;) {
    for (const ItemSource& item : items) {
      aligned = aligned && item.inner.size() > shared &&
                sameShape(source, item.inner[item.inner.size() - 1 - shared],
                          items.front().inner[items.front().inner.size() - 1 - shared]);
    }
    if (aligned) ++shared;
  }
  return shared;
}

std::optional<InnerLayout> innerLayout(std::string_view source, const Items& items) {
  const std::size_t shared = sharedInnerEnd(source, items);
  std::optional<std::size_t> title;
  std::size_t titleLength = 0;
  for (std::size_t back = 0; back < shared; ++back) {
    std::size_t length = 0;
    bool solid = true;
    for (const ItemSource& item : items) {
      const SourceToken& token = item.inner[item.inner.size() - 1 - back];
      solid = solid && token.kind == TokenKind::Text && !trimBlanks(textOf(source, token)).empty();
      length += token.end - token.start;
    }
    if (solid && length > titleLength) {
      title = back;
      titleLength = length;
    }
  }
  if (!title) return std::nullopt;
  InnerLayout layout;
  layout.length = shared;
  layout.skipsBefore = std::any_of(items.begin(), items.end(),
                                   [&](const ItemSource& item) { return item.inner.size() != shared; });
  if (layout.skipsBefore) {
    // What is written after the skip opens with a tag, before the title.
    const std::vector<SourceToken>& first = items.front().inner;
    while (layout.length > *title + 1 && first[first.size() - layout.length].kind == TokenKind::Text)
      --layout.length;
    if (layout.length == *title + 1) return std::nullopt;
  }
  layout.title = layout.length - 1 - *title;
  return layout;
}

// The link written out: its start tag with the address, the markup inside with the title,
// its end tag.
std::optional<RulePieces> linkPieces(std::string_view source, const Items& items, const RulePieces& address,
                                     const InnerLayout& layout) {
  std::optional<RulePieces> pieces = tagPieces(source, opens(items), {{"href", address}});
  if (!pieces) return std::nullopt;
  if (layout.skipsBefore) pieces->skipText();
  for (std::size_t j = 0; j < layout.length; ++j) {
    std::vector<SourceToken> tokens;
    std::vector<std::string_view> texts;
    for (const ItemSource& item : items) {
      tokens.push_back(item.inner[item.inner.size() - layout.length + j]);
      texts.push_back(textOf(source, tokens.back()));
    }
    if (j == layout.title) {
      pieces->literal(sharedBlankPrefix(texts));
      pieces->append(titleCapture());
      pieces->literal(sharedBlankSuffix(texts));
      continue;
    }
    std::optional<RulePieces> token = tokenPieces(source, tokens, false);
    if (!token) return std::nullopt;
    pieces->append(*token);
  }
  pieces->literal(textOf(source, items.front().close));
  return pieces;
}

struct DatePieces {
  RulePieces pieces;
  bool rightAfterLink = false;  // the date is the first thing after the link's end tag
};

// The date after the link: "[var0]", the token before the date, the date, the token after.
std::optional<DatePieces> datePieces(std::string_view source, const Items& items) {
  std::vector<std::size_t> places;
  for (const ItemSource& item : items) {
    std::size_t place = 0;
    while (place < item.after.size() &&
           !(item.after[place].kind == TokenKind::Text && looksLikeDate(textOf(source, item.after[place]))))
      ++place;
    if (place + 1 >= item.after.size()) return std::nullopt;
    places.push_back(place);
  }
  DatePieces date;
  date.rightAfterLink = std::all_of(places.begin(), places.end(), [](std::size_t p) { return p == 0; });
  for (const int shift : {-1, 0, 1}) {
    if (shift == -1 && date.rightAfterLink) continue;
    std::vector<SourceToken> tokens;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (static_cast<int>(places[i]) + shift < 0) return std::nullopt;
      tokens.push_back(items[i].after[static_cast<std::size_t>(static_cast<int>(places[i]) + shift)]);
      if (!sameShape(source, tokens.back(), tokens.front())) return std::nullopt;
    }
    if (shift == -1) date.pieces.skipText();
    std::optional<RulePieces> token = tokenPieces(source, tokens, shift == 0);
    if (!token) return std::nullopt;
    date.pieces.append(*token);
  }
  return date;
}

// Every capture stands between literal texts, and the rule opens with one.
bool wellDelimited(const RulePieces& rule) {
  const std::vector<RulePiece>& pieces = rule.pieces();
  if (!rule.startsWithLiteral()) return false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool capture =
        pieces[i].kind == PieceKind::CaptureText || pieces[i].kind == PieceKind::CaptureDigits;
    if (!capture) continue;
    if (i == 0 || pieces[i - 1].kind != PieceKind::Literal) return false;
    if (i + 1 >= pieces.size() || pieces[i + 1].kind != PieceKind::Literal) return false;
  }
  return true;
}

WrittenRule finished(const RulePieces& rule, const std::vector<TemplatePart>& urlParts) {
  WrittenRule written;
  written.rule = rule;
  written.titleField = rule.fieldOf(CaptureRole::Title);
  written.idField = rule.fieldOf(CaptureRole::Id);
  written.urlTemplate = templateText(urlParts, rule);
  const int extra = rule.fieldOf(CaptureRole::Extra);
  if (extra > 0) written.extraTemplate = "[" + decimalText(extra) + "]";
  return written;
}

// The rules of one list, most general first.
class RuleVariants {
 public:
  RuleVariants(std::string_view source, const Items& items, const AddressPattern& address)
      : source_(source), items_(items), address_(address), date_(datePieces(source, items)) {}

  std::vector<RulePieces> all() {
    const std::optional<InnerLayout> inner = innerLayout(source_, items_);
    const std::optional<RulePieces> link =
        inner ? linkPieces(source_, items_, address_.value, *inner) : std::nullopt;
    const std::size_t aligned = alignedContext(source_, items_);
    if (link) {
      for (std::size_t k = 0; k <= aligned; ++k) {
        const std::optional<Written> context = contextPieces(source_, items_, k, false);
        if (context) add(context->pieces, *link, context->dated, true);
      }
    }
    addTitleAttributeRules(aligned);
    if (link) addItemStartRules(aligned, *link);
    return std::move(rules_);
  }

 private:
  // Rules that read the title from an attribute: the link's own, or one before the link.
  void addTitleAttributeRules(std::size_t aligned) {
    const std::vector<SourceToken> links = opens(items_);
    const bool linkTitled = titleAttribute(source_, links, items_).has_value();
    const std::optional<RulePieces> linkWithTitle =
        linkTitled ? tagPieces(source_, links, {{"href", address_.value}, {"title", titleCapture()}})
                   : std::nullopt;
    const std::optional<RulePieces> linkAlone = tagPieces(source_, links, {{"href", address_.value}});
    for (std::size_t k = 0; k <= aligned; ++k) {
      if (linkWithTitle) {
        const std::optional<Written> context = contextPieces(source_, items_, k, false);
        if (context) add(context->pieces, *linkWithTitle, context->dated, false);
      }
      const std::optional<Written> titled = contextPieces(source_, items_, k, true);
      if (linkAlone && titled && titled->titled) add(titled->pieces, *linkAlone, titled->dated, false);
    }
  }

  // Rules that open with the item's own start tag and skip to the context before the link.
  void addItemStartRules(std::size_t aligned, const RulePieces& link) {
    std::vector<SourceToken> starts;
    for (const ItemSource& item : items_) {
      if (item.before.empty() || item.before.front().kind != TokenKind::StartTag ||
          item.before.front().start != item.start)
        return;
      starts.push_back(item.before.front());
    }
    const std::optional<RulePieces> start = tokenPieces(source_, starts, false);
    if (!start) return;
    std::size_t shortest = items_.front().before.size();
    for (const ItemSource& item : items_) shortest = std::min(shortest, item.before.size());
    // A context that reaches back to the item's start tag is the start tag already.
    for (std::size_t k = 0; k <= std::min(aligned, kContextAfterStart) && k < shortest; ++k) {
      const std::optional<Written> context = contextPieces(source_, items_, k, false);
      if (!context) continue;
      RulePieces head = *start;
      head.skipText();
      head.append(context->pieces);
      add(head, link, context->dated, true);
    }
  }

  // The rule with a date after the link first, when there is one and none was read before.
  void add(const RulePieces& head, const RulePieces& link, bool dated, bool linkWhole) {
    RulePieces rule = head;
    rule.append(link);
    if (!dated && date_ && (linkWhole || !date_->rightAfterLink)) {
      RulePieces withDate = rule;
      withDate.append(date_->pieces);
      rules_.push_back(std::move(withDate));
    }
    rules_.push_back(std::move(rule));
  }

  std::string_view source_;
  const Items& items_;
  const AddressPattern& address_;
  std::optional<DatePieces> date_;
  std::vector<RulePieces> rules_;
};

}  // namespace

ListRules listRules(const HtmlTree& tree, const PageList& list, std::string_view base, bool wantId) {
  const std::string_view source = tree.source();
  ListRules rules;
  Items items;
  std::vector<std::string_view> hrefs;
  for (const ListItem& item : list.items) {
    std::optional<ItemSource> parts = itemSource(tree, item);
    if (!parts) return rules;
    hrefs.push_back(parts->href);
    items.push_back(std::move(*parts));
  }
  const std::optional<MajorityForm> majority = majorityForm(hrefs);
  if (majority) {
    Items kept;
    std::vector<std::string_view> keptHrefs;
    for (ItemSource& item : items) {
      if (addressForm(item.href) != majority->form) continue;
      keptHrefs.push_back(item.href);
      kept.push_back(std::move(item));
    }
    items = std::move(kept);
    hrefs = std::move(keptHrefs);
  }
  const std::optional<AddressPattern> address =
      addressPattern(hrefs, base, wantId && !majority, majority ? majority->lead : std::string());
  if (!address) return rules;
  for (const RulePieces& rule : RuleVariants(source, items, *address).all()) {
    if (wellDelimited(rule)) rules.variants.push_back(finished(rule, address->templateParts));
  }
  const std::string prefix = templatePrefix(addressForm(hrefs.front()), base);
  for (std::size_t i = 0; i < items.size(); ++i) {
    ExpectedArticle article;
    article.address = prefix + std::string(items[i].href);
    article.title = items[i].title;
    if (address->comparesIds) article.id = address->ids[i];
    rules.expected.push_back(std::move(article));
  }
  rules.firstStart = items.front().start;
  rules.lastEnd = items.back().end;
  return rules;
}

}  // namespace zorvqi
