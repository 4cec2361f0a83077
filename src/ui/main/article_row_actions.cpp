/*
 * Wires the list's clicks, double-clicks and right-clicks, and each action of its own ArticleMenu,
 * to handlers that act on rows of the model. The handlers find their rows through
 * selectedRowsInOrder, which reduces the selection model's cells to sorted distinct row numbers,
 * and selectedRow, which prefers the current row among them. Results go to the status view, the
 * clipboard, the browser box or the store; paging is passed on to ArticlePages.
 */
#include "ui/main/article_row_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <algorithm>

#include "companion/feed_settings.h"
#include "store/article_store.h"
#include "store/database.h"
#include "store/settings_file.h"
#include "text/charset.h"
#include "text/number.h"
#include "text/url_encode.h"
#include "ui/browser/browser_pages.h"
#include "ui/browser/show_in_browser_box.h"
#include "ui/main/article_feed_address.h"
#include "ui/qtsupport/open_external.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

std::string cell(const ArticleRow& row, ArticleColumn column) {
  return row.cells[static_cast<std::size_t>(column)];
}

}  // namespace

ArticleRowActions::ArticleRowActions(QTableView& list, ArticleListModel& model, ArticlePages& pages,
                                     Database& database, BrowserView& browser, MonitorView& status,
                                     ServiceBase serviceBase)
    : list_(&list),
      model_(model),
      pages_(pages),
      database_(database),
      browser_(browser),
      status_(status),
      serviceBase_(std::move(serviceBase)) {
  // A single click reports the clicked row itself, not the selected row.
  connect(&list, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { rowClicked(index.row()); });
  connect(&list, &QWidget::customContextMenuRequested, this, &ArticleRowActions::popUpMenu);
  // Double-clicks are caught on the viewport, where the event still carries the mouse x that
  // chooses between the browser box and the external browser.
  list.viewport()->installEventFilter(this);
  connect(menu_.favourite(), &QAction::triggered, this, &ArticleRowActions::toggleFavourite);
  connect(menu_.exportRows(), &QAction::triggered, this, &ArticleRowActions::exportSelectedRows);
  connect(menu_.qrCode(), &QAction::triggered, this, &ArticleRowActions::showQrCode);
  connect(menu_.copyFeedAddress(), &QAction::triggered, this, &ArticleRowActions::copyFeedAddress);
  connect(menu_.previousPage(), &QAction::triggered, this, [this] { pages_.previousPage(); });
  connect(menu_.nextPage(), &QAction::triggered, this, [this] { pages_.nextPage(); });
}

bool ArticleRowActions::eventFilter(QObject* watched, QEvent* event) {
  if (list_ && watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) doubleClickedAt(qRound(mouse->position().x()));
  }
  // Returning false lets the view handle the double-click as usual as well.
  return false;
}

void ArticleRowActions::rowClicked(int row) {
  if (row < 0 || row >= model_.rowCount()) return;
  const ArticleRow& a = model_.article(row);
  if (cell(a, kTitleColumn).empty()) return;
  status_.appendRawStatus("\r\nNO." + cell(a, kIdColumn) + " [" + cell(a, kSiteColumn) + "] " +
                          cell(a, kTitleColumn) + utf8ToGbk("（") + cell(a, kLinkColumn) +
                          utf8ToGbk("）----") + cell(a, kTimeColumn) + utf8ToGbk("；状态：") +
                          cell(a, kStateColumn));
}

void ArticleRowActions::doubleClickedAt(int x) {
  const std::optional<int> row = selectedRow();
  if (!row) return;
  const std::string address = cell(model_.article(*row), kLinkColumn);
  // Example: a double-click at x 250 opens the address in the browser box, one at x 120 in the
  // external browser.
  if (x >= kBrowserBoxFromX) {
    showInBrowserBox(browser_, address, status_);
  } else {
    openExternal(address, status_);
  }
}

void ArticleRowActions::popUpMenu(const QPoint& listPosition) {
  const std::optional<int> row = selectedRow();
  menu_.prepare(row ? &model_.article(*row) : nullptr);
  // The requested position is in viewport coordinates; without the list it is used as it stands.
  menu_.popUp(list_ ? list_->viewport()->mapToGlobal(listPosition) : listPosition);
}

