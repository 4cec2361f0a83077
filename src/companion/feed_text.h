// Text as a feed carries it.
//
// Contract: `feedText` turns a GBK text into UTF-8 without control characters: TAB, CR and
// LF become a space, every other C0 control, DEL and C1 control (U+0080 to U+009F) is
// dropped, so the result is valid in XML 1.0 and JSON alike. `isWebAddress` says whether an
// address may be a link of a feed: it begins with "http://" or "https://" (ASCII case
// ignored), so no "javascript:" or "data:" address reaches a reader.
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

std::string feedText(std::string_view gbk);
bool isWebAddress(std::string_view address);

}  // namespace zorvqi
