/*
 * Converts GBK text to UTF-8, then filters it byte by byte. isWebAddress accepts only http and
 * https prefixes, ignoring ASCII case.
 */
#include "companion/feed_text.h"

#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {

std::string feedText(std::string_view gbk) {
  const std::string utf8 = gbkToUtf8(gbk);
  std::string clean;
  clean.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte == '\t' || byte == '\r' || byte == '\n') {
      clean += ' ';
    } else if (byte < 0x20 || byte == 0x7F) {
      continue;
    } else if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      ++i;  // a C1 control, U+0080 to U+009F
    } else {
      clean += utf8[i];
    }
  }
  return clean;
}

bool isWebAddress(std::string_view address) {
  return startsWithAsciiFolded(address, "http://") || startsWithAsciiFolded(address, "https://");
}

}  // namespace zorvqi
