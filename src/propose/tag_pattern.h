// Writing the variable parts of a list's items as rule pieces: one tag or one value as the
// items each have it.
//
// Contract: `valuePieces` writes the values one piece of the items holds (an attribute value
// or a text, GBK): the value itself when all are equal; "[int0]" when all are digits;
// otherwise the prefix and suffix they share around "[var0]". For attribute values the
// shared prefix ends, and the suffix starts, at a byte that is no ASCII letter or digit, so
// "content_123"/"content_9" give "content_[int0]"; for texts (`TextSides::Plain`) they hold no
// ASCII letter or digit at all, so dates and titles are never half literal.
// `tagPieces` writes one start tag as the items have it (same tag name): the attributes that
// all of them have, in the same order, are written as name and value (their values by
// `valuePieces`, or by the pieces given for a captured attribute), and what differs between
// them (other attributes, blanks) becomes "[var0]". Nothing when a captured attribute is not
// in all of them or a name is written differently.
// Thread safety: pure functions.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "propose/rule_pieces.h"
#include "propose/source_tokens.h"

namespace zorvqi {

enum class TextSides { Attribute, Plain };

RulePieces valuePieces(const std::vector<std::string_view>& values, TextSides sides);

struct AttributeCapture {
  std::string_view name;
  RulePieces pieces;
};

std::optional<RulePieces> tagPieces(std::string_view source, const std::vector<SourceToken>& tags,
                                    const std::vector<AttributeCapture>& captures = {});

// The shared prefix and suffix of texts, each made only of blanks (the sides of a capture).
std::string_view sharedBlankPrefix(const std::vector<std::string_view>& texts);
std::string_view sharedBlankSuffix(const std::vector<std::string_view>& texts);

}  // namespace zorvqi
