#include "extract/compose_field.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// "[n]" for the field number n.
std::string_view referenceText(int field, char (&buffer)[16]) {
  buffer[0] = '[';
  char* end = std::to_chars(buffer + 1, buffer + sizeof buffer - 1, field).ptr;
  *end++ = ']';
  return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

// `text` with every `reference` that starts a character replaced by `field`, into `out`.
// Templates are short, so one walk over their characters beats a search's set-up.
void replaceReference(std::string_view text, std::string_view reference, std::string_view field,
                      std::string& out) {
  out.clear();
  std::size_t runStart = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == '[' && text.substr(pos, reference.size()) == reference) {
      out.append(text.substr(runStart, pos - runStart));
      out.append(field);
      pos += reference.size();
      runStart = pos;
    } else {
      pos += gbkCharLength(text, pos);
    }
  }
  out.append(text.substr(runStart));
}

struct Reference {
  std::string_view token;  // "[n]"
  std::string_view field;  // what replaces it
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A field no replacement can make part of a new "[n]": ASCII without brackets.
bool isPlainField(std::string_view field) {
  for (char c : field) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '[' || c == ']') return false;
  }
  return true;
}

const Reference* referenceAt(std::string_view text, std::size_t pos, const Reference* references, int count) {
  for (int i = 0; i < count; ++i) {
    if (text.substr(pos, references[i].token.size()) == references[i].token) return &references[i];
  }
  return nullptr;
}

// The template with its references replaced in one walk, which is what replacing them one
// after the other in the text so far gives when no replacement can make a new reference: the
// template is ASCII, the fields are plain, and no reference has a "]" or a digit just after it
// (a new "[n]" would hold a field and end in "]" over nothing but digits after it). Nothing
// when the template is not of that kind.
char* copied(std::string_view text, char* to) {
  if (text.empty()) return to;  // an empty field may have no bytes at all to point at
  std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

std::optional<std::string> composedInOneWalk(std::string_view text, const Reference* references, int count) {
  if (asciiRunEnd(text, 0) != text.size()) return std::nullopt;
  std::size_t longest = text.size();
  for (int i = 0; i < count; ++i) {
    if (!isPlainField(references[i].field)) return std::nullopt;
    longest += references[i].field.size();
  }
  std::string out(longest, '\0');
  char* to = out.data();
  std::size_t runStart = 0;
  for (std::size_t pos = text.find('['); pos != std::string_view::npos; pos = text.find('[', pos + 1)) {
    const Reference* reference = referenceAt(text, pos, references, count);
    if (!reference) continue;
    const std::size_t after = pos + reference->token.size();
    if (after < text.size() && (text[after] == ']' || isDigit(text[after]))) return std::nullopt;
    to = copied(text.substr(runStart, pos - runStart), to);
    to = copied(reference->field, to);
    runStart = after;
    pos = after - 1;
  }
  to = copied(text.substr(runStart), to);
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

}  // namespace

std::string composeField(std::string_view templateText, const TemplateRefs& refs, const Match& match) {
  const int count = std::min(refs.count, static_cast<int>(refs.fields.size()));
  char buffers[3][16];
  Reference references[3];
  for (int i = 0; i < count; ++i) {
    const int field = refs.fields[static_cast<std::size_t>(i)];
    references[i] = Reference{referenceText(field, buffers[i]), match.field(field)};
  }
  if (std::optional<std::string> composed = composedInOneWalk(templateText, references, count))
    return std::move(*composed);
  std::string text(templateText);
  std::string replaced;
  for (int i = 0; i < count; ++i) {
    replaceReference(text, references[i].token, references[i].field, replaced);
    text.swap(replaced);
  }
  return text;
}

}  // namespace zorvqi
