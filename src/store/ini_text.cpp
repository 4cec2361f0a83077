/*
 * Reads and edits ini-format text held in memory, returning new text rather than touching a file.
 * Each public function splits the text into lines that remember their byte offsets and finds the
 * named section. It then scans that section's key lines. Edits replace, insert or erase byte
 * ranges of the original text at those offsets, so every other line keeps its bytes and its line
 * ending. Section and key names are trimmed before matching and compared by sameIniName, which
 * folds ASCII case but compares double-byte GBK characters whole.
 */
#include "store/ini_text.h"

#include <vector>

#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// Spaces, tabs and a stray carriage return around an ini line's parts.
std::string_view trimLineBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// One line of the text: its bytes without the line ending, where it starts and ends (the
// end includes the ending), and whether a line feed ends it (the last line may have none; a
// lone CR there is no ending).
struct Line {
  std::string_view content;
  std::size_t begin = 0;
  std::size_t end = 0;
  bool ended = false;
};

// Each line's end is one past its line feed, so the lines tile the text with no gap: "a\r\nb"
// gives {"a",0,3,ended} and {"b",3,4,not ended}. Empty text gives no lines.
std::vector<Line> splitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t feed = text.find('\n', begin);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
    std::string_view content = text.substr(begin, (feed == std::string_view::npos ? end : feed) - begin);
    // Only the one CR before the feed is dropped from the content; the offsets still cover it.
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    lines.push_back({content, begin, end, feed != std::string_view::npos});
    begin = end;
  }
  return lines;
}

std::optional<std::string_view> sectionName(std::string_view line) {
  const std::string_view trimmed = trimLineBlanks(line);
  // A header is a line whose first non-blank byte is "["; text after the closing "]" is ignored,
  // so "[Main] x" names Main.
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  const std::string_view inside = trimmed.substr(1);
  // "]" can be the second byte of a GBK character, so the search steps over characters.
  return trimLineBlanks(inside.substr(0, gbkFind(inside, "]")));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;  // as written: its blanks kept
};

std::optional<KeyLine> keyLine(std::string_view line) {
  // The first "=" splits the line, so "a=b=c" has key "a" and value "b=c".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{trimLineBlanks(line.substr(0, equals)), line.substr(equals + 1)};
}

// Where the section's lines are: the header's index and one past its last line.
struct SectionSpan {
  std::size_t header = 0;
  std::size_t end = 0;
};

std::optional<SectionSpan> findSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = sectionName(lines[i].content);
    // Only the first section with a matching name is used; a later header of the same name is
    // never searched.
    if (!name || !sameIniName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !sectionName(lines[end].content)) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::string_view lineEnding(std::string_view text) {
  const std::size_t feed = text.find('\n');
  // The text's first line ending sets the style of any line added; text with no line feed gets
  // "\n".
  return feed != std::string_view::npos && feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
}

}  // namespace

bool sameIniName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    // The sizes are equal, so indexing `b` at `i` stays in range; a multibyte character must match
    // byte for byte, and only single bytes are compared ignoring case.
    const std::size_t length = gbkCharLength(a, i);
    if (length > 1) {
      if (a.substr(i, length) != b.substr(i, length)) return false;
    } else if (asciiLower(a[i]) != asciiLower(b[i])) {
      return false;
    }
    i += length;
  }
  return true;
}

std::optional<std::string> iniValue(std::string_view text, std::string_view section, std::string_view key) {
  const std::optional<std::string> written = iniValueAsWritten(text, section, key);
  if (!written) return std::nullopt;
  // Unlike iniValueAsWritten, the value is trimmed of spaces, tabs and CR.
  return std::string(trimLineBlanks(*written));
}

std::optional<std::string> iniValueAsWritten(std::string_view text, std::string_view section,
                                             std::string_view key) {
  section = trimLineBlanks(section);
  key = trimLineBlanks(key);
  const std::vector<Line> lines = splitLines(text);
  const auto span = findSection(lines, section);
  if (!span) return std::nullopt;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const auto entry = keyLine(lines[i].content);
    // The first matching key in the section wins.
    if (entry && sameIniName(entry->key, key)) return std::string(entry->value);
  }
  return std::nullopt;
}

std::string iniWithValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
  section = trimLineBlanks(section);
  key = trimLineBlanks(key);
  const std::string_view eol = lineEnding(text);
  const std::string entry = std::string(key) + "=" + std::string(value) + std::string(eol);
  const std::vector<Line> lines = splitLines(text);
  const auto span = findSection(lines, section);
  std::string out(text);
  if (!span) {
    // A missing section is appended at the end with the key, after closing an unended last line.
    if (!out.empty() && out.back() != '\n') out += eol;
    return out + "[" + std::string(section) + "]" + std::string(eol) + entry;
  }
  // The new key goes right after the section's last key line, ahead of trailing blank lines; with
  // no key lines, right after the header.
  std::size_t lastKey = span->header;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const auto found = keyLine(lines[i].content);
    if (!found) continue;
    if (sameIniName(found->key, key)) {
      // The whole line, ending included, is replaced; an unended last line stays unended, so the
      // text's final byte does not change kind.
      return out.replace(lines[i].begin, lines[i].end - lines[i].begin,
                         lines[i].ended ? entry : entry.substr(0, entry.size() - eol.size()));
    }
    lastKey = i;
  }
  const Line& after = lines[lastKey];
  // When that line is the unended last line, the ending goes before the entry instead: "[a]\nx=1"
  // with y=2 becomes "[a]\nx=1\ny=2".
  if (!after.ended)
    return out.insert(after.end, std::string(eol) + entry.substr(0, entry.size() - eol.size()));
  return out.insert(after.end, entry);
}

std::string iniWithoutKey(std::string_view text, std::string_view section, std::string_view key) {
  section = trimLineBlanks(section);
  key = trimLineBlanks(key);
  const std::vector<Line> lines = splitLines(text);
  const auto span = findSection(lines, section);
  std::string out(text);
  // Without the section, the text comes back unchanged.
  if (!span) return out;
  for (std::size_t i = span->header + 1; i < span->end; ++i) {
    const auto found = keyLine(lines[i].content);
    if (found && sameIniName(found->key, key))
      return out.erase(lines[i].begin, lines[i].end - lines[i].begin);
  }
  return out;
}

}  // namespace zorvqi
