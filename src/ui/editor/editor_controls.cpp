/*
 * Builds every widget of the plan editor at a fixed pixel position and gives each its object name
 * through named(). The constructor first creates the outer group 分组框采集项, and all creation steps
 * but the test area parent their widgets to it. The steps then run in a fixed order. The decoding
 * frame comes after 选择夹1 and 分组框4, which it overlaps, so as a later sibling it paints above them
 * when shown. No signals are connected here: the pointers stay public for other classes to wire,
 * and Qt parents own all the widgets.
 */
#include "ui/editor/editor_controls.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHeaderView>

#include "extract/rule_checks.h"
#include "extract/rule_syntax.h"
#include "text/decode_choice.h"
#include "ui/qtsupport/named_widget.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// Creates an unnamed caption label 22 pixels high, 70 wide by default. The parent owns it, so no
// pointer is kept.
void label(QWidget* parent, const QString& caption, int x, int y, int width = 70) {
  auto* text = new QLabel(caption, parent);
  text->setGeometry(x, y, width, 22);
}

// Rules, markers, headers and cookies run far past QLineEdit's 32,767 characters.
constexpr int kLongFieldLength = 16 * 1024 * 1024;

// Every one-line field here goes through this helper. It raises the length cap to
// kLongFieldLength, which is 16 × 1024 × 1024 = 16,777,216 characters. The rule combo's own line
// edit gets the same cap separately.
QLineEdit* lineEdit(QWidget* parent, const QString& name, QRect at) {
  auto* edit = named(new QLineEdit(parent), name, at);
  edit->setMaxLength(kLongFieldLength);
  return edit;
}

// Wrapping is off, so each header line stays on one visual row. Unlike lineEdit, the geometry is
// set after naming.
QPlainTextEdit* multiLine(QWidget* parent, const QString& name, QRect at) {
  auto* edit = named(new QPlainTextEdit(parent), name);
  edit->setGeometry(at);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  return edit;
}

// The text is held with CR LF breaks like the program's other texts. createDecodePanel turns them
// into LF before the label shows it.
const QString kAdvancedRuleInstructions = QStringLiteral(
    "取出1个文章的全部代码，粘贴至下框（代码若是来自浏览器需点一次“过滤符号”）\r\n"
    "要采集的文本用[var]替换，数值用[int]替换。用不着的动态变量分别用[var0]、[int0]替换。\r\n"
    "例：<li><a href=\"/news/12.html\" title=\"新闻标题\">新闻标题</a><span>3</span></li>\r\n"
    "规则：<li><a href=\"[var]\" title=\"[var0]\">[var]</a><span>[int]</span></li>\r\n"
    "想一下什么时候需要用到[var0]");

}  // namespace

// The tip is wrapped in a paragraph, the same shape PlanEditor::showTip gives every later tip.
QString openingTipHtml() {
  return QStringLiteral("<p>提示：规则测试 正确后，才能更改右侧的数据项</p>");
}

// The outer group spans 720 × 300 pixels. createTestArea places its widgets directly on planArea,
// starting below that group at y 304.
PlanEditorControls::PlanEditorControls(QWidget& planArea) {
  分组框采集项 = named(new QGroupBox(&planArea), QStringLiteral("分组框采集项"));
  分组框采集项->setGeometry(112, 0, 720, 300);
  createPlanFields();
  createMatchGroup();
  createDataGroup();
  createSaveFrame();
  createAdvancedOptions();
  createDecodePanel();
  createTestArea(planArea);
  createRuleMenu();
}

