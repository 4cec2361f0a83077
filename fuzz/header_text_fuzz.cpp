// libFuzzer target: a plan's header text as the HTTP stacks read it. The first byte says
// whether the request is a POST; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fetch/header_text.h"
#include "text/gbk_string.h"

namespace {

bool holdsLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The lines are the text's pieces between its breaks, in order, and cover all of it.
void checkLines(std::string_view text) {
  std::size_t at = 0;
  const auto lines = zorvqi::splitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.data() != text.data() + at || holdsLineBreak(line)) std::abort();
    at += line.size();
    if (i + 1 == lines.size()) break;
    at += text.substr(at, 2) == "\r\n" ? 2 : 1;
  }
  if (at != text.size()) std::abort();
}

bool trimmed(const std::string& text) {
  return zorvqi::trimSpaces(text) == text;
}

void checkFields(std::string_view text) {
  for (const zorvqi::HeaderField& field : zorvqi::headerFields(text)) {
    if (!trimmed(field.name) || !trimmed(field.value)) std::abort();
    if (field.name.find(':') != std::string::npos || holdsLineBreak(field.name) ||
        holdsLineBreak(field.value)) {
      std::abort();
    }
  }
}

// Only the lines holding a colon stay, in order, the same but for the case of their names.
void checkCapitalised(std::string_view text) {
  std::string kept;
  bool first = true;
  for (std::string_view line : zorvqi::splitLines(text)) {
    if (line.find(':') == std::string_view::npos) continue;
    if (!first) kept += "\r\n";
    first = false;
    kept += line;
  }
  const std::string capitalised = zorvqi::capitaliseHeaderNames(text);
  if (zorvqi::asciiLowered(capitalised) != zorvqi::asciiLowered(kept)) std::abort();
}

void checkCompleted(std::string_view text, bool isPost) {
  const std::string completed = zorvqi::completeHeaders(text, "http://127.0.0.1/list", isPost);
  if (completed.compare(0, text.size(), text) != 0) std::abort();
  for (const char* name : {"Accept:", "Referer:", "Accept-Language:", "User-Agent:"}) {
    if (!zorvqi::gbkContains(completed, name, zorvqi::Case::Ignore)) std::abort();
  }
  if (isPost && !zorvqi::gbkContains(completed, "Content-Type:", zorvqi::Case::Ignore)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool isPost = data[0] & 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  checkLines(text);
  checkFields(text);
  checkCapitalised(text);
  checkCompleted(text, isPost);
  if (!trimmed(zorvqi::trimSpaces(text))) std::abort();
  if (zorvqi::cleanedCookie(text).size() > text.size()) std::abort();
  return 0;
}
