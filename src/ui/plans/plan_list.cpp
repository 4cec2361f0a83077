/*
 * Fills the plan list from the rule table and runs its right-click menu. fillPlanList rebuilds
 * rows and columns on each call and takes the captions from columnCaptions. The menu commands read
 * the selected row through selectedRow. They either hand the plan id to the editor, or write the
 * store and refill the list. Every state toggle goes through writeState, so the list is rebuilt
 * from the store right after each write.
 */
#include "ui/plans/plan_list.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <algorithm>

#include "base/dialogs.h"
#include "plans/plan_export.h"
#include "plans/plan_states.h"
#include "store/database.h"
#include "store/plan_fields.h"
#include "store/plan_rows.h"
#include "text/number.h"
#include "ui/editor/plan_editor.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

constexpr int kIdColumnWidth = 22;
constexpr int kNameColumnWidth = 80;

QAction* namedAction(QMenu& menu, const QString& caption) {
  QAction* action = menu.addAction(caption);
  action->setObjectName(caption);
  return action;
}

QStringList columnCaptions(Database& database, int columnCount) {
  const TextTable names = database.queryTable("PRAGMA table_info(rule)");
  QStringList captions;
  for (int k = 0; k < columnCount; ++k) {
    const std::string name =
        k < names.rowCount() ? names.rows[static_cast<std::size_t>(k)].at(1) : std::string();
    // Column 0 carries the row's check box, so it gets no caption.
    if (k == 0) {
      captions << QString();
    } else if (k == kRuleName) {
      captions << QStringLiteral("方案名称");
    } else {
      captions << QString::number(k) + toQString(name);
    }
  }
  return captions;
}

}  // namespace

PlanList::PlanList(QTreeWidget& list, PlanListServices services)
    : list_(list), services_(std::move(services)) {
  list_.setRootIsDecorated(false);
  list_.setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_.setContextMenuPolicy(Qt::CustomContextMenu);
  list_.header()->setMinimumSectionSize(0);
  createMenu();
  connect(&list_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popUpMenu(list_.viewport()->mapToGlobal(at)); });
}

void PlanList::createMenu() {
  方案菜单 = new QMenu(&list_);
  方案菜单->setObjectName(QStringLiteral("方案菜单"));
  新建监控方案 = namedAction(*方案菜单, QStringLiteral("新建监控方案"));
  方案菜单->addSeparator();
  编辑 = namedAction(*方案菜单, QStringLiteral("编辑"));
  复制 = namedAction(*方案菜单, QStringLiteral("复制"));
  删除 = namedAction(*方案菜单, QStringLiteral("删除"));
  导出被选择的方案 = namedAction(*方案菜单, QStringLiteral("导出被选择的方案（可选多行）"));
  方案菜单->addSeparator();
  软件启动时默认勾选 = namedAction(*方案菜单, QStringLiteral("软件启动时默认勾选"));
  软件启动时默认勾选->setCheckable(true);
  禁用该方案 = namedAction(*方案菜单, QStringLiteral("禁用该方案"));
  禁用该方案->setCheckable(true);
  connect(新建监控方案, &QAction::triggered, this, &PlanList::newPlan);
  connect(编辑, &QAction::triggered, this, &PlanList::editPlan);
  connect(复制, &QAction::triggered, this, &PlanList::copyPlan);
  connect(删除, &QAction::triggered, this, &PlanList::deletePlan);
  connect(导出被选择的方案, &QAction::triggered, this, &PlanList::exportSelected);
  connect(软件启动时默认勾选, &QAction::triggered, this, &PlanList::toggleStartState);
  connect(禁用该方案, &QAction::triggered, this, &PlanList::toggleDisabled);
}

void PlanList::fillPlanList() {
  // Resetting the column count as well drops the old captions and widths, so a table whose column
  // count changed lays out afresh.
  list_.clear();
  list_.setColumnCount(0);
  const TextTable rules = readRuleRows(services_.database);
  const QStringList captions = columnCaptions(services_.database, rules.columnCount);
  list_.setColumnCount(static_cast<int>(captions.size()));
  list_.setHeaderLabels(captions);
  for (int k = 0; k < rules.columnCount; ++k) {
    // Width 0 hides every column except the id and the name, but keeps their text, which rowCells
    // reads for export.
    list_.setColumnWidth(k, k == 0 ? kIdColumnWidth : k == kRuleName ? kNameColumnWidth : 0);
  }
  QList<QTreeWidgetItem*> rows;
  for (const std::vector<std::string>& cells : rules.rows) {
    auto* row = new QTreeWidgetItem;
    for (std::size_t k = 0; k < cells.size(); ++k) row->setText(static_cast<int>(k), toQString(cells[k]));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    // The size check keeps a short row from indexing past its end; such a row starts unchecked.
    const bool checkedAtStart = cells.size() > kRuleIsdo && cells[kRuleIsdo] == "1";
    row->setCheckState(0, checkedAtStart ? Qt::Checked : Qt::Unchecked);
    rows.push_back(row);
  }
  list_.addTopLevelItems(rows);
}

