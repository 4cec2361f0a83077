// libFuzzer target: normaliseSource against the eight replacements it stands for, each run
// once over the result of the one before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "extract/normalise_source.h"
#include "text/gbk_string.h"

namespace {

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Step 1: a run of two or more white-space bytes, or a lone tab, becomes one space.
std::string collapseWhiteSpace(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at + 1;
    if (isWhiteSpace(text[at])) {
      while (end < text.size() && isWhiteSpace(text[end])) ++end;
    }
    const bool collapses = isWhiteSpace(text[at]) && (end - at >= 2 || text[at] == '\t');
    out += collapses ? std::string_view(" ") : text.substr(at, end - at);
    at = end;
  }
  return out;
}

bool startsAt(std::string_view text, std::size_t at, std::string_view word, bool ignoreCase) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = ignoreCase ? zorvqi::asciiLower(text[at + i]) : text[at + i];
    if (c != word[i]) return false;
  }
  return true;
}

// Every occurrence, left to right without overlap, byte by byte. `from` is lower case when
// case is ignored.
std::string replaceEvery(std::string_view text, std::string_view from, std::string_view to,
                         bool ignoreCase = false) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    if (startsAt(text, at, from, ignoreCase)) {
      out += to;
      at += from.size();
    } else {
      out += text[at++];
    }
  }
  return out;
}

std::string eightReplacements(std::string_view source) {
  std::string text = collapseWhiteSpace(source);
  text = replaceEvery(text, "&lt;", "<", true);
  text = replaceEvery(text, "&gt;", ">", true);
  text = replaceEvery(text, "&quot;", "\"");
  text = replaceEvery(text, "&#37;", "%");
  for (std::string_view removed : {"'", "\r", "\n"}) text = replaceEvery(text, removed, "");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const std::string normalised = zorvqi::normaliseSource(source);
  if (normalised != eightReplacements(source)) std::abort();
  if (normalised.size() > source.size()) std::abort();
  if (normalised.find_first_of("\r\n\t'") != std::string::npos) std::abort();
  return 0;
}
