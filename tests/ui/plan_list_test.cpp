// 项目列表框 and 方案菜单 on a real zorv.db: what the list shows, the menu's enabling, the two
// state toggles, the export to the clipboard, the delete, and the opening of the window.
#include <QClipboard>
#include <QtTest>
#include <filesystem>

#include "plan_window_fixture.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::utf8ToGbk;
using zorvqi::testing::PlanWindowFixture;
using zorvqi::testing::ruleRow;

// Each test opens its own PlanWindowFixture through open(), and cleanup destroys it.
class PlanListTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<PlanWindowFixture> f_;

  // Replaces any earlier fixture. monitorRunning is passed on to the fixture so a window can be
  // opened while the monitor runs.
  void open(const std::string& sql, bool monitorRunning = false) {
    f_ = std::make_unique<PlanWindowFixture>(sql, monitorRunning);
  }
  QTreeWidget& list() { return *f_->window->项目列表框; }
  zorvqi::ui::PlanList& plans() { return f_->window->planList(); }
  // The selection is cleared first so that only the given row counts as selected when a menu is
  // prepared or an action fires.
  void select(int row) {
    list().clearSelection();
    list().setCurrentItem(list().topLevelItem(row));
  }
  // Reads the stored isdo back as text, so a disabled plan compares as "3".
  std::string isdo(int id) { return f_->scalar("select isdo from rule where id=" + std::to_string(id)); }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void cleanup() { f_.reset(); }

  void theListShowsEveryPlanWithItsColumnsAndTheStartCheck() {
    // The rows are inserted as ids 3, 5 and 4, but the list shows 丙 (id 4) second and id 5 last.
    // That puts them in id order 3, 4, 5. The start check follows isdo: 1 is checked and 3 is
    // unchecked.
    open(ruleRow(3, "甲", 1) + ruleRow(5, "停用乙", 3) + ruleRow(4, "丙", 0));
    QCOMPARE(f_->window->windowTitle(), QStringLiteral("方案操作"));
    QCOMPARE(f_->window->size(), QSize(848, 600));
    QCOMPARE(f_->window->方案操作外形框->y(), 4);
    QCOMPARE(list().width(), 107);
    QCOMPARE(list().columnCount(), 22);
    QCOMPARE(list().headerItem()->text(0), QString());
    QCOMPARE(list().headerItem()->text(1), QStringLiteral("1class"));
    QCOMPARE(list().headerItem()->text(3), QStringLiteral("方案名称"));
    QCOMPARE(list().headerItem()->text(21), QStringLiteral("21tcode"));
    QCOMPARE(list().columnWidth(0), 22);
    QCOMPARE(list().columnWidth(3), 80);
    QCOMPARE(list().columnWidth(4), 0);
    QCOMPARE(list().topLevelItemCount(), 3);
    QCOMPARE(list().topLevelItem(1)->text(3), QStringLiteral("丙"));
    QCOMPARE(list().topLevelItem(2)->text(6), QStringLiteral("Accept: */*"));
    QCOMPARE(list().topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(list().topLevelItem(2)->checkState(0), Qt::Unchecked);
    // Ticking the box changes only the widget: id 5's isdo is still "3" afterwards.
    list().topLevelItem(2)->setCheckState(0, Qt::Checked);  // stores nothing
    QCOMPARE(isdo(5), std::string("3"));
    QCOMPARE(f_->c().栏目下拉框->count(), 2);
    QCOMPARE(f_->c().栏目下拉框->currentText(), QStringLiteral("论坛"));
    QCOMPARE(f_->c().栏目下拉框->itemData(1).toInt(), 2);
  }

  void theMenuFollowsTheSelectedRow() {
    open(ruleRow(1, "甲", 1) + ruleRow(2, "停用乙", 3));
    // With no row selected, 编辑, 复制, 删除 and 软件启动时默认勾选 are disabled, while export stays enabled.
    plans().prepareMenu();
    for (QAction* action : {plans().编辑, plans().复制, plans().删除, plans().软件启动时默认勾选})
      QVERIFY(!action->isEnabled());
    QVERIFY(plans().导出被选择的方案->isEnabled());
    select(0);
    plans().prepareMenu();
    for (QAction* action : {plans().编辑, plans().复制, plans().删除, plans().软件启动时默认勾选})
      QVERIFY(action->isEnabled());
    // With row 0 (isdo 1) selected, the start toggle shows checked and the disable toggle
    // unchecked. Row 1 (isdo 3) shows the reverse.
    QVERIFY(plans().软件启动时默认勾选->isChecked());
    QVERIFY(!plans().禁用该方案->isChecked());
    select(1);
    plans().prepareMenu();
    QVERIFY(!plans().软件启动时默认勾选->isChecked());
    QVERIFY(plans().禁用该方案->isChecked());
  }

  void theDisableToggleGoesToThreeAndBackToCheckedAtStart() {
    open(ruleRow(1, "甲", 0));
    select(0);
    // The disable toggle moves isdo 0 to 3 and shows "3" in column 17. The second trigger takes it
    // to 1, so the plan comes back ticked for start rather than back to 0.
    plans().禁用该方案->trigger();
    QCOMPARE(isdo(1), std::string("3"));
    QCOMPARE(list().topLevelItem(0)->text(17), QStringLiteral("3"));
    select(0);
    plans().禁用该方案->trigger();
    QCOMPARE(isdo(1), std::string("1"));
    QCOMPARE(list().topLevelItem(0)->checkState(0), Qt::Checked);
  }

  void theStartToggleSwapsZeroAndOneAndRefusesADisabledPlan() {
    open(ruleRow(1, "甲", 0) + ruleRow(2, "乙", 2) + ruleRow(3, "丙", 3));
    select(0);
    // The start toggle swaps 0 and 1 in both directions. A plan at 3 keeps its value, and only the
    // message appears.
    plans().软件启动时默认勾选->trigger();
    QCOMPARE(isdo(1), std::string("1"));
    select(1);
    plans().软件启动时默认勾选->trigger();
    QCOMPARE(isdo(2), std::string("0"));
    select(2);
    plans().软件启动时默认勾选->trigger();
    QCOMPARE(isdo(3), std::string("3"));
    QCOMPARE(f_->lastMessage(), std::string("请先将该方案取消禁用！"));
  }

  void theExportOfTwoPlansGoesToTheClipboardInListOrder() {
    open(ruleRow(1, "甲", 1) + ruleRow(2, "乙", 0, "o''k") + ruleRow(3, "丙", 3));
    // Rows are selected in the order 2 then 0, yet the clipboard lists plan 1 before plan 3.
    // Export therefore follows list order, not selection order.
    list().topLevelItem(2)->setSelected(true);
    list().topLevelItem(0)->setSelected(true);
    plans().导出被选择的方案->trigger();
    // Each exported plan is one statement ending in two CRLFs. The third-from-last field after
    // uindex comes from the row, so plan 2's doubled quote "o''k" shows up verbatim.
    const auto statement = [](int id, const char* name, const char* extra) {
      const std::string n = std::to_string(id);
      return std::string(
                 "insert_zorvqi into rule(isdo,code,url,before,after,regular,buquan,cookie,tindex,uindex,"
                 "oindex,ua,class,url,name,type,postinfo,tcode) values('0','1','http://127.0.0.1:9/") +
             n + "','<ul>','</ul>','<a>[var]</a>[int]','http://x[1]','c=" + n + "','1','2','" + extra +
             "','Accept: */*',2,'http://127.0.0.1:9/" + n + "','" + name + "','8','1a=1','2')\r\n\r\n";
    };
    const std::string header =
        "下面为导出的方案对应SQL语句，软件的‘选项设置→数据库维护→执行该SQL命令’，可快速新建本方案！\r\n\r\n";
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(),
             header + statement(1, "甲", "") + statement(3, "丙", ""));
    QCOMPARE(f_->messages().back(),
             std::make_pair(
                 std::string("已复制所选方案的SQL语句！"),
                 std::string(
                     "请粘贴QQ对话框中即可看到内容。\r\n\r\n高级设置中，执行SQL语句，可快速新建本方案！")));
    list().clearSelection();
    list().topLevelItem(1)->setSelected(true);
    plans().导出被选择的方案->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), header + statement(2, "乙", "o''k"));
    list().clearSelection();
    // With nothing selected, the export still writes the header alone to the clipboard.
    plans().导出被选择的方案->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), header);
  }

  void deletingAsksFirstAndReloadsTheCategoriesOnce() {
    open(ruleRow(1, "甲", 0) + ruleRow(2, "乙", 0) + "INSERT INTO info(planid, title) VALUES (1, 't');");
    select(0);
    // The queued Cancel answers the confirmation, so both rows stay. The second trigger has no
    // queued answer and deletes plan 1.
    f_->dialogs.queueAnswer(zorvqi::DialogAnswer::Cancel);
    plans().删除->trigger();
    QCOMPARE(f_->messages().back(),
             std::make_pair(std::string("确定要删除？"),
                            std::string("不需要时推荐你右击禁用 或 改作它用！\r\n\r\n是否坚持要删除它？")));
    QCOMPARE(f_->scalar("select count(*) from rule"), std::string("2"));
    select(0);
    plans().删除->trigger();
    QCOMPARE(f_->scalar("select group_concat(id) from rule"), std::string("2"));
    // The info row for plan 1 is kept after the plan is deleted, and the category combo still
    // holds its two entries.
    QCOMPARE(f_->scalar("select count(*) from info"), std::string("1"));
    QCOMPARE(list().topLevelItemCount(), 1);
    QCOMPARE(f_->c().栏目下拉框->count(), 2);
  }

  void editAndCopyLoadTheSelectedPlanAndNewResetsTheEditor() {
    open(ruleRow(7, "甲", 0));
    select(0);
    // 编辑 loads id 7 into the editor. 复制 keeps the fields but sets the number to 0. 新建监控方案 clears
    // the name and renames the save button to 新建规则.
    plans().编辑->trigger();
    QCOMPARE(f_->c().项目编号框->text(), QStringLiteral("7"));
    QCOMPARE(f_->c().编辑框_站名->text(), QStringLiteral("甲"));
    plans().复制->trigger();
    QCOMPARE(f_->c().项目编号框->text(), QStringLiteral("0"));
    QCOMPARE(f_->c().编辑框_站名->text(), QStringLiteral("甲"));
    plans().新建监控方案->trigger();
    QCOMPARE(f_->c().编辑框_站名->text(), QString());
    QCOMPARE(f_->c().按钮_保存配置->text(), QStringLiteral("新建规则"));
  }

  void openingWhileTheMonitorRunsWarnsFirst() {
    // With the monitor running, the warning is the first message shown, with the Warning icon.
    open(ruleRow(1, "甲", 0), true);
    QCOMPARE(
        f_->messages().at(0),
        std::make_pair(
            std::string("注意"),
            std::string("监控状态可能导致新建、修改、删除方案失败！\r\n\r\n推荐你先‘停止监控’，再编辑")));
    QCOMPARE(f_->dialogs.shown().at(0).icon, zorvqi::DialogIcon::Warning);
  }

  // A store closed meanwhile is opened again; an open one is left as it is.
  void theStoreIsOpenedAgainOnlyWhenItIsClosed() {
    open(ruleRow(1, "甲", 0));
    f_->database.closeStore();
    f_->openWindow();
    QVERIFY(f_->database.isOpen());
    QCOMPARE(list().topLevelItemCount(), 1);
    // After the database file is removed, reopening fails and reports SQLite's reason. The list
    // stays empty but the window is still shown.
    std::filesystem::remove(f_->file("zorv.db"));
    f_->database.closeStore();
    f_->openWindow();
    QCOMPARE(f_->lastMessage(), std::string("数据库打开失败！\r\n原因：unable to open database file"));
    QCOMPARE(list().topLevelItemCount(), 0);
    QVERIFY(f_->window->isVisible());
  }
};

QTEST_MAIN(PlanListTest)
#include "plan_list_test.moc"
