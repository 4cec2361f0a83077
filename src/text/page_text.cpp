#include "text/page_text.h"

#include "text/charset.h"

namespace zorvqi {
namespace {

std::string_view bytesBeforeZero(std::string_view body) {
  return body.substr(0, body.find('\0'));
}

}  // namespace

std::string bytesToPageText(std::string_view body, bool gbk) {
  // A zero byte is never part of a longer UTF-8 sequence and only U+0000 decodes from it, so
  // cutting the bytes before decoding gives the same text as cutting the decoded characters.
  const std::string_view text = bytesBeforeZero(body);
  return gbk ? std::string(text) : utf8ToGbk(text);
}

std::string_view gbkBodyText(std::string_view body) {
  return bytesBeforeZero(body);
}

}  // namespace zorvqi
