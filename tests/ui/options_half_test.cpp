// The options half of the window "方案 与 选项设置" on real files: the category editor, the
// reminder and mail controls, the push boxes and the SQL page, driven through real widgets
// with pasted text; a plan export is imported on a worker thread.
#include <sqlite3.h>
#include <sys/stat.h>
#include <QClipboard>
#include <QtTest>

#include "options_window_fixture.h"
#include "plans/plan_export.h"
#include "plans/plan_save.h"
#include "store/load_plans.h"
#include "support/smtp_server.h"
#include "ui/options/option_fields.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::gbkToUtf8;
using zorvqi::utf8ToGbk;
using zorvqi::testing::OptionsWindowFixture;
using Messages = std::vector<std::pair<std::string, std::string>>;

namespace {

// Replaces a box's text by pasting `text` as the clipboard holds it.
void paste(QPlainTextEdit& box, const QString& text) {
  // Clearing first makes the paste replace the whole text instead of going in at the caret. The
  // text then arrives through the box's own paste path, and the clipboard keeps holding `text`
  // afterwards.
  box.clear();
  QGuiApplication::clipboard()->setText(text);
  box.paste();
}

// A forum list plan with the name converted to GBK, the form the store holds. The rule uses the
// [var] and [int] placeholders, which the import stores as (.*?) and (\d*), as the 乙 check of the
// chat-text test shows. `category` is the class id, so 1 files the plan under the first category
// of the settings file.
zorvqi::PlanValues plan(const std::string& utf8Name, std::int64_t category) {
  zorvqi::PlanValues v;
  v.code = "1";
  v.url = "http://127.0.0.1:18931/forum/list.php";
  v.before = "<ul id=#引号list#引号>";
  v.after = "</ul>";
  v.rule = "<li><a href=\"[var]\">[var]</a><span>[int]</span></li>";
  v.buquan = "http://127.0.0.1:18931[1]";
  v.tindex = "2";
  v.uindex = "3";
  v.ua = "User-Agent:Mozilla/5.0";
  v.category = category;
  v.name = utf8ToGbk(utf8Name);
  v.type = "8";
  return v;
}

// The tail of every "SQL执行完成" message of an export import, checked after the success and failure
// counts. It starts with a CRLF, so it sits on a line of its own under the counts.
const std::string kClipboardNote = "\r\n失败SQL命令已经复制到剪切板，粘贴到任意处可见！";

}  // namespace

// Each slot builds a fresh fixture through open(), with its own temporary program directory, store
// and settings file, and cleanup() destroys it before the next slot.
class OptionsHalfTest : public QObject {
  Q_OBJECT

 private:
  // Installed as the thread pump for the whole run, so work a worker hands to the UI thread gets
  // run while the tests wait. It is declared before f_, so it is destroyed after the fixture.
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<OptionsWindowFixture> f_;

