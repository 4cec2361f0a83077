#include "ui/popup/popup_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "ui/main/article_list_images.h"
#include "ui/platform/x11/x11_taskbar.h"
#include "ui/qtsupport/named_widget.h"
#include "ui/qtsupport/open_external.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

constexpr int kTitleColumn = 0;
constexpr int kLinkColumn = 1;
constexpr int kBallSize = 26;
constexpr int kBallTop = 18;
constexpr int kScreenRightGap = 66;
constexpr int kScreenTop = 60;

// The popup never takes the focus: a reminder, a click on it or a change of its frame leaves
// the keyboard where it was and activates no window of the program (whose activation would
// reset the tray).
constexpr Qt::WindowFlags kTransparentFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
constexpr Qt::WindowFlags kFramedFlags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// What a row shows of a text: one line, and no more characters than the widest popup can show.
// The whole of a huge title would be measured at every layout of the list.
constexpr qsizetype kShownCharacters = 512;

QString shownText(const std::string& gbk) {
  QString text = toQString(gbk).left(kShownCharacters);
  for (QChar& ch : text) {
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t')) ch = QLatin1Char(' ');
  }
  return text;
}

QPixmap ballImage() {
  QPixmap pixmap(kBallSize, kBallSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient shade(QPointF(9, 9), kBallSize * 0.6);
  shade.setColorAt(0, QColor(170, 215, 255));
  shade.setColorAt(1, QColor(20, 95, 190));
  painter.setPen(QPen(QColor(15, 60, 130), 1));
  painter.setBrush(shade);
  painter.drawEllipse(QRectF(1.5, 1.5, kBallSize - 3, kBallSize - 3));
  return pixmap;
}

}  // namespace

PopupWindow::PopupWindow(PopupActions actions, StatusLines& status)
    : QWidget(nullptr, kTransparentFlags),
      actions_(std::move(actions)),
      status_(status),
      colours_(initialPopupColours()) {
  setObjectName(QStringLiteral("弹窗"));
  setWindowTitle(QStringLiteral("　新文章列表（拖动边框可调整窗口大小）"));
  setAutoFillBackground(true);
  // A reminder appearing must not take the keyboard from what the user is typing in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // The ball's tip shows although the popup is never the active window.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kTransparentModeBackground);
  setPalette(palette);
  createControls();
  createMenu();
  connectList();
  resize(kDesignWidth, kDesignHeight);
  setFramed(false);
  placeOnScreen();
}

PopupWindow::~PopupWindow() {
  // The list's children go before this object's connections do: no shape is made of them.
  disconnect(弹窗列表框->model(), nullptr, this, nullptr);
  disconnect(弹窗列表框->verticalScrollBar(), nullptr, this, nullptr);
}

void PopupWindow::createControls() {
  弹窗列表框 = named(new QTreeWidget(this), QStringLiteral("弹窗列表框"));
  弹窗列表框->setColumnCount(2);
  弹窗列表框->setHeaderLabels({QStringLiteral("标题"), QStringLiteral("链接")});
  弹窗列表框->setHeaderHidden(true);
  弹窗列表框->setRootIsDecorated(false);
  弹窗列表框->setFrameShape(QFrame::NoFrame);
  弹窗列表框->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  弹窗列表框->setSelectionMode(QAbstractItemView::SingleSelection);
  // One line per row: the rows are not measured one by one, and text past a column is elided.
  弹窗列表框->setUniformRowHeights(true);
  弹窗列表框->setWordWrap(false);
  弹窗列表框->setTextElideMode(Qt::ElideRight);
  弹窗列表框->setGeometry(-3, 0, 330, 120);

  控制球 = named(new QLabel(this), QStringLiteral("控制球"));
  控制球->setPixmap(ballImage());
  控制球->setGeometry(290, kBallTop, kBallSize, kBallSize);
  控制球->setToolTip(QStringLiteral("右击查看更多功能"));
  控制球->installEventFilter(this);
}

