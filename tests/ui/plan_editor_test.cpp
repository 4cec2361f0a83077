// The plan editor of the window "方案 与 选项设置" on a real zorv.db: what a save stores and
// shows again, the detection mode across saves and openings, the POST switch, the save
// button's enabling, the tips, the placeholder menu, the copy of the source box, and the two
// panels (advanced rule page and decoding), and the plan's own options of 高级选项.
#include <QClipboard>
#include <QtTest>

#include "plan_window_fixture.h"
#include "store/load_plans.h"
#include "store/plan_options.h"
#include "store/settings_file.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::utf8ToGbk;
using zorvqi::testing::PlanWindowFixture;
using zorvqi::testing::ruleRow;
using zorvqi::ui::EditorLoad;

namespace {

// Fields of a plan for the list page of a forum, typed as a user would.
void fillListPlan(zorvqi::ui::PlanEditorControls& c) {
  // The name, the start marker, the rule and the UA all hold single quotes, to check how the save
  // quotes them. Entry 1 of the category list is stored as class 2. The LF in the UA is stored as
  // CRLF. The backup field 备用框 is stored in the oindex column.
  c.编辑框_网址->setText(QStringLiteral("http://127.0.0.1:9/forum"));
  c.gbk->setChecked(true);
  c.编辑框_站名->setText(QStringLiteral("论坛'甲"));
  c.栏目下拉框->setCurrentIndex(1);
  c.cookie框->setText(QStringLiteral("sid=1"));
  c.采集前->setText(QStringLiteral("<ul class='list'>"));
  c.采集后->setText(QStringLiteral("</ul>"));
  c.正则框->setEditText(QStringLiteral("x'y[int]"));
  c.tindex框->setText(QStringLiteral("2"));
  c.补全框->setText(QStringLiteral("http://127.0.0.1:9[1]"));
  c.备用框->setText(QStringLiteral("编号[3]"));
  c.ua框->setPlainText(QStringLiteral("User-Agent: t\nReferer: http://x/'q'"));
}

}  // namespace

class PlanEditorTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<PlanWindowFixture> f_;

  // `sql` runs on the fixture's new zorv.db, usually to add rule rows.
  void open(const std::string& sql = "") { f_ = std::make_unique<PlanWindowFixture>(sql); }
  zorvqi::ui::PlanEditorControls& c() { return f_->c(); }
  zorvqi::ui::PlanEditor& editor() { return f_->window->editor(); }
  // What a test that finds matches does first: the data fields open up.
  void unlockDataFields() { c().分组框1->setEnabled(true); }
  zorvqi::PlanOptions storedOptions(int planId) { return zorvqi::readAllPlanOptions(f_->database)[planId]; }
  // Reads the given column expression of one rule row as text, through the fixture's first-cell
  // query.
  std::string row(const char* columns, int id) {
    return f_->scalar(std::string("select ") + columns + " from rule where id=" + std::to_string(id));
  }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void cleanup() { f_.reset(); }

  // The 比较id mode stores type 8, and a checked POST switch stores the data with a leading 1. With
  // no decoding chosen, tcode is empty.
  void aNewPlanStoresEveryFieldAndShowsTheRuleAgainInPlaceholderForm() {
    open();
    unlockDataFields();
    fillListPlan(c());
    c().模式_比较id->click();
    c().post选择框->click();
    c().POST数据框->setText(QStringLiteral("a=1"));
    editor().savePlan();
    QCOMPARE(f_->messages().size(), std::size_t{1});  // the POST notice only
    QCOMPARE(row("id || '|' || class || '|' || code || '|' || name || '|' || url || '|' || cookie", 1),
             std::string("1|2|1|论坛'甲|http://127.0.0.1:9/forum|sid=1"));
    QCOMPARE(row("regular || '|' || before || '|' || after || '|' || tindex || '|' || uindex", 1),
             std::string("x'y(\\d*)|<ul class='list'>|</ul>|2|1"));
    QCOMPARE(row("ua", 1), std::string("User-Agent: t\r\nReferer: http://x/'q'"));
    QCOMPARE(row("isdo || '|' || type || '|' || postinfo || '|' || tcode || '|' || oindex", 1),
             std::string("0|8|1a=1||编号[3]"));
    // Saved: the editor is ready for the next new plan, and the list shows the plan.
    QCOMPARE(f_->box(*c().测试编辑框), std::string("\r\n　添加成功！　"));
    QCOMPARE(c().正则框->currentText(),
             QStringLiteral("要采集的文本、数值分别用 [var]、[int] 表示，[var0]、[int0]则表示隐藏匹配"));
    QCOMPARE(c().项目编号框->text(), QStringLiteral("0"));
    QCOMPARE(c().uindex框->text(), QStringLiteral("1"));
    QVERIFY(!c().分组框1->isEnabled());
    QCOMPARE(f_->window->项目列表框->topLevelItemCount(), 1);
    QCOMPARE(f_->memory.detectionMode, 0);

    // Editing plan 1 shows the rule again with [int] instead of (\d*) and the UA with LF line
    // breaks. It also shows the number 1 and the 更新规则 caption.
    editor().loadPlanIntoEditor(EditorLoad::Edit, 1);
    QCOMPARE(c().正则框->currentText(), QStringLiteral("x'y[int]"));
    QCOMPARE(c().采集前->text(), QStringLiteral("<ul class='list'>"));
    QCOMPARE(c().ua框->toPlainText(), QStringLiteral("User-Agent: t\nReferer: http://x/'q'"));
    QVERIFY(c().post选择框->isChecked());
    QCOMPARE(c().POST数据框->text(), QStringLiteral("a=1"));
    QVERIFY(c().模式_比较id->isChecked());
    QCOMPARE(c().栏目下拉框->currentText(), QStringLiteral("新闻"));
    QCOMPARE(c().项目编号框->text(), QStringLiteral("1"));
    QCOMPARE(c().按钮_保存配置->text(), QStringLiteral("更新规则"));

    // Loading plans from the store reads the rule in regular-expression form and the marker as
    // GBK.
    const zorvqi::PlanLoad load =
        zorvqi::loadPlans(f_->database, zorvqi::SettingsFile(f_->file("zorvqi.ini")), f_->dialogs);
    QVERIFY(load.table);
    QCOMPARE(load.table->record(1)->rule, utf8ToGbk("x'y(\\d*)"));
    QCOMPARE(load.table->record(1)->startMarker, utf8ToGbk("<ul class='list'>"));
  }

  void editingAPlanChangesItAndShowsTheStoredValuesNotTheLoadedOnes() {
    open(ruleRow(12, "旧名", 1));
    // The name changes in the store after the window opened. The edit must show this stored name,
    // not the one the window loaded.
    QVERIFY(f_->database.runStatement(utf8ToGbk("update rule set name='刚改的' where id=12")));
    editor().loadPlanIntoEditor(EditorLoad::Edit, 12);
    QCOMPARE(c().编辑框_站名->text(), QStringLiteral("刚改的"));
    QCOMPARE(c().ua框->toPlainText(), QStringLiteral("User-Agent:Accept: */*"));
    // The row's decoding mode 2 shows in the label and checks both the decode box and bm2.
    QCOMPARE(c().转码标签->text(), QStringLiteral("2"));
    QVERIFY(c().解码选择框->isChecked());
    QVERIFY(c().bm2->isChecked());
    c().编辑框_站名->setText(QStringLiteral("新名"));
    editor().savePlan();
    // The update rewrites the name and keeps isdo and type. It does not insert a second row.
    QCOMPARE(row("name || '|' || isdo || '|' || type", 12), std::string("新名|1|8"));
    QCOMPARE(f_->scalar("select count(*) from rule"), std::string("1"));
  }

  void aCopyInsertsANewPlanAndLeavesTheOriginal() {
    open(ruleRow(12, "原方案", 0));
    // A copy shows plan number 0, so the save inserts a new plan, yet the button still reads 更新规则.
    editor().loadPlanIntoEditor(EditorLoad::Copy, 12);
    QCOMPARE(c().项目编号框->text(), QStringLiteral("0"));
    QCOMPARE(c().按钮_保存配置->text(), QStringLiteral("更新规则"));
    c().编辑框_站名->setText(QStringLiteral("副本"));
    editor().savePlan();
    QCOMPARE(f_->scalar("select group_concat(id || ':' || name, ',') from rule"),
             std::string("12:原方案,13:副本"));
    // The copy, id 13, carries plan 12's rule, type, POST data and decoding mode.
    QCOMPARE(row("regular || '|' || type || '|' || postinfo || '|' || tcode", 13),
             std::string("<a>(.*?)</a>(\\d*)|8|1a=1|2"));
  }

  // No category chosen stores 1; an empty id index stores 0; a save without a radio click
  // after an earlier save stores type 0; an unchecked POST switch stores no POST data.
  void theDefaultsASaveFallsBackOn() {
    open();
    unlockDataFields();
    c().模式_比较id->click();
    c().编辑框_站名->setText(QStringLiteral("甲"));
    editor().savePlan();
    QCOMPARE(row("type", 1), std::string("8"));
    c().编辑框_站名->setText(QStringLiteral("乙"));
    c().栏目下拉框->setCurrentIndex(-1);
    QCOMPARE(c().栏目下拉框->currentText(), QString());
    c().uindex框->clear();
    c().post选择框->setChecked(false);
    c().POST数据框->setText(QStringLiteral("left=over"));
    editor().savePlan();
    // typeof(uindex) being integer shows that the fallback 0 is stored as a number, not as text.
    QCOMPARE(row("class || '|' || uindex || '|' || type || '|' || postinfo || '|' || typeof(uindex)", 2),
             std::string("1|0|0||integer"));
  }

  void theDetectionModeSurvivesClosingTheWindow() {
    open();
    unlockDataFields();
    c().模式_比较id->click();
    // The 比较id mode enables the id index field.
    QVERIFY(c().uindex框->isEnabled());
    f_->window->close();
    f_->openWindow();
    // The window shows the mode it holds: the one the save below writes.
    QVERIFY(c().模式_比较id->isChecked());
    QVERIFY(!c().模式_普通列表->isChecked());
    unlockDataFields();
    QVERIFY(c().uindex框->isEnabled());
    c().编辑框_站名->setText(QStringLiteral("甲"));
    editor().savePlan();
    QCOMPARE(row("type", 1), std::string("8"));
    // A save sets the held mode to 0 and shows 普通列表 as checked. Clicking 普通列表 then sets the held
    // mode to 5 and disables the id index field.
    QCOMPARE(f_->memory.detectionMode, 0);
    QVERIFY(c().模式_普通列表->isChecked());  // the mode after a save, shown as it is held
    unlockDataFields();
    c().模式_普通列表->click();
    QVERIFY(!c().uindex框->isEnabled());
    QCOMPARE(f_->memory.detectionMode, 5);
  }

  // 高级选项 goes with the plan through a new save, an edit, a copy and a reset; a loaded
  // plan shows what is stored now.
  void thePlansOwnOptionsAreSavedWithItAndShownAgain() {
    open(ruleRow(12, "论坛", 0));
    QCOMPARE(c().高级选项->title(), QStringLiteral("高级选项"));
    QCOMPARE(c().cookiejar选择框->text(), QStringLiteral("使用浏览器登录的Cookie"));
    QCOMPARE(c().render选择框->text(), QStringLiteral("执行页面脚本后读取"));
    editor().loadPlanIntoEditor(EditorLoad::Edit, 12);
    // Plan 12 has no stored options, so both boxes show unchecked.
    QVERIFY(!c().cookiejar选择框->isChecked());
    QVERIFY(!c().render选择框->isChecked());
    c().cookiejar选择框->setChecked(true);
    editor().savePlan();
    QCOMPARE(storedOptions(12), (zorvqi::PlanOptions{true, false}));
    QVERIFY(!c().cookiejar选择框->isChecked());  // reset for a new plan

    // Written directly to the store after the save. The copy's load must show it, so a load reads
    // the options as stored now.
    QVERIFY(zorvqi::writePlanOption(f_->database, 12, zorvqi::kRenderOption, "1"));
    editor().loadPlanIntoEditor(EditorLoad::Copy, 12);
    QVERIFY(c().cookiejar选择框->isChecked());
    QVERIFY(c().render选择框->isChecked());
    c().编辑框_站名->setText(QStringLiteral("副本"));
    editor().savePlan();
    // The copy is the new row 13 and stores both options.
    QCOMPARE(f_->scalar("select max(id) from rule"), std::string("13"));
    QCOMPARE(storedOptions(13), (zorvqi::PlanOptions{true, true}));

    editor().loadPlanIntoEditor(EditorLoad::Edit, 13);
    c().cookiejar选择框->setChecked(false);
    editor().savePlan();
    // Editing 13 changes only its own options, and plan 12 keeps both.
    QCOMPARE(storedOptions(13), (zorvqi::PlanOptions{false, true}));
    QCOMPARE(storedOptions(12), (zorvqi::PlanOptions{true, true}));
    editor().loadPlanIntoEditor(EditorLoad::Edit, 12);
    // Loading a new plan after an edit clears both boxes.
    editor().loadPlanIntoEditor(EditorLoad::New);
    QVERIFY(!c().cookiejar选择框->isChecked());
    QVERIFY(!c().render选择框->isChecked());
  }

  // The group takes room no control of the editor had, and shows its captions whole.
  void theOptionsGroupFitsBesideTheFixedControls() {
    open();
    const QGroupBox& group = *c().高级选项;
    const QWidget& area = *group.parentWidget();
    // The group must fit in its parent area. No other visible child of that area may overlap it.
    QVERIFY(area.rect().contains(group.geometry()));
    for (const QObject* child : area.children()) {
      const auto* other = qobject_cast<const QWidget*>(child);
      if (!other || other == &group || other->isHidden()) continue;
      QVERIFY2(!other->geometry().intersects(group.geometry()), qPrintable(other->objectName()));
    }
    // Each box is as wide as its size hint, so its caption shows whole. It lies inside the group's
    // contents rect, in the group's own coordinates.
    for (const QCheckBox* box : {c().cookiejar选择框, c().render选择框}) {
      QVERIFY(box->sizeHint().width() <= box->width());
      QVERIFY(group.contentsRect().contains(box->geometry()));
    }
  }

  // The plan is in the store but its options are not: a second click updates that plan and
  // stores them, never inserting the plan twice.
  void optionsThatCannotBeWrittenKeepTheFieldsAndTheSavedPlansId() {
    open();
    // A view without triggers cannot take inserts in SQLite, so writing the options fails after
    // the plan row is stored.
    QVERIFY(
        f_->database.runStatement("create view planoptions as select 1 as planid, 2 as name, 3 as value"));
    unlockDataFields();
    c().编辑框_站名->setText(QStringLiteral("甲"));
    c().render选择框->setChecked(true);
    editor().savePlan();
    QCOMPARE(f_->messages().size(), std::size_t{1});
    QCOMPARE(f_->messages()[0].first, std::string("失败！"));
    QVERIFY(f_->messages()[0].second.starts_with("方案已保存，高级选项未能保存："));
    // The editor keeps plan number 1 and the 更新规则 caption, so the second save updates that row.
    QCOMPARE(c().项目编号框->text(), QStringLiteral("1"));
    QCOMPARE(c().按钮_保存配置->text(), QStringLiteral("更新规则"));
    QVERIFY(c().render选择框->isChecked());
    QCOMPARE(c().编辑框_站名->text(), QStringLiteral("甲"));
    QVERIFY(f_->database.runStatement("drop view planoptions"));
    // With the view gone, the second save leaves one row, stores the options, and reports 添加成功.
    editor().savePlan();
    QCOMPARE(f_->scalar("select count(*) from rule"), std::string("1"));
    QCOMPARE(storedOptions(1), (zorvqi::PlanOptions{false, true}));
    QCOMPARE(f_->box(*c().测试编辑框), std::string("\r\n　添加成功！　"));
  }

  void aStatementThatFailsShowsItWithItsValuesAndKeepsTheFields() {
    open();
    // Without the rule table the insert fails.
    QVERIFY(f_->database.runStatement("drop table rule"));
    c().编辑框_站名->setText(QStringLiteral("it's"));
    editor().savePlan();
    QCOMPARE(f_->messages().size(), std::size_t{1});
    QCOMPARE(f_->messages()[0].first, std::string("失败！"));
    const std::string text = f_->messages()[0].second;
    QVERIFY(text.starts_with("请检查采集区域设置是否包含单引号！insert into rule("));
    // The message shows the statement with the name's quote doubled. The fields keep their text,
    // and the source box stays empty.
    QVERIFY(text.find("'it''s'") != std::string::npos);
    QCOMPARE(c().编辑框_站名->text(), QStringLiteral("it's"));
    QVERIFY(f_->box(*c().测试编辑框).empty());
  }

  void savingAPlanDeletedSinceItWasLoadedSaysSoAndKeepsTheFields() {
    open(ruleRow(12, "原方案", 0));
    editor().loadPlanIntoEditor(EditorLoad::Edit, 12);
    // Deleting the row after it is loaded makes the update find no plan. The save reports this,
    // keeps the fields, and does not insert the plan again.
    QVERIFY(f_->database.runStatement("delete from rule where id=12"));
    c().编辑框_站名->setText(QStringLiteral("改过"));
    editor().savePlan();
    QCOMPARE(f_->messages().back(),
             (std::pair<std::string, std::string>{"失败！", "该方案已被删除，修改没有保存！"}));
    QCOMPARE(c().编辑框_站名->text(), QStringLiteral("改过"));
    QVERIFY(f_->box(*c().测试编辑框).empty());
    QCOMPARE(f_->scalar("select count(*) from rule"), std::string("0"));
  }

  void leavingAnEmptyIdIndexPutsZeroInIt() {
    open();
    unlockDataFields();
    c().模式_比较id->click();
    c().uindex框->clear();
    // Moving the focus from the emptied field to another one fills it with 0.
    c().uindex框->setFocus();
    c().tindex框->setFocus();
    QCOMPARE(c().uindex框->text(), QStringLiteral("0"));
  }

  void theSaveButtonWaitsForATestAfterEveryChangeOfAddressOrRule() {
    open();
    QVERIFY(!c().按钮_保存配置->isEnabled());
    // Enabling the button by hand stands in for a passing test. Any change to the address or the
    // rule disables it again.
    c().按钮_保存配置->setEnabled(true);
    c().编辑框_网址->setText(QStringLiteral("h"));
    QVERIFY(!c().按钮_保存配置->isEnabled());
    c().按钮_保存配置->setEnabled(true);
    c().正则框->setEditText(QStringLiteral("<a>[var]"));
    QVERIFY(!c().按钮_保存配置->isEnabled());
  }

  void thePostSwitchEnablesItsBoxAndRemindsOnUnchecking() {
    open();
    QVERIFY(!c().POST数据框->isEnabled());
    // The POST switch is on the second page of 选择夹1, which is selected first.
    c().选择夹1->setCurrentIndex(1);
    c().post选择框->click();
    QVERIFY(c().POST数据框->isEnabled());
    QCOMPARE(f_->lastMessage(),
             std::string("很少网站能使用到此功能，即不勾选\r\n\r\n若使用，记得填写‘POST数据框’"));
    c().POST数据框->setText(QStringLiteral("a=1"));
    // Unchecking only shows the reminder. The box stays enabled and keeps its data.
    c().post选择框->click();
    QCOMPARE(f_->lastMessage(), std::string("记得清空‘POST数据框’，否则可能会有影响"));
    QVERIFY(c().POST数据框->isEnabled());
    QCOMPARE(c().POST数据框->text(), QStringLiteral("a=1"));
  }

  void aFieldShowsItsTipOnARandomColourWhenItGetsTheFocus() {
    open();
    QCOMPARE(c().测试提示->text(), QStringLiteral("<p>提示：规则测试 正确后，才能更改右侧的数据项</p>"));
    c().采集后->setFocus();
    QCOMPARE(c().测试提示->text(),
             QStringLiteral("<p>系统将截取 有效标记-匹配区域尾 之间的源码，<br>并只匹配截取源码中的文章。<br>"
                            "留空则不截取，从全部源码中匹配文章</p>"));
    // The tip's background uses the colour the editor reports.
    QCOMPARE(c().测试提示->palette().color(QPalette::Window), editor().tipColour());
    c().正则框->setFocus();
    // The rule's tip names the README without a link.
    QVERIFY(c().测试提示->text().contains(QStringLiteral("README")));
    QVERIFY(!c().测试提示->text().contains(QStringLiteral("<a ")));
    unlockDataFields();
    // A mode radio shows its own tip when clicked, not only on focus.
    c().模式_普通列表->click();
    QCOMPARE(
        c().测试提示->text(),
        QStringLiteral("<p>万能模式。支持所有的列表形式。<br>在数据库查询文章链接，查不到视为新文章</p>"));
  }

  void aPlaceholderGoesInAtTheCaretAndTheClipboardIsLeftAlone() {
    open();
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's"));
    c().规则编辑框->setPlainText(QStringLiteral("<a>OLD</a>"));
    QTextCursor cursor = c().规则编辑框->textCursor();
    // Characters 3 to 6 of "<a>OLD</a>" select "OLD", so the placeholder replaces it and gives
    // "<a>[int]</a>". The caret then sits after [int], where [var0] goes in.
    cursor.setPosition(3);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    c().规则编辑框->setTextCursor(cursor);
    c().int匹配整数->trigger();
    QCOMPARE(c().规则编辑框->toPlainText(), QStringLiteral("<a>[int]</a>"));
    c().var0无用动态文本变量->trigger();
    QCOMPARE(c().规则编辑框->toPlainText(), QStringLiteral("<a>[int][var0]</a>"));
    // Inserting placeholders must not go through the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's"));
  }

  void aDoubleClickOnTheSourceBoxCopiesIt() {
    open();
    c().测试编辑框->setPlainText(QStringLiteral("<ul>\n<li>甲</li>"));
    // The viewport takes the double-click. The whole text is copied, and the tip confirms the
    // copy.
    QTest::mouseDClick(c().测试编辑框->viewport(), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<ul>\n<li>甲</li>"));
    QCOMPARE(c().测试提示->text(), QStringLiteral("<p>复制框内容成功</p>"));
  }

  void theAdvancedPageTakesTheRuleNormalisesOnceAndGivesItBack() {
    open();
    c().正则框->setEditText(QStringLiteral("<li>[var]"));
    // Clicking 标签16 opens the advanced page at a fixed place and takes the rule text over.
    QTest::mouseClick(c().标签16, Qt::LeftButton);
    QVERIFY(c().解码外形框->isVisible());
    QCOMPARE(c().解码外形框->geometry(), QRect(86, 10, 460, 216));
    QVERIFY(f_->window->panels().advancedPageShowing());
    QCOMPARE(c().规则编辑框->toPlainText(), QStringLiteral("<li>[var]"));
    c().规则编辑框->setPlainText(QStringLiteral("<li  class='a'>\n &lt;b&gt;[var]"));
    // 按钮4 collapses the doubled space and the line break with its space into single spaces, drops
    // the quotes around the attribute, and turns &lt; and &gt; into < and >. It is then disabled,
    // so the normalisation runs once.
    c().按钮4->click();
    QCOMPARE(c().规则编辑框->toPlainText(), QStringLiteral("<li class=a> <b>[var]"));
    QVERIFY(!c().按钮4->isEnabled());
    // 按钮2 closes the page and gives its text back to the rule box.
    c().按钮2->click();
    QVERIFY(!c().解码外形框->isVisible());
    QCOMPARE(c().正则框->currentText(), QStringLiteral("<li class=a> <b>[var]"));

    // When the rule box shows its hint text, opening the page keeps the page's own text and
    // enables 按钮4 again.
    c().正则框->setEditText(
        QStringLiteral("要采集的文本、数值分别用 [var]、[int] 表示，[var0]、[int0]则表示隐藏匹配"));
    c().规则编辑框->setPlainText(QStringLiteral("kept"));
    QTest::mouseClick(c().标签16, Qt::LeftButton);
    QCOMPARE(c().规则编辑框->toPlainText(), QStringLiteral("kept"));
    QVERIFY(c().按钮4->isEnabled());
  }

  // What a user must be able to read: every line of a tip on a dark colour under its white
  // text, every line of the advanced page's instructions, the decode caption's "&#x".
  void tipsAndInstructionsShowWhole() {
    open();
    unlockDataFields();
    c().模式_比较id->click();
    const QLabel& tip = *c().测试提示;
    QVERIFY(tip.text().contains(QStringLiteral("记得将文章id匹配出来")));
    QVERIFY(tip.height() >= tip.heightForWidth(tip.width()));
    // The tip's bottom edge is at y 539, and the colour's HSV value below 140 keeps the background
    // dark.
    QCOMPARE(tip.geometry().bottom(), 539);
    QVERIFY(editor().tipColour().value() < 140);

    QTest::mouseClick(c().标签16, Qt::LeftButton);
    const QLabel& instructions = *c().透明标签_高级规则提示;
    QVERIFY(instructions.text().contains(QStringLiteral("想一下什么时候需要用到[var0]")));
    QVERIFY(instructions.height() >= instructions.heightForWidth(instructions.width()));

    // In a button caption, && is Qt's escape for a literal ampersand, so the caption shows "&#x".
    QCOMPARE(c().解码选择框->text(), QStringLiteral("字符解码（将%2E、\\u 、&&#x 等字符转换成汉字）"));
  }

  // A rule, a marker or a cookie longer than Qt's default 32,767 characters is kept whole.
  void longFieldsAreKeptWhole() {
    open();
    // 40,005 characters, more than QLineEdit's default maximum length.
    const QString longRule = QString(40000, u'a') + QStringLiteral("[var]");
    c().正则框->setEditText(longRule);
    QCOMPARE(c().正则框->currentText().size(), longRule.size());
    c().采集前->setText(longRule);
    QCOMPARE(c().采集前->text().size(), longRule.size());
    c().cookie框->setText(longRule);
    QCOMPARE(c().cookie框->text().size(), longRule.size());
  }

  void theDecodingPanelAcceptsOnlyAChoiceTheSampleSupports() {
    open();
    c().解码选择框->click();
    QVERIFY(c().解码外形框->isVisible());
    // The decoding panel has its own width and is not the advanced page.
    QCOMPARE(c().解码外形框->width(), 289);
    QVERIFY(!f_->window->panels().advancedPageShowing());
    c().编辑框3->setText(QStringLiteral("\\u4e2d%D6%D0"));
    QCOMPARE(c().bm1->text(), QStringLiteral("中ÖÐ"));  // %D6 unescapes to Ö, which GBK lacks
    QCOMPARE(c().bm3->text(), QStringLiteral("\\u4e2d中"));
    c().编辑框3->setText(QStringLiteral("\\u4e2d"));
    // The sample has no escape of the form bm2 reads, so closing with bm2 is refused and the panel
    // stays open. bm1 is accepted and shows 1 in the label.
    c().bm2->setChecked(true);
    c().按钮2->click();
    QCOMPARE(f_->messages().back(),
             std::make_pair(std::string("保存失败"), std::string("没发现相应编码文本")));
    QVERIFY(c().解码外形框->isVisible());
    c().bm1->setChecked(true);
    c().按钮2->click();
    QVERIFY(!c().解码外形框->isVisible());
    QCOMPARE(c().转码标签->text(), QStringLiteral("1"));
    QVERIFY(c().解码选择框->isChecked());

    // With the box unchecked, the save stores an empty tcode although the label still shows 1.
    c().解码选择框->click();  // unchecked: the panel stays hidden, the mode is kept but not saved
    QVERIFY(!c().解码外形框->isVisible());
    QCOMPARE(c().转码标签->text(), QStringLiteral("1"));
    editor().savePlan();
    QCOMPARE(row("tcode", 1), std::string(""));

    c().解码选择框->click();
    // 按钮3 closes the panel and unchecks the box.
    c().按钮3->click();
    QVERIFY(!c().解码选择框->isChecked());
    QVERIFY(!c().解码外形框->isVisible());
  }
};

QTEST_MAIN(PlanEditorTest)
#include "plan_editor_test.moc"