  // The default settings give two categories, 论坛 (class 1) and 新闻 (class 2). `sql` runs on the new
  // zorv.db after the schema.
  void open(const std::string& ini = "[配置]\r\n类别=<论坛><新闻>\r\n", const std::string& sql = "") {
    f_ = std::make_unique<OptionsWindowFixture>(ini, sql);
  }
  // A real press and release at the button's centre, so a disabled or covered button does not
  // react, unlike calling click().
  void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // The export text of the given plans as another machine makes it; this store is left empty.
  QString exportOf(const std::vector<zorvqi::PlanValues>& plans) {
    // Plans are saved into this store and read back ordered by id, so the export lists them in the
    // order of the vector. Deleting them afterwards means an import starts on an empty rule table
    // and every statement adds a row.
    for (const auto& p : plans) savePlan(f_->database, p, 0);
    const auto rows = f_->database.queryTable("select * from rule order by id").rows;
    f_->database.runStatement("delete from rule");
    return zorvqi::ui::toQString(zorvqi::exportPlansText(rows));
  }
  // The messages of one run, once the button is back (an import ends on the UI thread).
  Messages runSql(const QString& pasted) {
    // The count of dialogs shown before the click lets the result hold only this run's messages.
    // If the button does not come back within kImportWaitMs, the empty result makes the caller's
    // comparison fail.
    paste(*f_->c().sql框, pasted);
    const std::size_t before = f_->dialogs.shown().size();
    click(f_->c().按钮_执行SQL);
    if (!QTest::qWaitFor([this] { return f_->c().按钮_执行SQL->isEnabled(); }, kImportWaitMs)) return {};
    const Messages all = f_->messages();
    return Messages(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  // An export of `count` plans named 方案0, 方案1, ..., without the last line break.
  QString exportOfMany(int count) {
    // One export of a single plan gives the header text before its first "insert_zorvqi" and its
    // one statement without the final four characters. Each copy replaces '甲' by '方案i', and the
    // "\r\n\r\n" separator goes only between copies. For a count of 3 the text is the header, then
    // s(方案0), separator, s(方案1), separator, s(方案2).
    const QString one = exportOf({plan("甲", 1)});
    const qsizetype from = one.indexOf(QStringLiteral("insert_zorvqi"));
    const QString statement = one.mid(from, one.size() - from - 4);
    QString text = one.left(from);
    for (int i = 0; i < count; ++i) {
      // replace() works in place, so each copy starts from a fresh QString of the statement.
      // Otherwise the first replacement would leave no '甲' for the later ones.
      text += QString(statement).replace(QStringLiteral("'甲'"), QStringLiteral("'方案%1'").arg(i));
      if (i + 1 < count) text += QStringLiteral("\r\n\r\n");
    }
    return text;
  }

  // The upper bound for waiting on an import. It covers the thousand-plan run, whose store stays
  // locked by another connection for 200 ms.
  static constexpr int kImportWaitMs = 60000;

 private slots:
  // The pump is set once for all slots and cleared at the end of the run, so no thread keeps a
  // pointer to it past the test object.
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void cleanup() { f_.reset(); }

  // Options mode gives the window the options title and the fixed 713 by 466 size, shows the
  // options half, and puts the plan operations frame at y 460. The SQL box starts with its
  // instruction text, and a double-click empties it.
  void theOptionsModeShowsTheOptionsHalfOnly() {
    open();
    QCOMPARE(f_->window->windowTitle(), QStringLiteral("选项设置"));
    QCOMPARE(f_->window->size(), QSize(713, 466));
    QVERIFY(f_->half().area().isVisible());
    QCOMPARE(f_->window->方案操作外形框->y(), 460);
    QCOMPARE(f_->c().发件密码框->echoMode(), QLineEdit::Password);
    QCOMPARE(
        f_->c().sql框->toPlainText(),
        QStringLiteral("你可以将批量导出的规则直接粘贴进来（无需删除无用文字），执行SQL命令时，可智能识别\n"
                       "删除id为99的文章>>DELETE FROM INFO WHERE ID=99\n"
                       "更多SQL语句：https://bbs.zorvqi.invalid/sql\n"
                       "双击可清空当前框 "));
    // A QPlainTextEdit takes mouse events on its viewport, so the double-click goes there and not
    // to the box itself.
    QTest::mouseDClick(f_->c().sql框->viewport(), Qt::LeftButton);
    QCOMPARE(f_->c().sql框->toPlainText(), QString());
    // Switching the same window to plan mode must hide the options half again.
    f_->window->prepareOpening(zorvqi::ui::kPlanMode);
    QVERIFY(!f_->half().area().isVisible());
  }

  void theMailFieldsLieOnTheLinesOfTheirCaptionsInsideTheArea() {
    open();
    const zorvqi::ui::OptionControls& c = f_->c();
    QCOMPARE(c.标签18->text(),
             QStringLiteral("收件人\n\n发件标题\n\n发件账号　　　　　　　　　　　　　　　　　　密码\n"));
    const int lineHeight = c.标签18->fontMetrics().lineSpacing();
    const auto onLine = [&](QWidget* field, int line) {
      return std::abs(field->geometry().center().y() -
                      (c.标签18->y() + line * lineHeight + lineHeight / 2)) <= 1;
    };
    QVERIFY(onLine(c.收件人框, 0));
    QVERIFY(onLine(c.发件标题框, 2));
    QVERIFY(onLine(c.发件账号框, 4));
    QVERIFY(onLine(c.发件密码框, 4));
    const QList<QWidget*> row{c.发件账号框, c.发件服务器框, c.发件密码框};
    // Left to right, each field of the account row must end before the next one begins.
    for (int i = 1; i < row.size(); ++i) QVERIFY(row[i - 1]->geometry().right() < row[i]->x());
    QVERIFY(c.发件服务器地址框->y() > c.发件服务器框->geometry().bottom());
    // The button's geometry is in its group's coordinates. Moving it by the group's position
    // brings it into the coordinates the group's own geometry uses.
    QVERIFY(c.分组框2->geometry().contains(c.测试并保存->geometry().translated(c.分组框2->pos())));
    QVERIFY(c.分组框2->geometry().bottom() < c.数据库框->y());
    // The last group must lie wholly inside the area, measured from the area's own origin.
    QVERIFY(QRect(QPoint(0, 0), f_->half().area().size()).contains(c.数据库框->geometry()));
  }

  // Every caption shows whole at the window's size: boxes and buttons as wide as their
  // captions, the caption block's last line inside its group, the controls on the lines of
  // their captions, no two controls of a row overlapping, everything above the status bar.
  void everyCaptionShowsWholeWithItsControlsOnItsLine() {
    open();
    const zorvqi::ui::OptionControls& c = f_->c();
    // Every button of the half must be at least as wide as its size hint. It may be shorter than
    // its hint only if it is at least 20 pixels high.
    for (const auto* button : f_->half().area().findChildren<QAbstractButton*>()) {
      QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
      QVERIFY2(button->height() >= std::min(button->sizeHint().height(), 20),
               qPrintable(button->objectName()));
    }
    QCOMPARE(c.透明标签1->text(),
             QStringLiteral("关键词筛选（含有关注关键词的资讯将被标记成重点文章。关键词以 < > "
                            "隔开）\n\n\n\n\n\n\n入库条件\n\n本机提醒\n\n跨屏提醒\n\n弹窗模式"));
    QVERIFY(c.透明标签1->height() >= c.透明标签1->sizeHint().height());
    // The caption's geometry is in 数据库框1's coordinates, so it is checked against that group's
    // rect() and not its geometry().
    QVERIFY(c.数据库框1->rect().contains(c.透明标签1->geometry()));
    const int lineHeight = c.透明标签1->fontMetrics().lineSpacing();
    // The same line formula as the mail test, with a tolerance of 2 pixels.
    const auto onLine = [&](const QWidget* control, int line) {
      return std::abs(control->geometry().center().y() -
                      (c.透明标签1->y() + line * lineHeight + lineHeight / 2)) <= 2;
    };
    const QList<QList<QWidget*>> rows{{c.组合框2, c.组合框3},
                                      {c.弹窗选择框, c.播放声音框, c.提醒电脑条件},
                                      {c.邮件选择框, c.微信选择框, c.qq框, c.post框, c.提醒手机条件},
                                      {c.弹窗模式框, c.按钮1}};
    const int lines[] = {7, 9, 11, 13};
    // The width of 入库条件 serves as the caption width for all four rows. The first control of each
    // row must start to its right, and each later control must start to the right of the one
    // before.
    const int captionRight =
        c.透明标签1->x() + c.透明标签1->fontMetrics().horizontalAdvance(QStringLiteral("入库条件"));
    for (int r = 0; r < rows.size(); ++r) {
      for (int i = 0; i < rows[r].size(); ++i) {
        QWidget* control = rows[r][i];
        QVERIFY2(onLine(control, lines[r]), qPrintable(control->objectName()));
        QVERIFY2(c.数据库框1->rect().contains(control->geometry()), qPrintable(control->objectName()));
        const int leftNeighbour = i == 0 ? captionRight : rows[r][i - 1]->geometry().right();
        QVERIFY2(leftNeighbour < control->x(), qPrintable(control->objectName()));
      }
    }
    // The label over the condition captions: its upper 25 pixels over the first box's row.
    const QRect label = c.透明标签2->geometry();
    // The label's 25-pixel line must fall in the gap between the two condition boxes, within 4
    // pixels either way. Its bottom must reach down to the second box's centre. The press test
    // below relies on this split.
    QVERIFY(label.top() + 25 > c.提醒电脑条件->geometry().bottom() - 4);
    QVERIFY(label.top() + 25 < c.提醒手机条件->y() + 4);
    QVERIFY(label.bottom() >= c.提醒手机条件->geometry().center().y());
    // The bottom 22 pixels of the 466-pixel window are left to the status bar.
    const QRect aboveStatusBar(0, 0, 713, 466 - 22);
    for (const QGroupBox* group : {c.栏目分类组, c.数据库框1, c.分组框2, c.数据库框})
      QVERIFY2(aboveStatusBar.contains(group->geometry()), qPrintable(group->objectName()));
    QVERIFY(c.数据库框1->geometry().bottom() < c.分组框2->y());
  }

  void categoriesPastedWithEmptyLinesSaveAsBracketedNames() {
    open();
    // Stored categories show one per line, each with its line break.
    QCOMPARE(f_->c().分类编辑框->toPlainText(), QStringLiteral("论坛\n新闻\n"));
    // Both the CRLF and the LF form, with blank lines between the names, must store the same
    // bracketed list. Blank lines are dropped and the pasted order is kept.
    for (const QString& pasted : {QStringLiteral("新闻\r\n\r\n论坛\r\n"), QStringLiteral("新闻\n\n论坛\n")}) {
      paste(*f_->c().分类编辑框, pasted);
      click(f_->c().保存栏目);
      QCOMPARE(f_->stored("类别"), std::string("<新闻><论坛>"));
    }
    QCOMPARE(f_->messages().back(),
             (std::pair<std::string, std::string>{"　保存成功！", "本设置将在软件下次启动时生效！"}));
    QCOMPARE(f_->dialogs.shown().back().icon, zorvqi::DialogIcon::Information);

    // An emptied box stores an empty category list. This is also the value the failed save below
    // must leave untouched.
    f_->c().分类编辑框->clear();
    click(f_->c().保存栏目);
    QCOMPARE(f_->stored("类别"), std::string());

    paste(*f_->c().分类编辑框, QStringLiteral("体育"));
    // A read-only settings file makes the save fail. The failure message must show, and the stored
    // list must stay as the previous save left it.
    QCOMPARE(::chmod(f_->settings.path().c_str(), 0400), 0);
    click(f_->c().保存栏目);
    QCOMPARE(f_->messages().back(), (std::pair<std::string, std::string>{"信息：", "保存失败，请重试！"}));
    QCOMPARE(f_->stored("类别"), std::string());
  }

  // A plan delete loads the option controls again: each category still shows once.
  // A plan's delete reloads the option controls.
  void aDeleteDoesNotDoubleTheCategories() {
    // One plan in class 1. Deleting it reloads the option controls, and the check is that the
    // reload replaces the category text rather than appending to it. The save and the two entries
    // of 栏目下拉框 confirm this.
    open("[配置]\r\n类别=<论坛><新闻>\r\n", "INSERT INTO rule(id, name, class) VALUES (1, 'x', 1);");
    QTreeWidget& list = *f_->window->项目列表框;
    QCOMPARE(list.topLevelItemCount(), 1);
    list.setCurrentItem(list.topLevelItem(0));
    f_->window->planList().删除->trigger();
    QCOMPARE(list.topLevelItemCount(), 0);
    QCOMPARE(f_->c().分类编辑框->toPlainText(), QStringLiteral("论坛\n新闻\n"));
    click(f_->c().保存栏目);
    QCOMPARE(f_->stored("类别"), std::string("<论坛><新闻>"));
    QCOMPARE(f_->window->controls().栏目下拉框->count(), 2);
  }

  void anExportOfThreePlansInChatTextImportsWithEitherLineBreak() {
    open();
    // The export sits between a chat header line and a trailing line, as when pasted from a chat.
    // 丙's adds a single quote inside a name.
    const QString text = QStringLiteral("张三 10:01:02\r\n") +
                         exportOf({plan("甲", 1), plan("乙", 2), plan("丙's", 1)}) +
                         QStringLiteral("收到请回复)\r\n");
    for (const QString& pasted :
         {text, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))}) {
      // Each pass starts on an empty rule table, so both passes expect exactly three successes.
      f_->database.runStatement("delete from rule");
      QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
      QCOMPARE(runSql(pasted), (Messages{{"SQL执行完成", "成功数：3 失败数：0" + kClipboardNote}}));
      // With no failed statement, the run leaves an empty clipboard. This replaces the pasted text
      // the clipboard held.
      QCOMPARE(QGuiApplication::clipboard()->text(), QString());
      QCOMPARE(f_->scalar("select group_concat(name, ',') from rule"), std::string("甲,乙,丙's"));
      QCOMPARE(f_->scalar("select regular from rule where name='乙'"),
               std::string("<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>"));
    }
    QVERIFY(!f_->c().sql框->toPlainText().isEmpty());  // the box keeps its text

    // What 刷新方案列表 then loads: the plans under their categories.
    const zorvqi::PlanLoad load = zorvqi::loadPlans(f_->database, f_->settings, f_->dialogs);
    QCOMPARE(load.status, zorvqi::PlanLoadStatus::Loaded);
    QCOMPARE(load.tree.categories.size(), std::size_t{2});
    QCOMPARE(load.tree.categories[0].children.size(), std::size_t{2});
    QVERIFY(gbkToUtf8(load.tree.categories[0].children[1].text).starts_with("丙's ["));
    QVERIFY(gbkToUtf8(load.tree.categories[1].children[0].text).starts_with("乙 ["));
  }

