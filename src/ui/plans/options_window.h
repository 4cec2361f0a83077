// The window "方案 与 选项设置": in plan mode its plan half (项目列表框, the plan editor and the
// rule test), in options mode its options half (ui/options/options_half.h).
//
// Contract:
// - The constructor creates the plan area 方案操作外形框 (832 x 540) with 项目列表框, the
//   editor's controls (editor_controls.h) in their starting state, and the status bar
//   状态条1 (" 状态 ", "所有的配置变更，将在重启软件后生效！", "  ----"), and puts the editor,
//   the rule panels, the rule test, the plan proposal (按钮_自动生成) and the plan list together
//   on them.
// - `prepareOpening(mode)` runs the opening sequence: while the monitor runs, a plan-mode
//   opening warns first ("注意"); the rule hint goes into 正则框; plan mode (kPlanMode) is
//   captioned "方案操作", 848 x 600, the plan area at top 4; options mode (kOptionsMode)
//   "选项设置", 713 x 466, the plan area moved out of sight to top 460; the window's top is 5.
//   The store is opened again only when it is not open (reopening an open store would pull
//   it from under a running round); a failure says "数据库打开失败！" and the window still
//   opens. 项目列表框 is 107 wide and filled, and the option controls are loaded. The options
//   half, made by the services' `optionsHalf` when given, shows in options mode only.
// - `loadOptionControls` fills 栏目下拉框 with the categories (item value their 1-based
//   position), emptied first so a second load lists each once, and selects item 0; then the
//   options half loads its controls.
// - `proposeForPage(address, pick)` puts the address (GBK) in 编辑框_网址 of the plan in the
//   editor and proposes a plan for that page as 按钮_自动生成 does, the list holding `pick`
//   (a title or link address, GBK; empty: the best list) chosen (plan_proposer.h).
// - Closing the window abandons a rule test or a proposal that waits for its page.
// The services must outlive the window. Thread safety: UI thread only.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QStatusBar>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/status_lines.h"
#include "ui/editor/editor_controls.h"
#include "ui/editor/editor_memory.h"
#include "ui/editor/plan_editor.h"
#include "ui/editor/plan_proposer.h"
#include "ui/editor/rule_panels.h"
#include "ui/editor/rule_test_runner.h"
#include "ui/options/options_half.h"
#include "ui/plans/plan_list.h"

namespace zorvqi {
class Database;
class Dialogs;
}  // namespace zorvqi

namespace zorvqi::ui {

inline constexpr int kPlanMode = 0;
inline constexpr int kOptionsMode = 3;

struct OptionsWindowServices {
  Database& database;
  Dialogs& dialogs;
  StatusLines& status;  // where a refused link of a tip is said
  std::function<std::vector<std::string>()> categories;
  std::function<bool()> monitorRunning;
  std::function<std::unique_ptr<OptionsHalf>(QWidget& window)> optionsHalf;  // none: plan half only
  TrustedHosts trustedHosts;  // for the rule test's fetch; none: no host trusted
};

class OptionsWindow : public QDialog {
 public:
  OptionsWindow(OptionsWindowServices services, EditorMemory& memory, QWidget* parent = nullptr);
  ~OptionsWindow() override;

  void prepareOpening(int mode);
  void loadOptionControls();
  void proposeForPage(const std::string& address, const std::string& pick);

  PlanEditorControls& controls() { return *controls_; }
  PlanEditor& editor() { return *editor_; }
  RulePanels& panels() { return *panels_; }
  RuleTestRunner& ruleTest() { return *ruleTest_; }
  PlanProposer& proposer() { return *proposer_; }
  PlanList& planList() { return *planList_; }
  OptionsHalf* optionsHalf() { return options_.get(); }

  QFrame* 方案操作外形框;
  QTreeWidget* 项目列表框;
  QStatusBar* 状态条1;

  void done(int result) override;

 private:
  void createStatusBar();
  void placeForMode();
  void openStoreIfClosed();

  OptionsWindowServices services_;
  int mode_ = kPlanMode;
  std::unique_ptr<PlanEditorControls> controls_;
  std::unique_ptr<PlanEditor> editor_;
  std::unique_ptr<RulePanels> panels_;
  std::unique_ptr<RuleTestRunner> ruleTest_;
  std::unique_ptr<PlanProposer> proposer_;
  std::unique_ptr<PlanList> planList_;
  std::unique_ptr<OptionsHalf> options_;
};

}  // namespace zorvqi::ui
