// Turning a fetched body into program text, the one encoding the core works in (GBK with
// GB18030's codes for what GBK lacks, charset.h).
//
// Contract: with `gbk` set the body already is GBK (or GB18030: its four-byte sequences are
// read as the characters they are) and the text is its bytes up to the first zero byte.
// Otherwise the body is read as UTF-8, cut at the first U+0000 and written as program text,
// every character kept; only an invalid sequence becomes "?" (charset.h). An empty body gives
// the empty text. Never fails. `gbkBodyText` is the text of a GBK body where it lies, without
// a copy: what bytesToPageText gives with `gbk` set.
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

std::string bytesToPageText(std::string_view body, bool gbk);
std::string_view gbkBodyText(std::string_view body);

}  // namespace zorvqi