// Both tab pages are built without a parent, and addTab reparents them to 选择夹1. Rows step down by
// 24 pixels, with fields at x 76.
void PlanEditorControls::createPlanFields() {
  选择夹1 = named(new QTabWidget(分组框采集项), QStringLiteral("选择夹1"));
  选择夹1->setGeometry(5, 14, 360, 152);
  auto* basic = new QWidget;
  label(basic, QStringLiteral("监控网址"), 6, 6);
  编辑框_网址 = lineEdit(basic, QStringLiteral("编辑框_网址"), QRect(76, 6, 274, 22));
  label(basic, QStringLiteral("网页编码"), 6, 30);
  gbk = named(new QCheckBox(QStringLiteral("gbk编码  （选错会乱码）"), basic), QStringLiteral("gbk"));
  gbk->setGeometry(76, 30, 274, 22);
  label(basic, QStringLiteral("方案命名"), 6, 54);
  编辑框_站名 = lineEdit(basic, QStringLiteral("编辑框_站名"), QRect(76, 54, 274, 22));
  label(basic, QStringLiteral("方案分类"), 6, 78);
  栏目下拉框 = named(new QComboBox(basic), QStringLiteral("栏目下拉框"));
  栏目下拉框->setGeometry(76, 78, 274, 22);
  // The placeholder shows while no item is current. resetForNewPlan sets index -1 to bring it
  // back.
  栏目下拉框->setPlaceholderText(QStringLiteral("请选择分类"));
  label(basic, QStringLiteral("COOKIE"), 6, 102);
  cookie框 = lineEdit(basic, QStringLiteral("cookie框"), QRect(76, 102, 274, 22));
  选择夹1->addTab(basic, QStringLiteral("基本信息"));

  auto* extra = new QWidget;
  post选择框 = named(new QCheckBox(QStringLiteral("启用POST"), extra), QStringLiteral("post选择框"));
  post选择框->setGeometry(6, 4, 200, 22);
  label(extra, QStringLiteral("POST数据"), 6, 28);
  POST数据框 = lineEdit(extra, QStringLiteral("POST数据框"), QRect(76, 28, 274, 22));
  // PlanEditor::postSwitchClicked enables this box when post选择框 is ticked.
  POST数据框->setEnabled(false);
  label(extra, QStringLiteral("协议头"), 6, 52);
  ua框 = multiLine(extra, QStringLiteral("ua框"), QRect(76, 52, 274, 68));
  选择夹1->addTab(extra, QStringLiteral("附加选项（可无视，很少用）"));
}

void PlanEditorControls::createMatchGroup() {
  分组框4 = named(new QGroupBox(QStringLiteral("匹配文章"), 分组框采集项), QStringLiteral("分组框4"));
  分组框4->setGeometry(5, 170, 360, 126);
  label(分组框4, QStringLiteral("有效标记"), 6, 20);
  采集前 = lineEdit(分组框4, QStringLiteral("采集前"), QRect(80, 20, 270, 22));
  label(分组框4, QStringLiteral("匹配区域尾"), 6, 46);
  采集后 = lineEdit(分组框4, QStringLiteral("采集后"), QRect(80, 46, 270, 22));
  // A caption's "&" would mark the next letter as a shortcut ("&#x").
  解码选择框 =
      named(new QCheckBox(toQString(kDecodeCheckBoxCaption).replace(u'&', QStringLiteral("&&")), 分组框4),
            QStringLiteral("解码选择框"));
  解码选择框->setGeometry(6, 72, 300, 22);
  转码标签 = named(new QLabel(分组框4), QStringLiteral("转码标签"));
  转码标签->setGeometry(310, 72, 40, 22);
  label(分组框4, QStringLiteral("匹配规则"), 6, 98);
  正则框 = named(new QComboBox(分组框4), QStringLiteral("正则框"));
  正则框->setEditable(true);
  // The editable combo's inner line edit is not built by lineEdit(), so it needs the long cap set
  // here.
  正则框->lineEdit()->setMaxLength(kLongFieldLength);
  // NoInsert keeps typed rules out of the item list. Editing still changes the edit text, which
  // PlanEditor watches to disable saving.
  正则框->setInsertPolicy(QComboBox::NoInsert);
  正则框->setGeometry(80, 98, 236, 22);
  // The combo starts with kRuleHintText as its edit text, the same text resetForNewPlan restores.
  正则框->setEditText(toQString(kRuleHintText));
  标签16 = named(new QLabel(QStringLiteral("高级"), 分组框4), QStringLiteral("标签16"));
  标签16->setGeometry(322, 98, 30, 22);
  // Only the pointing cursor is set here. This file connects no click behaviour to 标签16.
  标签16->setCursor(Qt::PointingHandCursor);
}

