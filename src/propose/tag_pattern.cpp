/*
 * Turns the same piece of several list items into rule pieces: literal where they agree, a skip
 * where they differ. `valuePieces` handles one value across items. Equal values stay literal and
 * all-digit values become a digit skip. Otherwise the shared prefix and suffix, cut to character
 * and letter boundaries by the helpers above, surround a digit or text skip. `tagPieces` reads
 * every tag's attributes and keeps the names all tags share, in one order. It walks each tag with
 * its own cursor, writing per name the gap, the attribute head, the value pieces and the tail,
 * then the rest up to the tag's end.
 */
#include "propose/tag_pattern.h"

#include <algorithm>
#include <string>

#include "text/gbk_string.h"

namespace zorvqi {
namespace {

bool isAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The shared prefix, cut back to the last whole GBK character.
std::size_t sharedPrefixLength(const std::vector<std::string_view>& values) {
  // Starts at the first value's length and shrinks it to what each value shares with the first;
  // comparing the first with itself changes nothing.
  std::size_t length = values.front().size();
  for (const std::string_view value : values) {
    std::size_t same = 0;
    while (same < length && same < value.size() && value[same] == values.front()[same]) ++same;
    length = same;
  }
  std::size_t whole = 0;
  const std::string_view first = values.front();
  // Walks whole GBK characters of the first value, so a two-byte character cut by the shared
  // length is dropped: a shared length of 3 over a letter and a two-byte character keeps 3, while
  // 3 over a two-byte character and the lead byte of another gives 2.
  while (whole < length && whole + gbkCharLength(first, whole) <= length)
    whole += gbkCharLength(first, whole);
  return whole;
}

std::size_t sharedSuffixLength(const std::vector<std::string_view>& values) {
  std::size_t length = values.front().size();
  for (const std::string_view value : values) {
    std::size_t same = 0;
    // Compares from the ends backwards; for "a12" and "b2" the match stops after "2", giving 1.
    while (same < length && same < value.size() &&
           value[value.size() - 1 - same] == values.front()[values.front().size() - 1 - same])
      ++same;
    length = same;
  }
  // Only ASCII is kept on this side: a GBK second byte alone must not start the suffix.
  std::size_t ascii = 0;
  const std::string_view first = values.front();
  while (ascii < length && static_cast<unsigned char>(first[first.size() - 1 - ascii]) < 0x80) ++ascii;
  return ascii;
}

std::string_view cutPrefix(std::string_view prefix, TextSides sides) {
  // For texts the prefix stops before its first ASCII letter or digit, stepping by GBK characters
  // so a trail byte is never tested alone; std::min keeps the cut inside the prefix when the last
  // character's length reaches past its end.
  if (sides == TextSides::Plain) {
    std::size_t end = 0;
    while (end < prefix.size() && !isAsciiAlnum(prefix[end])) end += gbkCharLength(prefix, end);
    return prefix.substr(0, std::min(end, prefix.size()));
  }
  // For attribute values trailing letters and digits are dropped: the shared prefix "item" of
  // "item12" and "item9" becomes empty, while "content_" stays whole.
  std::size_t end = prefix.size();
  while (end > 0 && isAsciiAlnum(prefix[end - 1])) --end;
  return prefix.substr(0, end);
}

std::string_view cutSuffix(std::string_view suffix, TextSides sides) {
  // Mirror of cutPrefix: texts keep only the tail that holds no letter or digit, and attribute
  // values drop leading letters and digits, so a shared "x_" becomes "_".
  if (sides == TextSides::Plain) {
    std::size_t start = suffix.size();
    while (start > 0 && !isAsciiAlnum(suffix[start - 1])) --start;
    return suffix.substr(start);
  }
  std::size_t start = 0;
  while (start < suffix.size() && isAsciiAlnum(suffix[start])) ++start;
  return suffix.substr(start);
}

// Expects from not past to; both are byte offsets into the page.
std::string_view textOf(std::string_view source, std::size_t from, std::size_t to) {
  return source.substr(from, to - from);
}

// The names that every tag has, in an order all of them keep (first tag's order).
std::vector<std::string> sharedNames(const std::vector<std::vector<TagAttribute>>& attributes) {
  // Starts from the first tag's names and, tag by tag, keeps those found in that tag in order,
  // each searched only after the place of the previous kept one. For [class, id, href] against
  // [id, class, href], class matches at 1, id is not found after it, and href matches at 2,
  // leaving [class, href].
  std::vector<std::string> names;
  for (const TagAttribute& attribute : attributes.front()) names.push_back(attribute.name);
  for (std::size_t t = 1; t < attributes.size(); ++t) {
    std::vector<std::string> kept;
    std::size_t from = 0;
    for (const std::string& name : names) {
      for (std::size_t j = from; j < attributes[t].size(); ++j) {
        if (attributes[t][j].name == name) {
          kept.push_back(name);
          from = j + 1;
          break;
        }
      }
    }
    names = std::move(kept);
  }
  // A name given twice in a tag cannot be placed: leave it out.
  std::vector<std::string> unique;
  for (const std::string& name : names) {
    // Every copy of a repeated name is dropped, not only the later ones.
    if (std::count(names.begin(), names.end(), name) == 1) unique.push_back(name);
  }
  return unique;
}

const TagAttribute* attributeNamed(const std::vector<TagAttribute>& attributes, const std::string& name,
                                   std::size_t after) {
  // Takes the first attribute of that name at or after the cursor, so an attribute already passed
  // is not read again.
  for (const TagAttribute& attribute : attributes) {
    if (attribute.name == name && attribute.nameStart >= after) return &attribute;
  }
  return nullptr;
}

// The text between two places of each tag: written as it is when all agree, else skipped
// up to the ASCII end they share (the blank before a name, the ">" of the tag).
void gapPieces(const std::vector<std::string_view>& gaps, RulePieces& pieces) {
  if (std::all_of(gaps.begin(), gaps.end(), [&](std::string_view gap) { return gap == gaps.front(); })) {
    pieces.literal(gaps.front());
    return;
  }
  pieces.skipText();
  // The suffix is taken from the first gap: " " and " data-x="1" " differ, giving a text skip
  // followed by the shared " ".
  pieces.literal(gaps.front().substr(gaps.front().size() - sharedSuffixLength(gaps)));
}

}  // namespace

std::string_view sharedBlankPrefix(const std::vector<std::string_view>& texts) {
  // Counts only the first text's leading blanks, then shrinks that to what every text repeats byte
  // for byte: "  a" and " b" give " ".
  std::size_t length = 0;
  while (length < texts.front().size() && isBlank(texts.front()[length])) ++length;
  for (const std::string_view text : texts) {
    std::size_t same = 0;
    while (same < length && same < text.size() && text[same] == texts.front()[same]) ++same;
    length = same;
  }
  return texts.front().substr(0, length);
}

std::string_view sharedBlankSuffix(const std::vector<std::string_view>& texts) {
  const std::string_view first = texts.front();
  // Same as the prefix, from the end: "a \n" and "b\n" give "\n".
  std::size_t length = 0;
  while (length < first.size() && isBlank(first[first.size() - 1 - length])) ++length;
  for (const std::string_view text : texts) {
    std::size_t same = 0;
    while (same < length && same < text.size() &&
           text[text.size() - 1 - same] == first[first.size() - 1 - same])
      ++same;
    length = same;
  }
  return first.substr(first.size() - length);
}

RulePieces valuePieces(const std::vector<std::string_view>& values, TextSides sides) {
  RulePieces pieces;
  // Equal values, a single value included, are written as they are.
  if (std::all_of(values.begin(), values.end(),
                  [&](std::string_view value) { return value == values.front(); })) {
    pieces.literal(values.front());
    return pieces;
  }
  // allDigits rejects empty values, so a mix of numbers and empty values falls through to the
  // prefix and suffix case.
  if (std::all_of(values.begin(), values.end(), allDigits)) {
    pieces.skipDigits();
    return pieces;
  }
  // Worked case: "content_123" and "content_9" share "content_" (8 bytes, kept by the Attribute
  // cut) and no suffix, so the middles "123" and "9" give the literal "content_", a digit skip and
  // an empty literal.
  std::string_view prefix = cutPrefix(values.front().substr(0, sharedPrefixLength(values)), sides);
  const std::size_t suffixLength = sharedSuffixLength(values);
  std::string_view suffix = cutSuffix(values.front().substr(values.front().size() - suffixLength), sides);
  const std::size_t shortest = std::min_element(values.begin(), values.end(), [](auto a, auto b) {
                                 return a.size() < b.size();
                               })->size();
  // Prefix and suffix may overlap in the shortest value: "x_" and "x_x_" share the prefix "x_" and
  // the suffix "x_" cut to "_", 3 bytes over a length of 2, so the suffix is dropped and each
  // middle stays inside its value.
  if (prefix.size() + suffix.size() > shortest) suffix = {};
  std::vector<std::string_view> middles;
  for (const std::string_view value : values)
    middles.push_back(value.substr(prefix.size(), value.size() - prefix.size() - suffix.size()));
  pieces.literal(prefix);
  // An empty middle is not digits, so it leads to a text skip.
  if (std::all_of(middles.begin(), middles.end(), allDigits)) {
    pieces.skipDigits();
  } else {
    pieces.skipText();
  }
  pieces.literal(suffix);
  return pieces;
}

std::optional<RulePieces> tagPieces(std::string_view source, const std::vector<SourceToken>& tags,
                                    const std::vector<AttributeCapture>& captures) {
  std::vector<std::vector<TagAttribute>> attributes;
  for (const SourceToken& tag : tags) attributes.push_back(attributesOf(source, tag));
  const std::vector<std::string> names = sharedNames(attributes);
  for (const AttributeCapture& capture : captures) {
    // Each capture must name an attribute every tag keeps; otherwise its pieces have no place in
    // the pattern.
    if (std::find(names.begin(), names.end(), capture.name) == names.end()) return std::nullopt;
  }

  RulePieces pieces;
  const SourceToken& first = tags.front();
  // Writes "<" and the first tag's name as spelled in its source; each tag's cursor then starts
  // right after its own name.
  pieces.literal(textOf(source, first.start, first.start + 1 + first.name.size()));
  std::vector<std::size_t> at;
  for (const SourceToken& tag : tags) at.push_back(tag.start + 1 + tag.name.size());
  for (const std::string& name : names) {
    std::vector<std::string_view> gaps;
    std::vector<std::string_view> heads;
    std::vector<std::string_view> values;
    std::vector<std::string_view> tails;
    for (std::size_t t = 0; t < tags.size(); ++t) {
      // Cursors only move forward, so attributes are matched in the shared order; a missing one
      // ends the whole pattern with nothing.
      const TagAttribute* attribute = attributeNamed(attributes[t], name, at[t]);
      if (attribute == nullptr) return std::nullopt;
      // Each attribute splits into the gap before its name, the head from the name through "=" and
      // the opening quote, the value, and the tail up to its end.
      gaps.push_back(textOf(source, at[t], attribute->nameStart));
      heads.push_back(textOf(source, attribute->nameStart, attribute->valueStart));
      values.push_back(textOf(source, attribute->valueStart, attribute->valueEnd));
      tails.push_back(textOf(source, attribute->valueEnd, attribute->end));
      at[t] = attribute->end;
    }
    // Heads and tails must match up to ASCII case, since only the first tag's spelling is written:
    // `CLASS="` and `class="` pass, `class="` and `class=` do not.
    for (const auto* same : {&heads, &tails}) {
      for (const std::string_view text : *same) {
        if (asciiLowered(text) != asciiLowered(same->front())) return std::nullopt;
      }
    }
    gapPieces(gaps, pieces);
    pieces.literal(heads.front());
    const auto capture = std::find_if(captures.begin(), captures.end(),
                                      [&](const AttributeCapture& c) { return c.name == name; });
    // A captured attribute takes its given pieces in place of what its values would give.
    if (capture != captures.end()) {
      pieces.append(capture->pieces);
    } else {
      pieces.append(valuePieces(values, TextSides::Attribute));
    }
    pieces.literal(tails.front());
  }
  std::vector<std::string_view> ends;
  // What is left after the last shared attribute, up to the tag's end, is treated as one more gap,
  // so unshared trailing attributes become a skip before the common ">".
  for (std::size_t t = 0; t < tags.size(); ++t) ends.push_back(textOf(source, at[t], tags[t].end));
  gapPieces(ends, pieces);
  return pieces;
}

}  // namespace zorvqi
