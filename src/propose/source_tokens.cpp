/*
 * Splits a stretch of HTML source into text and markup tokens, and reads the attributes of a start
 * tag, all as byte offsets into the source. tokenise walks the range, asks markupEnd whether each
 * '<' opens a tag, end tag, comment or declaration, and gathers the text between them into text
 * tokens. attributesOf rereads a start tag's bytes by those offsets.
 */
#include "propose/source_tokens.h"

#include "text/gbk_string.h"

namespace zorvqi {
namespace {

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isBlankChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isNameEnd(char c) {
  return isBlankChar(c) || c == '>' || c == '/' || c == '=';
}

// The end of a tag that starts at `at` (after its ">"), or npos.
std::size_t tagEnd(std::string_view source, std::size_t at, std::size_t to) {
  bool quoted = false;
  char previous = 0;
  // Only a double quote right after '=' opens a quoted value (blanks between are allowed, as
  // previous ignores them), and inside it '>' does not end the tag; no closing '>' before `to`
  // gives npos.
  for (std::size_t i = at + 1; i < to; ++i) {
    const char c = source[i];
    if (quoted) {
      if (c == '"') quoted = false;
    } else if (c == '"' && previous == '=') {
      quoted = true;
    } else if (c == '>') {
      return i + 1;
    }
    if (!isBlankChar(c)) previous = c;
  }
  return std::string_view::npos;
}

std::size_t findFrom(std::string_view source, std::string_view needle, std::size_t from, std::size_t to) {
  const std::size_t at = source.substr(0, to).find(needle, from);
  return at == std::string_view::npos ? to : at;
}

std::string nameAt(std::string_view source, std::size_t from, std::size_t to) {
  std::size_t end = from;
  while (end < to && !isNameEnd(source[end])) ++end;
  return asciiLowered(source.substr(from, end - from));
}

bool isRawTextElement(const std::string& name) {
  return name == "script" || name == "style" || name == "textarea";
}

// The end of the markup token at `at` ("<" seen), and its kind; npos when it is no markup.
std::size_t markupEnd(std::string_view source, std::size_t at, std::size_t to, SourceToken& token) {
  const char next = at + 1 < to ? source[at + 1] : 0;
  // '<' then a letter is a start tag, '</' then a letter an end tag; '<' followed by a blank or a
  // digit is no markup.
  if (isLetter(next)) {
    token.kind = TokenKind::StartTag;
    token.name = nameAt(source, at + 1, to);
    return tagEnd(source, at, to);
  }
  if (next == '/' && at + 2 < to && isLetter(source[at + 2])) {
    token.kind = TokenKind::EndTag;
    token.name = nameAt(source, at + 2, to);
    return tagEnd(source, at, to);
  }
  if (next == '!' || next == '?') {
    token.kind = TokenKind::Other;
    // A comment runs to its '-->', other '<!' and '<?' forms to the first '>'; without that close
    // the '<' is no markup.
    if (source.substr(at, 4) == "<!--") {
      const std::size_t close = findFrom(source, "-->", at + 4, to);
      return close == to ? std::string_view::npos : close + 3;
    }
    const std::size_t close = findFrom(source, ">", at + 2, to);
    return close == to ? std::string_view::npos : close + 1;
  }
  return std::string_view::npos;
}

}  // namespace

bool SourceToken::isBlank(std::string_view source) const {
  if (kind != TokenKind::Text) return false;
  for (std::size_t i = start; i < end; ++i) {
    if (!isBlankChar(source[i])) return false;
  }
  return true;
}

std::vector<SourceToken> tokenise(std::string_view source, std::size_t from, std::size_t to) {
  std::vector<SourceToken> tokens;
  std::size_t textStart = from;
  auto closeText = [&](std::size_t at) {
    if (at > textStart) tokens.push_back({TokenKind::Text, textStart, at, {}});
  };
  std::size_t i = from;
  while (i < to) {
    if (source[i] != '<') {
      i += gbkCharLength(source, i);
      continue;
    }
    SourceToken token;
    const std::size_t end = markupEnd(source, i, to, token);
    // A '<' that opens no markup stays inside the surrounding text run.
    if (end == std::string_view::npos) {
      ++i;
      continue;
    }
    closeText(i);
    token.start = i;
    token.end = end;
    tokens.push_back(token);
    i = end;
    textStart = i;
    // After script, style or textarea the scan jumps to the first '</' plus that name, so the
    // content becomes one text token and no '<' inside it is read as markup; with no such close
    // the rest of the range is text.
    if (token.kind == TokenKind::StartTag && isRawTextElement(token.name)) {
      const std::string lowered = asciiLowered(source.substr(i, to - i));
      const std::size_t close = lowered.find("</" + token.name);
      i = close == std::string::npos ? to : i + close;
    }
  }
  closeText(to);
  return tokens;
}

std::vector<TagAttribute> attributesOf(std::string_view source, const SourceToken& tag) {
  std::vector<TagAttribute> attributes;
  // Reading starts after '<' and the name, so the token must be a start tag; end is the position
  // of its closing '>'.
  std::size_t i = tag.start + 1 + tag.name.size();
  const std::size_t end = tag.end - 1;  // the ">"
  while (i < end) {
    while (i < end && (isBlankChar(source[i]) || source[i] == '/')) ++i;
    if (i >= end) break;
    TagAttribute attribute;
    attribute.nameStart = i;
    while (i < end && !isNameEnd(source[i])) ++i;
    if (i == attribute.nameStart) {
      ++i;  // a stray "=": skip it
      continue;
    }
    attribute.name = asciiLowered(source.substr(attribute.nameStart, i - attribute.nameStart));
    std::size_t after = i;
    while (after < end && isBlankChar(source[after])) ++after;
    if (after < end && source[after] == '=') {
      std::size_t value = after + 1;
      while (value < end && isBlankChar(source[value])) ++value;
      // A double-quoted value excludes its quotes and the attribute ends past the closing one; a
      // missing closing quote runs the value up to the '>'.
      if (value < end && source[value] == '"') {
        const std::size_t close = source.substr(0, end).find('"', value + 1);
        attribute.valueStart = value + 1;
        attribute.valueEnd = close == std::string_view::npos ? end : close;
        attribute.end = close == std::string_view::npos ? end : close + 1;
      } else {
        attribute.valueStart = value;
        std::size_t valueEnd = value;
        while (valueEnd < end && !isBlankChar(source[valueEnd]) && source[valueEnd] != '>') ++valueEnd;
        attribute.valueEnd = valueEnd;
        attribute.end = valueEnd;
      }
    } else {
      // An attribute without '=' gets an empty value at the end of its name, e.g. hidden in <input
      // hidden>.
      attribute.valueStart = attribute.valueEnd = attribute.end = i;
    }
    i = attribute.end;
    attributes.push_back(attribute);
  }
  return attributes;
}

}  // namespace zorvqi
