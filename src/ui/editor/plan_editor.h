// The plan editor's behaviour on its controls: loading a plan, saving it, the detection mode,
// the tips, the POST switch, the placeholder menu of 规则编辑框 and the copy of 测试编辑框.
//
// Contract:
// - `loadPlanIntoEditor(New)` gives every field its starting value (the default User-Agent
//   line in ua框, "1" in uindex框, "0" in 项目编号框, no category chosen so 栏目下拉框 reads
//   "请选择分类", the hint in 正则框, POST数据框 emptied and disabled), captions
//   按钮_保存配置 "新建规则" and disables 分组框1 until a test finds matches; the mode radios
//   stay as they are. `Edit` and `Copy` read the plan's row as stored now (plans/
//   stored_plan.h; nothing happens when it is gone) and show its values, the rule in
//   placeholder form, 项目编号框 the id (edit) or "0" (copy), caption "更新规则". The boxes of
//   高级选项 show the plan's stored `cookiejar` and `render` options (both off for a new plan).
// - `savePlan` (按钮_保存配置) saves the fields (plans/plan_save.h): code "1"/"0" from gbk,
//   postinfo "1" + POST数据框 only while post选择框 is checked, tcode 转码标签 only while
//   解码选择框 is checked, class the chosen category's number (1 when none), an empty
//   uindex框 set to "0" first, type the detection mode; then the options `cookiejar` and
//   `render` of the saved plan ("1" checked, "0" not; store/plan_options.h). An option that
//   cannot be written leaves the plan saved and the fields as they are, 项目编号框 holding the
//   plan's id (a second click updates it, never inserts it twice), and says why in a message
//   ("失败！": "方案已保存，高级选项未能保存：" + cause). Saved: 测试编辑框 reads
//   "\r\n　添加成功！　", the editor is reset for a new plan, `planSaved` runs (the plan list's
//   refill) and the detection mode goes back to 0. Refused: the message "失败！" with the
//   statement, and the fields keep their values.
// - `setDetectionMode(m)`: the memory's mode becomes m; 模式_比较id is checked for 8 and
//   模式_普通列表 for anything else; uindex框 is enabled only for 8. A new editor shows the
//   memory's mode this way, so the radios always show the mode a save writes. A radio click shows its
//   tip and sets 5 or 8. Leaving an empty uindex框 puts "0" into it.
// - Every change of 编辑框_网址 or of 正则框 (its text or its chosen item) disables
//   按钮_保存配置; selecting text to copy it does not.
// - `showTip(tip)`: 测试提示 shows "<p>" + tip + "</p>" on a random dark colour (`tipColour`)
//   under its white text, the box grown upwards from its bottom edge to show the whole tip.
//   A field shows its tip when it gets the focus (editor_tips.h); the tip's link goes to the
//   default browser through the safe-address rule, refusals said in `status`.
// - post选择框 clicked: checked enables POST数据框 with a notice; unchecked leaves the box
//   as it is with a reminder to empty it.
// - Right button released over 规则编辑框: 右键规则编辑框; each item inserts its placeholder
//   at the caret (replacing a selection) without touching the clipboard.
// - Double-click on 测试编辑框: its whole text goes to the clipboard and the tip says so.
// The controls and the services must outlive this object. Thread safety: UI thread only.
#pragma once

#include <QColor>
#include <QObject>
#include <functional>

#include "base/status.h"
#include "base/status_lines.h"
#include "ui/editor/editor_controls.h"
#include "ui/editor/editor_memory.h"

namespace zorvqi {
class Database;
class Dialogs;
}  // namespace zorvqi

namespace zorvqi::ui {

enum class EditorLoad { New, Edit, Copy };

extern const char* const kDefaultUserAgentLine;

struct PlanEditorServices {
  Database& database;
  Dialogs& dialogs;
  EditorMemory& memory;
  StatusLines& status;
  std::function<void()> planSaved;
};

class PlanEditor : public QObject {
 public:
  PlanEditor(PlanEditorControls& controls, PlanEditorServices services);

  void loadPlanIntoEditor(EditorLoad mode, int planId = 0);
  void savePlan();
  void setDetectionMode(int mode);
  void showTip(const QString& tip);
  QColor tipColour() const { return tipColour_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fitTipBox();
  void connectControls();
  void connectFieldTips();
  void postSwitchClicked(bool checked);
  void insertPlaceholder(const QAction* item);
  void resetForNewPlan();
  void showStoredPlan(int planId, bool asCopy);
  Status saveOptions(std::int64_t planId);
  void disableSave();

  PlanEditorControls& c_;
  PlanEditorServices services_;
  QColor tipColour_;
};

}  // namespace zorvqi::ui