  void failedAndRefusedPiecesAreCountedAndCopied() {
    open();
    zorvqi::PlanValues cut = plan("乙", 2);
    // A CRLF inside the UA field splits this plan's statement at that line break. The first piece
    // is refused as an unclosed quote, as the copied text shows.
    cut.ua = "User-Agent:Mozilla/5.0 (X11)\r\nAccept: */*";
    const QString text =
        exportOf({plan("甲", 1), cut}) + QStringLiteral("insert_zorvqi into info(title,url) values('x','y')");
    const Messages shown = runSql(text);
    QCOMPARE(shown, (Messages{{"SQL执行完成", "成功数：1 失败数：2" + kClipboardNote}}));
    const QString copied = QGuiApplication::clipboard()->text();
    // Each failed piece is copied followed by a "-- 原因：" line with its reason, and the
    // insert_zorvqi marker is written back as plain insert.
    QVERIFY2(copied.endsWith(QStringLiteral("'User-Agent:Mozilla/5.0 (X11)\r\n-- 原因：引号没有闭合\r\n"
                                            "insert into info(title,url) values('x','y')\r\n"
                                            "-- 原因：不是向 rule 表插入数据的语句\r\n")),
             qPrintable(copied));
    QCOMPARE(f_->scalar("select count(*) from rule"), std::string("1"));
    QCOMPARE(f_->scalar("select count(*) from info"), std::string("0"));
  }