void PopupWindow::createMenu() {
  弹窗选项 = named(new QMenu(this), QStringLiteral("弹窗选项"));
  通知配色 = named(弹窗选项->addMenu(QStringLiteral("通知配色")), QStringLiteral("通知配色"));
  const auto& schemes = popupColourSchemes();
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    if (i + 1 == schemes.size()) {
      互调 = named(通知配色->addAction(QStringLiteral("--互调--")), QStringLiteral("--互调--"));
      connect(互调, &QAction::triggered, this, &PopupWindow::swapColours);
    }
    const PopupColourScheme& scheme = schemes[i];
    QAction* item = named(通知配色->addAction(scheme.name), scheme.name);
    connect(item, &QAction::triggered, this, [this, &scheme] { applyColourScheme(scheme); });
  }
  显示边框 = named(弹窗选项->addAction(QStringLiteral("显示边框（调整大小）")),
                   QStringLiteral("显示边框（调整大小）"));
  显示边框->setCheckable(true);
  connect(显示边框, &QAction::triggered, this, [this] { setFramed(!framed_); });
  隐藏控制球 = named(弹窗选项->addAction(QStringLiteral("隐藏控制球")), QStringLiteral("隐藏控制球"));
  connect(隐藏控制球, &QAction::triggered, this, &PopupWindow::hideControlBall);
  退出软件 = named(弹窗选项->addAction(QStringLiteral("退出软件")), QStringLiteral("退出软件"));
  connect(退出软件, &QAction::triggered, this, [this] {
    if (actions_.exitProgram) actions_.exitProgram();
  });
}

void PopupWindow::connectList() {
  QAbstractItemModel* model = 弹窗列表框->model();
  connect(model, &QAbstractItemModel::rowsInserted, this, &PopupWindow::updateShape);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &PopupWindow::updateShape);
  connect(model, &QAbstractItemModel::modelReset, this, &PopupWindow::updateShape);
  connect(弹窗列表框->verticalScrollBar(), &QScrollBar::valueChanged, this, &PopupWindow::updateShape);
  connect(弹窗列表框, &QTreeWidget::itemDoubleClicked, this, &PopupWindow::openSelectedAddress);
}

void PopupWindow::placeOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Measured from the primary screen's own corner, which need not be the desktop's origin.
  const QRect area = screen->geometry();
  move(area.x() + area.width() - frameGeometry().width() - kScreenRightGap, area.y() + kScreenTop);
}

void PopupWindow::addRow(const std::string& title, const std::string& address, bool key) {
  auto* row = new QTreeWidgetItem({shownText(title), shownText(address)});
  row->setData(kLinkColumn, Qt::UserRole, toQString(address));
  if (key) row->setIcon(kTitleColumn, markImage());
  paintRow(*row);
  弹窗列表框->insertTopLevelItem(0, row);
}

void PopupWindow::clearRows() {
  弹窗列表框->clear();
}

void PopupWindow::setFramed(bool framed) {
  const bool wasVisible = isVisible() || hiddenWhileEmpty_;
  framed_ = framed;
  hiddenWhileEmpty_ = false;
  setWindowFlags(framed ? kFramedFlags : kTransparentFlags);
  colours_.background = framed ? kFramedModeBackground : kTransparentModeBackground;
  显示边框->setChecked(framed);
  applyColours();
  // A change of window flags hides the window.
  if (wasVisible) show();
  updateShape();
}

void PopupWindow::applyColourScheme(const PopupColourScheme& scheme) {
  colours_.text = scheme.text;
  colours_.textBackground = scheme.textBackground;
  applyColours();
  updateShape();
}

void PopupWindow::swapColours() {
  std::swap(colours_.text, colours_.textBackground);
  applyColours();
  updateShape();
}

void PopupWindow::hideControlBall() {
  控制球->hide();
  updateShape();
}

void PopupWindow::closeForExit() {
  exiting_ = true;
  hide();
}

void PopupWindow::applyColours() {
  QPalette palette = 弹窗列表框->palette();
  palette.setColor(QPalette::Base, colours_.background);
  palette.setColor(QPalette::Text, colours_.text);
  弹窗列表框->setPalette(palette);
  for (int i = 0; i < 弹窗列表框->topLevelItemCount(); ++i) paintRow(*弹窗列表框->topLevelItem(i));
}

