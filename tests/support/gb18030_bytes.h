// Pages in GB18030 for tests, made by glibc's converter rather than the program's own, so a
// test of the program's reading does not lean on its writing.
//
// Contract: `gb18030Bytes` is the UTF-8 text in GB18030 as glibc's iconv writes it; it throws
// std::runtime_error when the text is not valid UTF-8. Thread safety: a pure function.
#pragma once

#include <string>

namespace zorvqi::testing {

std::string gb18030Bytes(const std::string& utf8);

}  // namespace zorvqi::testing