  // Text without an export marker runs as one statement, after the placeholders are converted, and
  // reports one result. With two statements separated by a semicolon, only the first takes effect,
  // so id 2 keeps 'b'. A failure shows SQLite's error text after the fixed message.
  void freeTextRunsAsOneStatementWithItsPlaceholdersConverted() {
    open("[配置]\r\n", "INSERT INTO rule (id, name, regular) VALUES (1, 'a', ''), (2, 'b', '');");
    QCOMPARE(runSql(QStringLiteral("update rule set regular='<a>[var]</a>' where id=1")),
             (Messages{{"SQL执行结果", "执行成功，重启软件可看到效果！"}}));
    QCOMPARE(f_->scalar("select regular from rule where id=1"), std::string("<a>(.*?)</a>"));
    QCOMPARE(
        runSql(QStringLiteral("update rule set name='x' where id=1;\nupdate rule set name='y' where id=2")),
        (Messages{{"SQL执行结果", "执行成功，重启软件可看到效果！"}}));
    QCOMPARE(f_->scalar("select group_concat(name, ',') from rule"), std::string("x,b"));
    QCOMPARE(runSql(QStringLiteral("update nosuch set x=1")),
             (Messages{{"SQL执行结果", "失败，请检查SQL语句！\r\nno such table: nosuch"}}));
  }