void PlanEditorControls::createDataGroup() {
  分组框1 = named(new QGroupBox(QStringLiteral("数据项"), 分组框采集项), QStringLiteral("分组框1"));
  分组框1->setGeometry(370, 14, 345, 130);
  label(分组框1, QStringLiteral("列表模式"), 6, 20);
  模式_普通列表 =
      named(new QRadioButton(QStringLiteral("普通列表"), 分组框1), QStringLiteral("模式_普通列表"));
  模式_普通列表->setGeometry(76, 20, 80, 22);
  // This is only the starting state. PlanEditor's constructor then sets both radios from
  // EditorMemory::detectionMode.
  模式_普通列表->setChecked(true);
  模式_比较id = named(new QRadioButton(QStringLiteral("新文章id大（比较文章id模式）"), 分组框1),
                      QStringLiteral("模式_比较id"));
  模式_比较id->setGeometry(156, 20, 186, 22);
  label(分组框1, QStringLiteral("标题索引"), 6, 46);
  tindex框 = lineEdit(分组框1, QStringLiteral("tindex框"), QRect(76, 46, 60, 22));
  label(分组框1, QStringLiteral("文章id索引"), 150, 46);
  uindex框 = lineEdit(分组框1, QStringLiteral("uindex框"), QRect(226, 46, 60, 22));
  uindex框->setText(QStringLiteral("1"));
  // The box starts at "1" and disabled. PlanEditor::setDetectionMode enables it only in compare-id
  // mode.
  uindex框->setEnabled(false);
  label(分组框1, QStringLiteral("合成网址"), 6, 72);
  补全框 = lineEdit(分组框1, QStringLiteral("补全框"), QRect(76, 72, 260, 22));
  label(分组框1, QStringLiteral("附加信息"), 6, 98);
  备用框 = lineEdit(分组框1, QStringLiteral("备用框"), QRect(76, 98, 260, 22));
}

void PlanEditorControls::createSaveFrame() {
  外形框1 = named(new QFrame(分组框采集项), QStringLiteral("外形框1"));
  外形框1->setGeometry(370, 150, 345, 44);
  label(外形框1, QStringLiteral("保存到"), 6, 10, 44);
  项目编号框 = lineEdit(外形框1, QStringLiteral("项目编号框"), QRect(52, 10, 60, 22));
  项目编号框->setReadOnly(true);
  // "0" marks a new plan. savePlan parses this box as the id to update, and showStoredPlan writes
  // the plan's id, or 0 for a copy.
  项目编号框->setText(QStringLiteral("0"));
  按钮_保存配置 =
      named(new QPushButton(QStringLiteral("新建规则"), 外形框1), QStringLiteral("按钮_保存配置"));
  按钮_保存配置->setGeometry(120, 6, 100, 30);
  // PlanEditor disables this button again on every edit of the address or the rule. Nothing in
  // this file enables it.
  按钮_保存配置->setEnabled(false);
  按钮_测试配置 =
      named(new QPushButton(QStringLiteral("规则测试"), 外形框1), QStringLiteral("按钮_测试配置"));
  按钮_测试配置->setGeometry(230, 6, 100, 30);
  // These two are parented to 分组框采集项, not 外形框1, and are placed through named's rectangle argument.
  按钮_自动生成 = named(new QPushButton(QStringLiteral("自动生成"), 分组框采集项),
                        QStringLiteral("按钮_自动生成"), QRect(600, 200, 100, 30));
  按钮_自动生成->setToolTip(QStringLiteral("从监控网址的页面找出文章列表，自动填写标记、规则和数据项"));
  候选方案框 = named(new QComboBox(分组框采集项), QStringLiteral("候选方案框"), QRect(376, 203, 216, 24));
  候选方案框->setToolTip(QStringLiteral("自动生成找到的其他文章列表：文章数和第一篇的标题"));
}

