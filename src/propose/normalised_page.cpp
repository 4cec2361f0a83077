/*
 * Normalises a page source in one pass and records, for each source byte, the offset in the
 * normalised text where that byte's content begins. Runs of whitespace collapse, four entities are
 * decoded and apostrophes are dropped. `placesAgree` compares the result with `normaliseSource` as
 * a guard.
 */
#include "propose/normalised_page.h"

#include "extract/normalise_source.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The entity at `at` ("&" seen): its replacement and length, or none.
bool entityAt(std::string_view source, std::size_t at, char& replacement, std::size_t& length) {
  // "lt;" and "gt;" match ignoring ASCII case, while "quot;" and "#37;" match only as written.
  // `length` includes the "&".
  if (startsWithAsciiFolded(source.substr(at + 1), "lt;")) {
    replacement = '<';
    length = 4;
  } else if (startsWithAsciiFolded(source.substr(at + 1), "gt;")) {
    replacement = '>';
    length = 4;
  } else if (source.substr(at + 1, 5) == "quot;") {
    replacement = '"';
    length = 6;
  } else if (source.substr(at + 1, 4) == "#37;") {
    replacement = '%';
    length = 5;
  } else {
    return false;
  }
  return true;
}

}  // namespace

NormalisedPage normaliseWithPlaces(std::string_view source) {
  NormalisedPage page;
  page.text.reserve(source.size());
  // The extra last entry maps the end of the source, so a token ending there still has a place.
  page.places.resize(source.size() + 1);
  // Every byte of a run maps to the same offset, where the run's replacement begins.
  auto placeRun = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) page.places[i] = static_cast<std::uint32_t>(page.text.size());
  };
  std::size_t at = 0;
  while (at < source.size()) {
    const char c = source[at];
    if (isWhiteSpace(c)) {
      std::size_t end = at + 1;
      while (end < source.size() && isWhiteSpace(source[end])) ++end;
      placeRun(at, end);
      // Two or more whitespace bytes, or a lone tab, become one space, so "a\r\nb" gives "a b". A
      // lone CR or LF is dropped, so "a\nb" gives "ab". A lone space, form feed or vertical tab is
      // kept.
      if (end - at >= 2 || c == '\t') {
        page.text.push_back(' ');
      } else if (c != '\r' && c != '\n') {
        page.text.push_back(c);
      }
      at = end;
      continue;
    }
    char replacement = 0;
    std::size_t length = 0;
    if (c == '&' && entityAt(source, at, replacement, length)) {
      placeRun(at, at + length);
      page.text.push_back(replacement);
      at += length;
      continue;
    }
    page.places[at] = static_cast<std::uint32_t>(page.text.size());
    // An apostrophe is dropped, but its place still points at the next byte of the text.
    if (c != '\'') page.text.push_back(c);
    ++at;
  }
  page.places[source.size()] = static_cast<std::uint32_t>(page.text.size());
  return page;
}

bool placesAgree(const NormalisedPage& page, std::string_view source) {
  return page.places.size() == source.size() + 1 && page.text == normaliseSource(source);
}

}  // namespace zorvqi
