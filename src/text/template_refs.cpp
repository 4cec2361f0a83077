/*
 * Turns each text between [ and ] into a number (0 without digits), filling refs.fields in order
 * until full; count says how many.
 */
#include "text/template_refs.h"

#include "text/number.h"
#include "text/texts_between.h"

namespace zorvqi {

TemplateRefs scanTemplateRefs(std::string_view templateText) {
  TemplateRefs refs;
  std::size_t filled = 0;
  for (const std::string& piece : textsBetween(templateText, "[", "]")) {
    if (filled == refs.fields.size()) break;
    refs.fields[filled++] = textToInt32(piece);
  }
  refs.count = static_cast<int>(filled);
  return refs;
}

}  // namespace zorvqi
