// Whether a short text of a list item reads as its date or time.
//
// Contract: `looksLikeDate` takes a GBK text (entities as written) and says whether, once
// decoded and trimmed, it is at most 40 columns wide and holds a date or time in one of the
// forms lists use: "2024-03-01", "2024/3/1", "2024.03.01", "2024年3月1日", "03-01",
// "3月1日", "12:30", "Feb 25, 2016", "25 Feb 2016", or a relative one ("3 天前", "5 小时前",
// "10 分钟前", "昨天", "前天", "今天", "2 days ago"). Thread safety: pure function.
#pragma once

#include <string_view>

namespace zorvqi {

bool looksLikeDate(std::string_view gbkText);

}  // namespace zorvqi
