/*
 * Keeps the current article filter and page, and fills the list model from the store one page at a
 * time. Each command that changes what is shown (favourites, all articles, one plan, a title
 * search) replaces the filter and reloads through showFilter with page 0. The paging commands move
 * page_ and reload with the same filter. loadArticlePage numbers its calls, so a load overtaken
 * while waiting for the store returns without touching the model.
 */
#include "ui/main/article_pages.h"

#include <vector>

#include "store/database.h"
#include "text/charset.h"
#include "text/number.h"

namespace zorvqi::ui {
namespace {

// Columns of table `info`, in table order.
enum InfoColumn {
  kInfoId = 0,
  kInfoPlanName,
  kInfoPlanId,
  kInfoTitle,
  kInfoUrl,
  kInfoOther,
  kInfoAddTime,
  kInfoMark
};
// Query rows with fewer columns than this are skipped when the list is filled.
constexpr std::size_t kInfoColumnCount = 8;

ArticleRow storedArticleRow(const std::vector<std::string>& columns) {
  ArticleRow row;
  row.cells[kIdColumn] = columns[kInfoId];
  row.cells[kTitleColumn] = columns[kInfoPlanName] + "  " + columns[kInfoTitle] + "  " + columns[kInfoOther];
  row.cells[kLinkColumn] = columns[kInfoUrl];
  row.cells[kTimeColumn] = columns[kInfoAddTime];
  row.cells[kStateColumn] = columns[kInfoMark];
  // Any mark text other than exactly "0" shows the mark image.
  row.marked = columns[kInfoMark] != "0";
  return row;
}

}  // namespace

ArticlePages::ArticlePages(Database& database, MonitorView& status, ArticleListModel& model, QTableView& list,
                           QToolButton& miniHomeButton)
    : database_(database), status_(status), model_(model), list_(&list), miniHome_(&miniHomeButton) {}

void ArticlePages::loadArticlePage(int page) {
  // Taken before anything else, so a load started during the query below bumps the counter and
  // this one finds it changed.
  const unsigned generation = ++loadGeneration_;
  if (list_) list_->hide();
  model_.clear();
  if (filter_.condition.empty()) {
    status_.appendStatus(utf8ToGbk("当前状态不可翻页"));
    if (list_) list_->show();
    return;
  }
  if (miniHome_) miniHome_->setChecked(false);
  page_ = effectivePage(page);
  // Waiting for the store lock runs window events, which may start another load.
  const TextTable table = queryArticlePage(database_, filter_, page_);
  // A newer load has already cleared and refilled the model; adding these rows would mix two
  // pages.
  if (generation != loadGeneration_) return;
  std::vector<ArticleRow> rows;
  rows.reserve(table.rows.size());
  for (const auto& columns : table.rows) {
    if (columns.size() >= kInfoColumnCount) rows.push_back(storedArticleRow(columns));
  }
  model_.appendRows(rows);
  if (list_) list_->show();
}

void ArticlePages::previousPage() {
  // There is no earlier page, so page_ stays as it is and nothing is reloaded.
  if (page_ == 1) {
    status_.setStatus(utf8ToGbk("已经是第 1 页！"));
    return;
  }
  --page_;
  status_.setStatus(utf8ToGbk("已经上翻1页！当前页码：") + decimalText(page_));
  loadArticlePage(page_);
}

void ArticlePages::nextPage() {
  ++page_;
  loadArticlePage(page_);
  // The status goes out after the load and shows the page number already advanced.
  status_.setStatus(utf8ToGbk("已经下翻1页！当前页码：") + decimalText(page_) +
                    utf8ToGbk("，若列表为空，表示当前页码超出可用页数！"));
}

void ArticlePages::showFavourites() {
  showFilter(favouritesFilter());
}

void ArticlePages::showAllArticles() {
  showFilter(allArticlesFilter());
  status_.setStatus(utf8ToGbk("已刷新列表"));
}

void ArticlePages::showPlanArticles(int planId) {
  showFilter(planArticlesFilter(planId));
}

void ArticlePages::searchTitles(const std::string& keyword) {
  if (keyword.empty()) return;
  showFilter(titleSearchFilter(keyword));
}

void ArticlePages::headerLabelDoubleClicked(int x) {
  if (x >= kHeaderClearFromX) {
    model_.clear();
  } else {
    showAllArticles();
  }
  status_.appendStatus(utf8ToGbk("双击左边可重新载入全部文章 ---- 双击右边清空列表      "));
}

void ArticlePages::beginLiveRows() {
  filter_ = {};
  model_.clear();
}

void ArticlePages::showFilter(ArticleFilter filter) {
  filter_ = std::move(filter);
  loadArticlePage(0);
}

}  // namespace zorvqi::ui
