// The normalised source of a page as a run of tokens: start tags, end tags, texts, and the
// rest (comments, declarations); and a start tag's attributes with their places.
//
// Contract: `tokenise` cuts [from, to) of the text into tokens that cover it without gap or
// overlap. "<" followed by a letter starts a start tag and "</" followed by a letter an end
// tag; a tag runs to the first ">" outside a quoted attribute value (a value opens with a
// double quote right after "=", the only quote a normalised page keeps). "<!--" runs to
// "-->", "<!" and "<?" to ">". The content of script, style and textarea elements is one
// text up to its end tag. Any other byte is text; a text runs to the next token. A tag with
// no closing ">" before `to` is a text. `attributesOf` reads a start tag: each attribute's
// name (lower case) and the places of its name and value in the text (the value without
// its quotes; an attribute without "=" has an empty value at its end). Positions are byte
// offsets into the text. Thread safety: pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvqi {

enum class TokenKind { StartTag, EndTag, Text, Other };

struct SourceToken {
  TokenKind kind = TokenKind::Text;
  std::size_t start = 0;
  std::size_t end = 0;
  std::string name;  // lower-case tag name; empty for texts and others

  bool isBlank(std::string_view source) const;  // a text of blanks only
};

std::vector<SourceToken> tokenise(std::string_view source, std::size_t from, std::size_t to);

struct TagAttribute {
  std::string name;
  std::size_t nameStart = 0;
  std::size_t valueStart = 0;
  std::size_t valueEnd = 0;
  std::size_t end = 0;  // after the closing quote, or after the value
};

std::vector<TagAttribute> attributesOf(std::string_view source, const SourceToken& tag);

}  // namespace zorvqi
