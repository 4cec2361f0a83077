// Page text as a reader sees it: character references decoded, blanks collapsed.
//
// Contract: `decodeEntities` replaces, in GBK text, &amp; &lt; &gt; &quot; &apos; &nbsp; (a
// space) and numeric references (&#N; &#xH;, written as GBK, "?" for what cannot be) by their
// characters; other named references stay as written. `collapseBlanks` makes every run of
// spaces, tabs, line breaks and form feeds one space and trims both ends. `visibleTextOf`
// is both, in that order. `displayWidth` counts a GBK text as a reader's eye does: one per
// ASCII character, two per Chinese one. Thread safety: pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvqi {

std::string decodeEntities(std::string_view gbk);
std::string collapseBlanks(std::string_view gbk);
std::string visibleTextOf(std::string_view rawGbk);
std::size_t displayWidth(std::string_view gbk);

}  // namespace zorvqi
