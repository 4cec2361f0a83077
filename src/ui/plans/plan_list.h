// 项目列表框, the plan list of the window "方案 与 选项设置", and its menu 方案菜单.
//
// Contract:
// - `fillPlanList` empties the list (rows and columns) and fills it from every row of `rule`
//   (store/plan_rows.h): one column per column of the table, column 0 without caption 22 wide, column 3
//   "方案名称" 80 wide, every other one 0 wide captioned with its index and the column's name;
//   one row per plan in the order the store gives them, cell k the value of column k as text,
//   the row's check box set when `isdo` reads "1". Ticking a check box stores nothing.
// - A right-click pops up 方案菜单 (新建监控方案, 编辑, 复制, 删除, 导出被选择的方案（可选多行）,
//   软件启动时默认勾选, 禁用该方案). `prepareMenu`: without a selected row 编辑, 复制, 删除 and
//   软件启动时默认勾选 are disabled; with one they are enabled, 软件启动时默认勾选 is checked when
//   its `isdo` is "1" and 禁用该方案 when it is "3".
// - The commands act on the selected row (the current one when it is selected, else the first
//   selected): 新建监控方案 resets the editor; 编辑 and 复制 load the plan for editing or as a
//   new plan; 删除 asks (OK/Cancel, "确定要删除？") and on OK deletes the row (its articles stay),
//   refills the list, lets pending events other than user input run and reloads the option controls; the two
//   state toggles write `isdo` (plans/plan_states.h; a disabled plan refuses the start toggle with
//   "请先将该方案取消禁用！") and refill the list; the export puts the export text of the
//   selected rows, in list order, on the clipboard (the header alone without a selection)
//   and says so.
// The list, the store, the dialogs and the editor must outlive this object.
// Thread safety: UI thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

namespace zorvqi {
class Database;
class Dialogs;
}  // namespace zorvqi

namespace zorvqi::ui {

class PlanEditor;

struct PlanListServices {
  Database& database;
  Dialogs& dialogs;
  PlanEditor& editor;
  std::function<void()> reloadOptionControls;
};

class PlanList : public QObject {
 public:
  PlanList(QTreeWidget& list, PlanListServices services);

  void fillPlanList();
  void prepareMenu();
  void popUpMenu(const QPoint& globalPosition);

  void newPlan();
  void editPlan();
  void copyPlan();
  void deletePlan();
  void toggleStartState();
  void toggleDisabled();
  void exportSelected();

  QMenu* 方案菜单;
  QAction* 新建监控方案;
  QAction* 编辑;
  QAction* 复制;
  QAction* 删除;
  QAction* 导出被选择的方案;  // "导出被选择的方案（可选多行）"
  QAction* 软件启动时默认勾选;
  QAction* 禁用该方案;

 private:
  void createMenu();
  QTreeWidgetItem* selectedRow() const;
  int selectedId() const;
  int selectedState() const;
  std::vector<std::string> rowCells(const QTreeWidgetItem& row) const;
  void writeState(int state);

  QTreeWidget& list_;
  PlanListServices services_;
};

}  // namespace zorvqi::ui
