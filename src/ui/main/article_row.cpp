/*
 * Turns an article from a monitor round or a live fetch into the list's row layout, and shortens
 * the time cell of a round's newest row.
 */
#include "ui/main/article_row.h"

#include "monitor/monitor_view.h"

namespace zorvqi::ui {

ArticleRow roundArticleRow(const NewArticle& article) {
  ArticleRow row;
  row.cells[2] = article.planName + "  " + article.title + "  " + article.extra;
  row.cells[3] = article.address;
  row.cells[4] = article.time;
  // A key article shows the mark image, as favourites do.
  row.marked = article.key;
  return row;
}

ArticleRow liveArticleRow(const NewArticle& article) {
  ArticleRow row;
  row.cells[0] = kLiveRowId;
  row.cells[1] = article.planName;
  row.cells[2] = article.title + "  " + article.extra;
  row.cells[3] = article.address;
  row.cells[4] = article.time;
  return row;
}

std::string roundEndTimeCell(const std::string& cell) {
  // Time cells hold ASCII only, so five characters are five bytes.
  return cell.size() <= 5 ? cell : cell.substr(cell.size() - 5);
}

}  // namespace zorvqi::ui