// The current item counts only while it is selected, since it can stay current after the selection
// moves. Otherwise the first selected item is used.
QTreeWidgetItem* PlanList::selectedRow() const {
  QTreeWidgetItem* current = list_.currentItem();
  if (current && current->isSelected()) return current;
  const QList<QTreeWidgetItem*> selected = list_.selectedItems();
  return selected.isEmpty() ? nullptr : selected.front();
}

int PlanList::selectedId() const {
  const QTreeWidgetItem* row = selectedRow();
  // Without a selected row the id is 0.
  return row ? textToInt32(fromQString(row->text(kRuleId))) : 0;
}

int PlanList::selectedState() const {
  const QTreeWidgetItem* row = selectedRow();
  return row ? textToInt32(fromQString(row->text(kRuleIsdo))) : 0;
}

void PlanList::prepareMenu() {
  const QTreeWidgetItem* row = selectedRow();
  // 禁用该方案 stays enabled without a row; its handler then returns at once. Export also stays enabled
  // and works on whatever is selected.
  for (QAction* action : {编辑, 复制, 删除, 软件启动时默认勾选}) action->setEnabled(row != nullptr);
  if (!row) return;
  // Both check marks come from the same isdo text: "1" checks the start toggle, "3" the disable
  // toggle, and any other value leaves both clear.
  软件启动时默认勾选->setChecked(row->text(kRuleIsdo) == QStringLiteral("1"));
  禁用该方案->setChecked(row->text(kRuleIsdo) == QStringLiteral("3"));
}

void PlanList::popUpMenu(const QPoint& globalPosition) {
  prepareMenu();
  方案菜单->popup(globalPosition);
}

void PlanList::newPlan() {
  services_.editor.loadPlanIntoEditor(EditorLoad::New);
}

void PlanList::editPlan() {
  if (selectedRow()) services_.editor.loadPlanIntoEditor(EditorLoad::Edit, selectedId());
}

void PlanList::copyPlan() {
  if (selectedRow()) services_.editor.loadPlanIntoEditor(EditorLoad::Copy, selectedId());
}

void PlanList::deletePlan() {
  if (!selectedRow()) return;
  // The id is read before the modal dialog, while a selected row is known to exist.
  const int id = selectedId();
  const DialogAnswer answer = services_.dialogs.message(
      fromQString(QStringLiteral("不需要时推荐你右击禁用 或 改作它用！\r\n\r\n是否坚持要删除它？")),
      fromQString(QStringLiteral("确定要删除？")), DialogIcon::None, DialogButtons::OkCancel);
  if (answer != DialogAnswer::Ok) return;
  // A failed delete is reported, yet the list is still refilled, so it shows the store as it now
  // is.
  if (const Status deleted = zorvqi::deletePlan(services_.database, id); !deleted)
    services_.dialogs.inform(fromQString(QStringLiteral("删除失败：")) + deleted.cause());
  fillPlanList();
  // The refilled list is drawn before the option controls load; no user input runs meanwhile.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The option controls reload only after the refilled list is drawn; a null callback is skipped.
  if (services_.reloadOptionControls) services_.reloadOptionControls();
}

void PlanList::writeState(int state) {
  // The state is written for the row selected at call time. fillPlanList then clears the items, so
  // no row is selected afterwards.
  setPlanState(services_.database, selectedId(), state);
  fillPlanList();
}

void PlanList::toggleStartState() {
  if (!selectedRow()) return;
  // startToggleState gives no value for a state the start toggle refuses; the message then shows
  // and nothing is written.
  const std::optional<int> next = startToggleState(selectedState());
  if (!next) {
    services_.dialogs.inform(kEnableFirstMessage);
    return;
  }
  writeState(*next);
}

void PlanList::toggleDisabled() {
  if (!selectedRow()) return;
  writeState(disableToggleState(selectedState()));
}

std::vector<std::string> PlanList::rowCells(const QTreeWidgetItem& row) const {
  std::vector<std::string> cells;
  // Reads one cell per list column, hidden ones included, so an export carries every rule column.
  for (int k = 0; k < list_.columnCount(); ++k) cells.push_back(fromQString(row.text(k)));
  return cells;
}

void PlanList::exportSelected() {
  QList<QTreeWidgetItem*> selected = list_.selectedItems();
  // Sorting by top-level index puts the rows in list order, whatever order selectedItems returned
  // them in.
  std::sort(selected.begin(), selected.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return list_.indexOfTopLevelItem(a) < list_.indexOfTopLevelItem(b);
  });
  std::vector<std::vector<std::string>> rows;
  for (const QTreeWidgetItem* row : selected) rows.push_back(rowCells(*row));
  QGuiApplication::clipboard()->setText(toQString(exportPlansText(rows)));
  services_.dialogs.message(kExportedText, kExportedTitle, DialogIcon::None, DialogButtons::Ok);
}

}  // namespace zorvqi::ui