  // Another program holds the file's write lock until a timer on the UI thread lets it go: the
  // import can only finish if the UI thread runs meanwhile.
  void anExportOfAThousandPlansImportsWhileTheWindowKeepsRunning() {
    // 1000 copies give the statement count checked in the final message.
    open();
    paste(*f_->c().sql框, exportOfMany(1000));
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(f_->file("zorv.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the file's write lock on a second connection. The import's writes must
    // wait for it.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    bool released = false;
    // The timer runs only while the UI thread handles events. `released` being true after the wait
    // shows the thread kept running during the import.
    QTimer::singleShot(
        200, [&] { released = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; });
    const std::size_t before = f_->dialogs.shown().size();

    QPushButton* button = f_->c().按钮_执行SQL;
    button->click();
    // Right after the click, the button is disabled and the busy cursor is set, but no result
    // dialog has been shown yet. The result arrives later on the UI thread.
    QVERIFY(!button->isEnabled());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QCOMPARE(f_->dialogs.shown().size(), before);

    QVERIFY(QTest::qWaitFor([&] { return button->isEnabled(); }, kImportWaitMs));
    // The second connection is closed only after the wait, because the timer lambda uses it.
    sqlite3_close(other);
    QVERIFY(released);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(f_->messages().back(),
             (std::pair<std::string, std::string>{"SQL执行完成", "成功数：1000 失败数：0" + kClipboardNote}));
    // max(name) compares text, so 方案999 sorts above 方案1000 ('9' comes after '1'). sum(isdo) of 0
    // shows every imported plan stored isdo 0.
    QCOMPARE(f_->scalar("select count(*)||'/'||sum(isdo)||'/'||max(name) from rule"),
             std::string("1000/0/方案999"));
  }

  // The window goes while its import runs: the import ends and keeps its plans, its result is
  // dropped, the cursor is restored.
  void closingTheWindowDuringAnImportDropsItsResult() {
    // 300 plans keep the import running when the window is destroyed right after the click.
    open();
    paste(*f_->c().sql框, exportOfMany(300));
    const std::size_t before = f_->dialogs.shown().size();
    f_->c().按钮_执行SQL->click();
    f_->window.reset();
    // Destroying the window restores the cursor at once, before the import ends.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The wait lets any result queued for the UI thread arrive. The unchanged dialog count shows
    // the result was dropped.
    QTest::qWait(50);
    QCOMPARE(f_->dialogs.shown().size(), before);
    QCOMPARE(f_->scalar("select count(*) from rule"), std::string("300"));
  }

  // The options show the settings as loaded, not as stored, and a save stores what they show.
  void theReminderControlsShowTheLoadedSettingsAndSaveThem() {
    // The stored settings differ from what the controls must show. The empty recipient turns mail
    // off, 条件通知手机=真 shows unchecked, and the empty pair in 关键词1 is not shown.
    open(
        "[配置]\r\n提醒方式=1000110\r\n收件人账号=\r\n发件人账号=me\r\n条件通知手机=真\r\n条件通知电脑=真\r\n"
        "关键词1=<快讯><>\r\n关键词0=<广告>\r\n入库条件=1\r\n不关弹窗=1\r\n");
    zorvqi::ui::OptionControls& c = f_->c();
    QVERIFY(!c.邮件选择框->isChecked());  // forced off: no recipient
    QVERIFY(c.弹窗选择框->isChecked());
    QVERIFY(!c.播放声音框->isChecked());
    QVERIFY(!c.提醒手机条件->isChecked());  // no phone channel is on
    QVERIFY(c.提醒电脑条件->isChecked());
    QVERIFY(c.弹窗模式框->isChecked());
    QCOMPARE(c.编辑框1->text(), QStringLiteral("<快讯>"));
    QCOMPARE(c.编辑框2->text(), QStringLiteral("<广告>"));
    QCOMPARE(c.组合框2->currentIndex(), 1);
    QCOMPARE(c.组合框3->currentIndex(), 0);

    // One change to a box and one cleared keyword field. The saved reminder string differs from
    // the loaded one in exactly two digits, one for the forced-off mail box and one for the sound
    // box turned on.
    c.播放声音框->setChecked(true);
    c.编辑框2->clear();
    click(c.按钮1);
    QCOMPARE(f_->stored("提醒方式"), std::string("1001010"));
    QCOMPARE(f_->stored("条件通知手机"), std::string("假"));
    QCOMPARE(f_->stored("条件通知电脑"), std::string("真"));
    QCOMPARE(f_->stored("关键词1"), std::string("<快讯>"));
    QCOMPARE(f_->stored("关键词0"), std::string());  // one space, read back trimmed
    QCOMPARE(f_->stored("入库条件"), std::string("1"));
    // The save calls the popup hook once and puts the new settings in force, as the current
    // reminder settings show.
    QCOMPARE(f_->popupsEnsured, 1);
    QVERIFY(f_->reminders.current()->sound);
    QVERIFY(f_->reminders.current()->excludeKeywords.empty());
  }

  // A stored index that names no entry of its list shows the first entry, and saves as it.
  void storedIndexesOutsideTheirListsShowAndSaveTheFirstEntry_data() {
    // Each row gives a stored-condition value and a mail-server value that name no entry: past the
    // end, negative, or not a number.
    QTest::addColumn<QString>("storeCondition");
    QTest::addColumn<QString>("server");
    QTest::newRow("past the end") << "5"
                                  << "7";
    QTest::newRow("negative") << "-1"
                              << "-3";
    QTest::newRow("not a number") << "x"
                                  << "@";
  }
  void storedIndexesOutsideTheirListsShowAndSaveTheFirstEntry() {
    QFETCH(QString, storeCondition);
    QFETCH(QString, server);
    open("[配置]\r\n入库条件=" + storeCondition.toStdString() + "\r\n发件服务器=" + server.toStdString() +
         "\r\n");
    zorvqi::ui::OptionControls& c = f_->c();
    // Both lists fall back to their first entry. The mail account read from the controls carries
    // server index 0, and the save writes the condition as 0.
    QCOMPARE(c.组合框2->currentIndex(), 0);
    QCOMPARE(c.组合框2->currentText(), QStringLiteral("入库所有新文章"));
    QCOMPARE(c.发件服务器框->currentIndex(), 0);
    QVERIFY(!c.发件服务器框->currentText().isEmpty());
    QCOMPARE(zorvqi::ui::mailAccountFields(c).serverIndex, 0);
    click(c.按钮1);
    QCOMPARE(f_->stored("入库条件"), std::string("0"));
  }

  void theLabelOverTheConditionCaptionsTogglesTheBoxUnderThePress() {
    open();
    zorvqi::ui::OptionControls& c = f_->c();
    // Presses at y 10 and y 24 fall in the label's upper 25 pixels and toggle 提醒电脑条件. The press at
    // y 30 falls below and toggles 提醒手机条件. The second press on the upper part unchecks the
    // computer box again.
    QTest::mousePress(c.透明标签2, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(c.提醒电脑条件->isChecked());
    QVERIFY(!c.提醒手机条件->isChecked());
    QTest::mousePress(c.透明标签2, Qt::LeftButton, {}, QPoint(10, 30));
    QVERIFY(c.提醒手机条件->isChecked());
    QTest::mousePress(c.透明标签2, Qt::LeftButton, {}, QPoint(10, 24));
    QVERIFY(!c.提醒电脑条件->isChecked());
  }

  void thePushBoxesOpenTheirDialogs() {
    open();
    zorvqi::ui::OptionControls& c = f_->c();
    // The queued input answers the dialog opened by the 微信 box, which stores it as wxkey. With no
    // input queued, the 提醒 post box's dialog counts as cancelled and the box stays unchecked.
    f_->dialogs.queueInput(std::string("k1"));
    click(c.微信选择框);
    QVERIFY(c.微信选择框->isChecked());
    QCOMPARE(f_->stored("wxkey"), std::string("k1"));
    click(c.post框);  // cancelled
    QVERIFY(!c.post框->isChecked());
    QCOMPARE(f_->messages().back().second, std::string("你取消了输入"));
    // With one Yes answer queued, two clicks on the qq box leave it checked and open exactly one
    // page.
    f_->dialogs.queueAnswer(zorvqi::DialogAnswer::Yes);
    click(c.qq框);
    click(c.qq框);
    QVERIFY(c.qq框->isChecked());
    QCOMPARE(f_->pagesOpened.size(), std::size_t{1});
  }

  void theMailFieldsRoundTripThroughTestAndSave() {
    // A local SMTP server on a clear (unencrypted) address. The test-and-save sends through it,
    // and the status line reports an unencrypted send.
    zorvqi::testing::LoopbackSmtpServer server;
    QVERIFY(server.started());
    open(
        "[配置]\r\n收件人账号=old@example.org\r\n发件人账号=me\r\n发件人密码=secret\r\n发件服务器=2\r\n"
        "邮件标题=旧\r\n发件服务器地址=" +
        server.clearAddress() + "\r\n");
    zorvqi::ui::OptionControls& c = f_->c();
    QCOMPARE(c.收件人框->text(), QStringLiteral("old@example.org"));
    QCOMPARE(c.发件密码框->text(), QStringLiteral("secret"));
    // The stored server index 2 shows as @126.com.
    QCOMPARE(c.发件服务器框->currentText(), QStringLiteral("@126.com"));
    QCOMPARE(c.发件服务器地址框->text(), QString::fromStdString(server.clearAddress()));
    QCOMPARE(c.发件服务器证书框->text(), QString());

    c.收件人框->setText(QStringLiteral("new@example.org"));
    c.发件标题框->setText(QStringLiteral("新标题"));
    c.发件服务器框->setCurrentIndex(0);
    click(c.测试并保存);
    QCOMPARE(f_->messages().back().second, std::string("保存成功！"));
    QCOMPARE(f_->stored("收件人账号"), std::string("new@example.org"));
    QCOMPARE(f_->stored("邮件标题"), std::string("新标题"));
    QCOMPARE(f_->stored("发件服务器"), std::string("0"));
    // The untouched password field saves the stored password again.
    QCOMPARE(f_->stored("发件人密码"), std::string("secret"));
    QCOMPARE(f_->status.lines.back(), std::string("已发邮件通知（未加密）"));
    // The saved account is in force, and the window opened again shows it.
    QCOMPARE(f_->reminders.current()->recipient, std::string("new@example.org"));
    QCOMPARE(f_->reminders.current()->mailSubject, utf8ToGbk("新标题"));
    c.收件人框->clear();
    c.发件标题框->clear();
    // Emptied fields reloaded from the settings show the saved values, so the save reached the
    // settings file.
    f_->half().loadOptionControls();
    QCOMPARE(c.收件人框->text(), QStringLiteral("new@example.org"));
    QCOMPARE(c.发件标题框->text(), QStringLiteral("新标题"));

    // With a wrong password the send fails, the error gives the reason, and the stored password
    // stays the last good one.
    c.发件密码框->setText(QStringLiteral("wrong"));
    click(c.测试并保存);
    QCOMPARE(f_->messages().back().first, std::string("保存出错"));
    QVERIFY(f_->messages().back().second.starts_with("可能是账号密码不匹配导致的！\r\n原因："));
    QCOMPARE(f_->stored("发件人密码"), std::string("secret"));
  }
};

QTEST_MAIN(OptionsHalfTest)
#include "options_half_test.moc"