// Under the proposal's controls, in the room left beside 匹配文章; made before the decoding
// panel, which covers it while it shows. The two boxes side by side, below the caption at
// any font.
void PlanEditorControls::createAdvancedOptions() {
  高级选项 = named(new QGroupBox(QStringLiteral("高级选项"), 分组框采集项), QStringLiteral("高级选项"),
                   QRect(370, 234, 345, 62));
  cookiejar选择框 =
      named(new QCheckBox(QStringLiteral("使用浏览器登录的Cookie")), QStringLiteral("cookiejar选择框"));
  cookiejar选择框->setToolTip(
      QStringLiteral("发送在程序的浏览器框里登录后得到的Cookie，并保存网站更新的Cookie，登录不会过期"));
  render选择框 = named(new QCheckBox(QStringLiteral("执行页面脚本后读取")), QStringLiteral("render选择框"));
  render选择框->setToolTip(
      QStringLiteral("文章列表由网页脚本生成时勾选：页面在后台浏览器中打开，脚本执行完再读取"));
  // The check boxes were created without a parent; addWidget on this layout reparents them to
  // 高级选项. The stretch keeps both boxes packed to the left.
  auto* row = new QHBoxLayout(高级选项);
  row->setContentsMargins(6, 2, 6, 2);
  row->addWidget(cookiejar选择框);
  row->addWidget(render选择框);
  row->addStretch();
}

void PlanEditorControls::createDecodePanel() {
  解码外形框 = named(new QFrame(分组框采集项), QStringLiteral("解码外形框"));
  解码外形框->setFrameShape(QFrame::Box);
  // Filling the background makes the panel opaque over the groups it covers.
  解码外形框->setAutoFillBackground(true);
  解码外形框->setGeometry(86, 10, 289, 216);
  解码选择夹 = named(new QTabWidget(解码外形框), QStringLiteral("解码选择夹"));
  解码选择夹->setGeometry(3, 3, 282, 180);

  auto* decodePage = new QWidget;
  标签14 = named(
      new QLabel(QStringLiteral("1、请先输入解码之前的文本（用来校验）：\n\n\n2、请选择上面变成中文的行"),
                 decodePage),
      QStringLiteral("标签14"));
  标签14->setGeometry(4, 2, 270, 66);
  // 标签14 has blank lines between its two steps, and this edit sits in that gap at y 22. The label
  // ends at y 68, where the radios start.
  编辑框3 = lineEdit(decodePage, QStringLiteral("编辑框3"), QRect(4, 22, 268, 22));
  bm1 = named(new QRadioButton(decodePage), QStringLiteral("bm1"));
  bm2 = named(new QRadioButton(decodePage), QStringLiteral("bm2"));
  bm3 = named(new QRadioButton(decodePage), QStringLiteral("bm3"));
  bm4 = named(new QRadioButton(toQString(kMoreDecodingsCaption), decodePage), QStringLiteral("bm4"));
  // The radios step down 20 pixels each: bm1 at 68, bm2 at 88, bm3 at 108, bm4 at 128, ending at
  // 148 inside the 180-pixel tab widget.
  int y = 68;
  for (QRadioButton* button : {bm1, bm2, bm3, bm4}) {
    button->setGeometry(4, y, 268, 20);
    y += 20;
  }
  // The decoding page has an empty tab title.
  解码选择夹->addTab(decodePage, QString());

  auto* rulePage = new QWidget;
  透明标签_高级规则提示 = named(
      new QLabel(QString(kAdvancedRuleInstructions).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                 rulePage),
      QStringLiteral("透明标签_高级规则提示"));
  // Plain text makes the example's angle brackets show literally instead of being parsed as
  // markup.
  透明标签_高级规则提示->setTextFormat(Qt::PlainText);
  透明标签_高级规则提示->setWordWrap(true);
  // Small enough that every line, the example rule and the [var0] question too, fits the page.
  QFont small = 透明标签_高级规则提示->font();
  small.setPointSize(8);
  透明标签_高级规则提示->setFont(small);
  透明标签_高级规则提示->setGeometry(4, 2, 270, 98);
  规则编辑框 = multiLine(rulePage, QStringLiteral("规则编辑框"), QRect(4, 102, 270, 26));
  // The default context menu is off. PlanEditor's event filter pops up 右键规则编辑框 on a right-button
  // release instead.
  规则编辑框->setContextMenuPolicy(Qt::NoContextMenu);
  按钮4 = named(new QPushButton(QStringLiteral("过滤符号"), rulePage), QStringLiteral("按钮4"));
  按钮4->setGeometry(4, 130, 80, 22);
  解码选择夹->addTab(rulePage, QStringLiteral("规则"));

  按钮2 = named(new QPushButton(QStringLiteral("确认保存"), 解码外形框), QStringLiteral("按钮2"));
  按钮2->setGeometry(60, 188, 80, 24);
  按钮3 = named(new QPushButton(QStringLiteral("取消"), 解码外形框), QStringLiteral("按钮3"));
  按钮3->setGeometry(150, 188, 80, 24);
  // The panel starts hidden, and nothing in this file shows it.
  解码外形框->hide();
}

