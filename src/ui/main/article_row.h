// A row of 文章列表框 as the list holds it: seven GBK text cells and the mark.
//
// Contract: `roundArticleRow` is how an article a round stored is shown: cell 2 plan name +
// "  " + title + "  " + extra info, cell 3 the address, cell 4 the time, marked when it is a
// key article (cells 0 and 1 stay empty: the row has no stored id yet). `liveArticleRow` is
// how a live fetch's article is shown: cell 0 `kLiveRowId` (no stored id), cell 1 the plan
// name, cell 2 title + "  " + extra info, cell 3 the address, cell 4 the time.
// Thread safety: plain values and functions, any thread.
#pragma once

#include <array>
#include <string>

namespace zorvqi {
struct NewArticle;
}

namespace zorvqi::ui {

struct ArticleRow {
  std::array<std::string, 7> cells;  // ID, 站点, 信息标题, 链接, 时间, 状态, spare
  bool marked = false;               // the mark image of favourites and key articles
};

// The id cell of a live fetch's rows.
inline constexpr const char* kLiveRowId = "-1";

ArticleRow roundArticleRow(const NewArticle& article);
// The time cell of the round's newest row: its last five characters, the clock time
// ('12/25 10:07' -> '10:07', '5/3 9:07' -> ' 9:07').
std::string roundEndTimeCell(const std::string& cell);
ArticleRow liveArticleRow(const NewArticle& article);

}  // namespace zorvqi::ui