void PopupWindow::paintRow(QTreeWidgetItem& row) const {
  for (int column : {kTitleColumn, kLinkColumn}) {
    row.setForeground(column, colours_.text);
    row.setBackground(column, colours_.textBackground);
  }
}

QRegion PopupWindow::visibleShape() const {
  QRegion shape;
  const QWidget* viewport = 弹窗列表框->viewport();
  const QPoint offset = viewport->mapTo(this, QPoint(0, 0));
  const QRect shown = QRect(offset, viewport->size()) & rect();
  const QFontMetrics metrics(弹窗列表框->font());
  const int margin = 弹窗列表框->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, 弹窗列表框) + 1;
  const int iconWidth = 弹窗列表框->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, 弹窗列表框);
  // Only the rows in view are measured: from the top one down to the first past the window.
  for (const QTreeWidgetItem* row = 弹窗列表框->itemAt(0, 0); row; row = 弹窗列表框->itemBelow(row)) {
    if (弹窗列表框->visualItemRect(row).translated(offset).top() >= shown.bottom()) break;
    for (int column : {kTitleColumn, kLinkColumn}) {
      const QString text = row->text(column);
      if (text.isEmpty() && row->icon(column).isNull()) continue;
      int width = metrics.horizontalAdvance(text) + 2 * margin;
      if (!row->icon(column).isNull()) width += iconWidth + margin;
      QRect cell = 弹窗列表框->visualItemRect(row);
      cell.setLeft(弹窗列表框->header()->sectionViewportPosition(column));
      cell.setWidth(std::min(width, 弹窗列表框->header()->sectionSize(column)));
      shape += cell.translated(offset) & shown;
    }
  }
  // The ball is round: its corners show the desktop, not the list's background.
  if (!控制球->isHidden()) shape += QRegion(控制球->geometry(), QRegion::Ellipse);
  return shape;
}

void PopupWindow::updateShape() {
  if (framed_) {
    clearMask();
    return;
  }
  const QRegion shape = visibleShape();
  if (shape.isEmpty()) {
    if (isVisible()) {
      hiddenWhileEmpty_ = true;
      hide();
    }
    return;
  }
  setMask(shape);
  if (hiddenWhileEmpty_) {
    hiddenWhileEmpty_ = false;
    show();
  }
}

bool PopupWindow::listIsUnder(QPoint screenPosition) const {
  for (const QWidget* widget = QApplication::widgetAt(screenPosition); widget;
       widget = widget->parentWidget()) {
    if (widget == 弹窗列表框) return true;
  }
  return false;
}

void PopupWindow::openSelectedAddress() {
  const QTreeWidgetItem* row = 弹窗列表框->currentItem();
  if (!row) return;
  const std::string address = fromQString(row->data(kLinkColumn, Qt::UserRole).toString());
  if (!address.empty()) openExternal(address, status_);
}

void PopupWindow::showEvent(QShowEvent* event) {
  // Each show maps a window made afresh (a change of mode makes a new one): before it is mapped.
  keepOffTaskbar(*this);
  QWidget::showEvent(event);
}

void PopupWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize outer = frameGeometry().size();
  弹窗列表框->setGeometry(-3, 0, outer.width() + 48, outer.height() + 7);
  弹窗列表框->setColumnWidth(kTitleColumn, outer.width() - 20);
  控制球->move(outer.width() - 60, kBallTop);
  updateShape();
}

void PopupWindow::closeEvent(QCloseEvent* event) {
  if (exiting_) {
    event->accept();
    return;
  }
  clearRows();
  if (actions_.resetTray) actions_.resetTray();
  event->ignore();
}

bool PopupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != 控制球 || event->type() != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  const auto* release = static_cast<QMouseEvent*>(event);
  if (release->button() == Qt::LeftButton && actions_.toggleMainWindow) actions_.toggleMainWindow();
  if (release->button() == Qt::RightButton) 弹窗选项->popup(release->globalPosition().toPoint());
  return true;
}

}  // namespace zorvqi::ui