void PlanEditorControls::createTestArea(QWidget& planArea) {
  测试列表框 = named(new QTreeWidget(&planArea), QStringLiteral("测试列表框"));
  测试列表框->setGeometry(112, 304, 360, 192);
  测试列表框->setRootIsDecorated(false);
  // The list starts with no columns, and none are added here.
  测试列表框->setColumnCount(0);
  // A zero minimum lets a column shrink to nothing.
  测试列表框->header()->setMinimumSectionSize(0);
  测试编辑框 = multiLine(&planArea, QStringLiteral("测试编辑框"), QRect(476, 304, 356, 192));
  // This overrides multiLine's NoWrap, so test output wraps at the box width.
  测试编辑框->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  调试框源码 = named(new QCheckBox(QStringLiteral("调试此源码"), &planArea), QStringLiteral("调试框源码"));
  调试框源码->setGeometry(476, 500, 120, 22);
  测试提示 = named(new QLabel(&planArea), QStringLiteral("测试提示"));
  测试提示->setGeometry(112, 500, 360, 40);
  测试提示->setWordWrap(true);
  测试提示->setTextFormat(Qt::RichText);
  // Filling the background lets the Window colour that PlanEditor::showTip puts in the palette
  // show behind the white text.
  测试提示->setAutoFillBackground(true);
  测试提示->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 9pt; }"));
  // A blue shadow with zero offset and a blur of 6 rings the text. setGraphicsEffect gives the
  // label ownership of it.
  auto* glow = new QGraphicsDropShadowEffect(测试提示);
  glow->setColor(Qt::blue);
  glow->setOffset(0, 0);
  glow->setBlurRadius(6);
  测试提示->setGraphicsEffect(glow);
  测试提示->setText(openingTipHtml());
}

// The menu is parented to 规则编辑框. The placeholders are paired, in the order placeholders() returns
// them, with the four pointers in the order listed. Each caption doubles as the action's object
// name, and each action's data holds the token that PlanEditor::insertPlaceholder inserts.
void PlanEditorControls::createRuleMenu() {
  右键规则编辑框 = named(new QMenu(规则编辑框), QStringLiteral("右键规则编辑框"));
  QAction** actions[] = {&var匹配文本, &int匹配整数, &var0无用动态文本变量, &int0无用动态整数变量};
  std::size_t i = 0;
  for (const Placeholder& placeholder : placeholders()) {
    const QString caption = toQString(placeholder.menuCaption);
    *actions[i] = 右键规则编辑框->addAction(caption);
    (*actions[i])->setObjectName(caption);
    (*actions[i])->setData(toQString(placeholder.token));
    ++i;
  }
}

}  // namespace zorvqi::ui
