/*
 * Builds the If-None-Match and If-Modified-Since lines for a request. addLine keeps a validator
 * only when isSendable accepts it and no line in sent has that name once it is trimmed and
 * lowered. isConditional applies the same value test but never looks at sent.
 */
#include "fetch/conditional_headers.h"

#include <algorithm>
#include <string_view>

#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// Refuses an empty value or one with any byte below 0x20 or DEL, so a CR or LF can never split the
// request; bytes from 0x80 up pass.
bool isSendable(std::string_view value) {
  return !value.empty() && std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

bool names(const std::vector<SentHeader>& sent, std::string_view lowered) {
  return std::any_of(sent.begin(), sent.end(), [&](const SentHeader& header) {
    return asciiLowered(trimBlanks(header.name)) == lowered;
  });
}

void addLine(std::vector<std::string>& lines, const std::vector<SentHeader>& sent, std::string_view name,
             const std::string& value) {
  if (isSendable(value) && !names(sent, asciiLowered(name)))
    lines.push_back(std::string(name) + ": " + value);
}

}  // namespace

std::vector<std::string> conditionalHeaderLines(const PageRequest& request,
                                                const std::vector<SentHeader>& sent) {
  std::vector<std::string> lines;
  addLine(lines, sent, "If-None-Match", request.ifNoneMatch);
  addLine(lines, sent, "If-Modified-Since", request.ifModifiedSince);
  return lines;
}

bool isConditional(const PageRequest& request) {
  return isSendable(request.ifNoneMatch) || isSendable(request.ifModifiedSince);
}

}  // namespace zorvqi