void ArticleRowActions::toggleFavourite() {
  const std::optional<int> row = selectedRow();
  if (!row) return;
  const ArticleRow& a = model_.article(*row);
  const std::string id = cell(a, kIdColumn);
  // A live row has no stored id, so there is nothing in the store to mark.
  if (id == kLiveRowId) {
    status_.setStatus(utf8ToGbk("失败！仅可收藏监控到的文章（当前为实时抓取的文章未入库，不能被收藏）！"));
    return;
  }
  // A round's row has no id yet, so the store is updated by the article's address instead.
  if (id.empty()) {
    status_.setStatus(utf8ToGbk("文章收藏成功！"));
    markFavouriteByUrl(database_, cell(a, kLinkColumn));
    return;
  }
  // Only a state cell of exactly "0" adds the favourite; any other text removes it.
  const bool makeFavourite = cell(a, kStateColumn) == "0";
  status_.setStatus(makeFavourite ? utf8ToGbk("文章收藏成功！")
                                  : utf8ToGbk("已移出收藏夹！ 刷新收藏夹可见效果"));
  setFavourite(database_, textToInt64(id), makeFavourite);
}

void ArticleRowActions::exportSelectedRows() {
  const std::vector<int> rows = selectedRowsInOrder();
  std::string text;
  for (int row : rows) {
    const ArticleRow& a = model_.article(row);
    text += cell(a, kLinkColumn) + "\t" + cell(a, kTitleColumn) + "\t" + cell(a, kSiteColumn) + "\t" +
            cell(a, kTimeColumn) + "\r\n";
  }
  // With no selected rows the clipboard gets empty text and the count reads 0.
  QGuiApplication::clipboard()->setText(toQString(text));
  status_.appendStatus(utf8ToGbk("\r\n复制成功！共 ") + decimalText(static_cast<std::int64_t>(rows.size())) +
                       utf8ToGbk(" 行信息。粘贴到任意处可查看复制的信息内容（按住Ctrl或Shift可选择多行）"));
}

void ArticleRowActions::showQrCode() {
  const std::optional<int> row = selectedRow();
  const std::string address = row ? cell(model_.article(*row), kLinkColumn) : std::string();
  if (address.empty()) {
    status_.appendStatus(utf8ToGbk("请先选择行才可生成二维码"));
    return;
  }
  const std::string encoded = urlEncode(address, {.keepUnreserved = true, .throughUtf8 = true});
  // Without a service-base callback the QR-code page is built on an empty base.
  showInBrowserBox(browser_, qrCodePage(serviceBase_ ? serviceBase_() : std::string(), encoded), status_);
}

void ArticleRowActions::copyFeedAddress() {
  const std::optional<int> row = selectedRow();
  const auto address =
      row ? articleFeedAddress(database_, readFeedSettings(programSettings()), model_.article(*row))
          : std::nullopt;
  // No selected row and a plan that cannot be found both end in this one message.
  if (!address) {
    status_.appendStatus(utf8ToGbk("找不到这篇文章的方案，没有订阅地址"));
    return;
  }
  QGuiApplication::clipboard()->setText(toQString(*address));
  status_.appendStatus(utf8ToGbk("已复制订阅地址：") + *address);
}

std::optional<int> ArticleRowActions::selectedRow() const {
  const std::vector<int> rows = selectedRowsInOrder();
  if (rows.empty()) return std::nullopt;
  // The current index may point at a row that is not selected; binary_search is valid because the
  // list is sorted.
  const int current = list_->currentIndex().row();
  if (std::binary_search(rows.begin(), rows.end(), current)) return current;
  // Example: rows 2, 5 and 7 selected with current row 5 gives 5; with current row 3 it gives 2.
  return rows.front();
}

// Rows with any selected cell: hidden columns must not make a selected row look unselected.
std::vector<int> ArticleRowActions::selectedRowsInOrder() const {
  std::vector<int> rows;
  if (!list_ || !list_->selectionModel()) return rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedIndexes()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  // Each selected row yields one index per selected cell, hence the dedup after sorting.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

}  // namespace zorvqi::ui
