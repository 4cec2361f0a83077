#include "propose/list_markers.h"

#include <algorithm>
#include <vector>

#include "extract/cut_region.h"
#include "propose/source_tokens.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

constexpr std::size_t kLongestMarker = 600;
constexpr std::size_t kShortestMarker = 5;
constexpr std::size_t kWindow = 4096;
constexpr std::size_t kTokensInMarker = 8;
constexpr std::size_t kPlacesTried = 24;
constexpr std::size_t kEndPlacesTried = 64;
constexpr std::size_t kLongestStableNumber = 3;

bool isTag(const SourceToken& token) {
  return token.kind == TokenKind::StartTag || token.kind == TokenKind::EndTag;
}

// A token that may change from one visit to the next: a text with a number (a count, a
// date), or any token with a long number (a time stamp, a session).
bool isVolatile(std::string_view page, const SourceToken& token) {
  const std::string_view text = page.substr(token.start, token.end - token.start);
  if (token.kind == TokenKind::Text && text.find_first_of("0123456789") != std::string_view::npos)
    return true;
  std::size_t run = 0;
  for (const char c : text) {
    run = (c >= '0' && c <= '9') ? run + 1 : 0;
    if (run > kLongestStableNumber) return true;
  }
  return false;
}

// A token of the page's content rather than its frame: a text, a link, an image.
bool isContent(std::string_view page, const SourceToken& token) {
  if (token.kind == TokenKind::Text) return !token.isBlank(page);
  return token.kind == TokenKind::StartTag && (token.name == "a" || token.name == "img");
}

bool isUsable(std::string_view marker) {
  return marker.size() >= kShortestMarker && marker.size() <= kLongestMarker &&
         markerAsMatched(marker) == marker;
}

// Markers open with "<", which is never part of a GBK character: a plain search finds them.
bool occursOnce(std::string_view page, std::string_view marker) {
  const std::size_t first = page.find(marker);
  return first != std::string_view::npos && page.find(marker, first + 1) == std::string_view::npos;
}

// Where a scan that must start at a token boundary may start: the first "<" of the window.
std::size_t windowStart(std::string_view page, std::size_t before) {
  const std::size_t from = before > kWindow ? before - kWindow : 0;
  const std::size_t tag = page.find('<', from);
  return tag == std::string_view::npos || tag > before ? before : tag;
}

// The shortest marker that ends with token `last`, opens with a tag and occurs once.
std::optional<std::string> startMarkerEndingAt(std::string_view page, const std::vector<SourceToken>& tokens,
                                               std::size_t last, std::size_t end) {
  for (std::size_t i = last + 1; i-- > 0 && last + 1 - i <= kTokensInMarker;) {
    if (isVolatile(page, tokens[i])) return std::nullopt;
    const std::string_view marker = page.substr(tokens[i].start, end - tokens[i].start);
    if (marker.size() > kLongestMarker) return std::nullopt;
    if (isTag(tokens[i]) && isUsable(marker) && occursOnce(page, marker)) return std::string(marker);
  }
  return std::nullopt;
}

// The start marker: ending where the first item starts if it can, else a little before.
std::optional<std::string> startMarker(std::string_view page, std::size_t firstStart) {
  const std::vector<SourceToken> tokens = tokenise(page, windowStart(page, firstStart), firstStart);
  for (std::size_t tried = 0; tried < kPlacesTried && tried < tokens.size(); ++tried) {
    const std::size_t last = tokens.size() - 1 - tried;
    // A marker that ends in blanks ends with the token before them.
    if (tried > 0 && tokens[last].isBlank(page)) continue;
    const std::size_t end = tried == 0 ? firstStart : tokens[last].end;
    std::optional<std::string> marker = startMarkerEndingAt(page, tokens, last, end);
    if (marker) return marker;
  }
  return std::nullopt;
}

std::optional<std::string> endMarkerFrom(std::string_view page, const std::vector<SourceToken>& tokens,
                                         std::size_t regionStart, bool withTexts) {
  std::optional<std::string> found;
  for (std::size_t first = 0; first < tokens.size() && first < kEndPlacesTried; ++first) {
    if (!isTag(tokens[first]) || isVolatile(page, tokens[first]) ||
        (!withTexts && isContent(page, tokens[first])))
      continue;
    const std::size_t at = tokens[first].start;
    for (std::size_t i = first; i < tokens.size() && i - first < kTokensInMarker; ++i) {
      if (isVolatile(page, tokens[i]) || (!withTexts && isContent(page, tokens[i]))) break;
      const std::string_view marker = page.substr(at, tokens[i].end - at);
      if (marker.size() > kLongestMarker) break;
      if (!isUsable(marker) || page.find(marker, regionStart) != at) continue;
      if (occursOnce(page, marker)) return std::string(marker);
      if (!found) found = std::string(marker);
    }
    if (found) return found;
  }
  return found;
}

// The end marker: from the first tag after the last item if it can, else a little after;
// its first occurrence after the region's start is where it was taken from, and among those
// one that occurs once in the page is preferred; a run of the page's frame (no text, link
// or image) before one with them (what follows a list is often the next one's content).
std::optional<std::string> endMarker(std::string_view page, std::size_t regionStart, std::size_t lastEnd) {
  const std::vector<SourceToken> tokens = tokenise(page, lastEnd, std::min(page.size(), lastEnd + kWindow));
  std::optional<std::string> marker = endMarkerFrom(page, tokens, regionStart, false);
  return marker ? marker : endMarkerFrom(page, tokens, regionStart, true);
}

}  // namespace

std::optional<ListMarkers> listMarkers(std::string_view page, std::size_t firstStart, std::size_t lastEnd) {
  const std::optional<std::string> start = startMarker(page, firstStart);
  if (!start) return std::nullopt;
  const std::optional<std::string> end = endMarker(page, firstStart, lastEnd);
  if (!end) return std::nullopt;
  return ListMarkers{*start, *end};
}

}  // namespace zorvqi
