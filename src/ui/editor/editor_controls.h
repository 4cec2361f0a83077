// The plan editor's controls on the plan area of the window "方案 与 选项设置", each under its
// own Chinese name: the tab pages of the plan fields, the groups 匹配文章 and 数据项, the
// decoding panel with the advanced rule page, the save/test frame, the group 高级选项 of the
// plan's own options and the test area.
//
// Contract: the constructor creates every control on `planArea` (832 x 540) at its place,
// with its object name, caption and starting text; the decoding panel starts hidden,
// 按钮_保存配置 and POST数据框 start disabled, and 测试提示 shows the opening hint under its
// style sheet. Behaviour is added by PlanEditor, RulePanels and RuleTestRunner. The labels of
// the fields carry no behaviour and no names. Thread safety: UI thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace zorvqi::ui {

class PlanEditorControls {
 public:
  explicit PlanEditorControls(QWidget& planArea);
  PlanEditorControls(const PlanEditorControls&) = delete;
  PlanEditorControls& operator=(const PlanEditorControls&) = delete;

  QGroupBox* 分组框采集项;
  QTabWidget* 选择夹1;
  QLineEdit* 编辑框_网址;
  QCheckBox* gbk;
  QLineEdit* 编辑框_站名;
  QComboBox* 栏目下拉框;
  QLineEdit* cookie框;
  QCheckBox* post选择框;
  QLineEdit* POST数据框;
  QPlainTextEdit* ua框;

  QGroupBox* 分组框4;
  QLineEdit* 采集前;
  QLineEdit* 采集后;
  QCheckBox* 解码选择框;
  QLabel* 转码标签;
  QComboBox* 正则框;
  QLabel* 标签16;

  QGroupBox* 分组框1;
  QRadioButton* 模式_普通列表;
  QRadioButton* 模式_比较id;
  QLineEdit* tindex框;
  QLineEdit* uindex框;
  QLineEdit* 补全框;
  QLineEdit* 备用框;

  QFrame* 解码外形框;
  QTabWidget* 解码选择夹;
  QLineEdit* 编辑框3;
  QLabel* 标签14;
  QRadioButton* bm1;
  QRadioButton* bm2;
  QRadioButton* bm3;
  QRadioButton* bm4;
  QPlainTextEdit* 规则编辑框;
  QLabel* 透明标签_高级规则提示;
  QPushButton* 按钮4;
  QPushButton* 按钮2;
  QPushButton* 按钮3;

  QFrame* 外形框1;
  QLineEdit* 项目编号框;
  QPushButton* 按钮_保存配置;
  QPushButton* 按钮_测试配置;
  QPushButton* 按钮_自动生成;
  QComboBox* 候选方案框;

  QGroupBox* 高级选项;
  QCheckBox* cookiejar选择框;  // the plan's `cookiejar` option
  QCheckBox* render选择框;     // the plan's `render` option

  QTreeWidget* 测试列表框;
  QPlainTextEdit* 测试编辑框;
  QCheckBox* 调试框源码;
  QLabel* 测试提示;

  QMenu* 右键规则编辑框;
  QAction* var匹配文本;           // "[var]匹配文本"
  QAction* int匹配整数;           // "[int]匹配整数"
  QAction* var0无用动态文本变量;  // "[var0]无用动态文本变量"
  QAction* int0无用动态整数变量;  // "[int0]无用动态整数变量"

 private:
  void createPlanFields();
  void createMatchGroup();
  void createDataGroup();
  void createDecodePanel();
  void createSaveFrame();
  void createAdvancedOptions();
  void createTestArea(QWidget& planArea);
  void createRuleMenu();
};

// The hint 测试提示 opens with.
QString openingTipHtml();

}  // namespace zorvqi::ui
