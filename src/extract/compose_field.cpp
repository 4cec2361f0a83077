#include "extract/compose_field.h"

#include <charconv>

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

}  // namespace

std::string composeField(std::string_view templateText, const TemplateRefs& refs, const Match& match) {
  std::string text(templateText);
  std::string replaced;
  for (int i = 0; i < refs.count && i < static_cast<int>(refs.fields.size()); ++i) {
    const int field = refs.fields[static_cast<std::size_t>(i)];
    char buffer[16];
    replaceReference(text, referenceText(field, buffer), match.field(field), replaced);
    text.swap(replaced);
  }
  return text;
}

}  // namespace zorvqi
