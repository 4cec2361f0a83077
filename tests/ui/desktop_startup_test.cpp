// Start-up of the desktop program on a temporary program directory: the refusals, the
// database that does not open, the window's size, place and list appearance, the title, the
// interval, the tray, the browser box and its news page, and the hot key.
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QtTest>

#include "app/startup_refusals.h"
#include "app/window_settings.h"
#include "desktop_fixture.h"
#include "store/cookie_jar.h"
#include "store/load_plans.h"
#include "store/plan_options.h"
#include "ui/qtsupport/ui_thread.h"

using namespace zorvqi::testing;
using zorvqi::app::StartResult;
using Messages = std::vector<std::pair<std::string, std::string>>;

// QTest::addColumn and QFETCH need a registered metatype, so without this HotKeyGrab could not be
// a data column in anUnavailableHotKeyIsReportedInTheStatusBox_data.
Q_DECLARE_METATYPE(zorvqi::ui::HotKeyGrab)

namespace {

const char* const kBrowserMissing =
    "浏览器支持库 ewe.dll 缺失，无法工作！ \r\nError：File ‘wke.dll’ missing\r\n\r\n\r\n请到 汐昙云栈博客 "
    "下载完整版本！";
const char* const kDatabaseMissing =
    "数据库文件 zorv.sdb 缺失，无法工作！ \r\nError：Database file ‘zorv.db’ missing\r\n\r\n\r\n请到 "
    "汐昙云栈博客 "
    "下载完整版本！";

// The primary screen's geometry gives the expected centred position, so the check holds on
// whatever display runs the test.
QRect screenGeometry() {
  return QGuiApplication::primaryScreen()->geometry();
}

}  // namespace

class DesktopStartupTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;

 private slots:
  // Installs this test's pump as the thread pump for every test slot; cleanupTestCase clears it
  // again before the member is destroyed with the test object, so nothing keeps the pointer
  // afterwards.
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }

  // The browser library is checked first: with it missing the database is never opened, even
  // when it is there, and only the browser message shows.
  void aMissingBrowserLibraryRefusesBeforeTheDatabase_data() {
    QTest::addColumn<bool>("databaseThere");
    QTest::newRow("database missing too") << false;
    QTest::newRow("database there") << true;
  }
  void aMissingBrowserLibraryRefusesBeforeTheDatabase() {
    QFETCH(bool, databaseThere);
    ProgramDirectory dir;
    // The added database has a single plan row, so the second case differs from the first only in
    // the database file being there.
    if (databaseThere) dir.addDatabase(planRow(1, 1, "甲", 1));
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Refused);
    // Exactly one message, the browser one: the database check never runs, so its message never
    // joins the list.
    QCOMPARE(test.messages(), (Messages{{"启动失败", kBrowserMissing}}));
    QCOMPARE(test.dialogs.shown()[0].icon, zorvqi::DialogIcon::Error);
    QVERIFY(!test.database.isOpen());
    QVERIFY(!test.program->window().isVisible());
    QVERIFY(test.tray.shown.empty());
  }

  void aMissingDatabaseRefuses() {
    ProgramDirectory dir;
    dir.addBrowserLibrary();
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Refused);
    QCOMPARE(
        test.messages(),
        (Messages{{"启动失败", std::string(kDatabaseMissing) + "\r\n\r\n查找位置：" + dir.file("zorv.db")}}));
    QCOMPARE(test.dialogs.shown()[0].icon, zorvqi::DialogIcon::Error);
    QVERIFY(!test.program->window().isVisible());
    // A refused start-up leaves no settings file behind in the program directory.
    QVERIFY(!std::filesystem::exists(dir.file("zorvqi.ini")));
  }

  // A file that is no database: the open fails, 运行 is disabled, start-up goes on and the
  // plan loading reports that there are no plans.
  void aDatabaseThatDoesNotOpenKeepsTheWindowWithoutRun() {
    ProgramDirectory dir;
    dir.addBrowserLibrary();
    dir.addGarbageDatabase();
    // A single category in the settings gives the one top-level node checked below; with the
    // database unreadable it gets no plan children.
    dir.writeSettings("[配置]\n类别=<论坛>\n");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    // Two messages in this order: the failed open comes first, and then plan loading reports that
    // there are no plans, converted from GBK for the comparison.
    QCOMPARE(test.messages(), (Messages{{"信息：", "数据库打开失败！\r\n原因：file is not a database"},
                                        {"信息：", zorvqi::gbkToUtf8(zorvqi::kNoPlansMessage)}}));
    QVERIFY(test.program->window().isVisible());
    QVERIFY(!test.program->window().运行->isEnabled());
    QCOMPARE(test.program->window().栏目框->topLevelItemCount(), 1);
    QCOMPARE(test.program->window().栏目框->topLevelItem(0)->childCount(), 0);
  }

  void theWindowTakesItsSizeFromTheSettings_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QSize>("size");
    QTest::newRow("stored size") << QStringLiteral("宽度=640\n高度=480\n") << QSize(640, 480);
    // A stored size larger than the screen is kept as it is rather than clipped.
    QTest::newRow("wider than the screen") << QStringLiteral("宽度=1201\n高度=903\n") << QSize(1201, 903);
    // Qt makes no 0 x 0 window, and a frameless one would be lost: the design size stands in.
    QTest::newRow("no size stored") << QString() << QSize(1000, 618);
    // A missing or negative height falls back to 618 on its own, while the stored width of 700 is
    // still kept.
    QTest::newRow("only a width") << QStringLiteral("宽度=700\n") << QSize(700, 618);
    QTest::newRow("negative height") << QStringLiteral("宽度=700\n高度=-5\n") << QSize(700, 618);
  }
  void theWindowTakesItsSizeFromTheSettings() {
    QFETCH(QString, settings);
    QFETCH(QSize, size);
    ProgramDirectory dir;
    makeCompleteDirectory(dir, settings.toStdString());
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    QCOMPARE(window.size(), size);
    // The window is centred for the size it actually got, so the fallback sizes are centred too.
    QCOMPARE(window.pos(), zorvqi::app::centredPosition(screenGeometry(), size));
    // The resize rules have placed the controls for that size.
    QCOMPARE(window.关闭按钮->x(), size.width() - 40);
    QCOMPARE(window.状态框->y(), size.height() - 30);
  }

  // Each coordinate is computed in floating point and truncated toward zero, so half a pixel
  // off-screen is 0, not -1.
  void centringTruncatesTowardZero_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("position");
    // On the 800 x 600 screen, (800 - 601) / 2 = 99.5 and (600 - 401) / 2 = 99.5, and both
    // truncate to 99.
    QTest::newRow("smaller") << QSize(601, 401) << QPoint(99, 99);
    // (800 - 801) / 2 = -0.5 truncates toward zero to 0, where flooring would give -1.
    QTest::newRow("half a pixel larger") << QSize(801, 601) << QPoint(0, 0);
    // (800 - 1000) / 2 = -100 exactly, while (600 - 618) / 2 = -9.
    QTest::newRow("larger") << QSize(1000, 618) << QPoint(-100, -9);
    // -1.5 on both axes truncates to -1, not -2.
    QTest::newRow("three halves larger") << QSize(803, 603) << QPoint(-1, -1);
  }
  void centringTruncatesTowardZero() {
    QFETCH(QSize, window);
    QFETCH(QPoint, position);
    QCOMPARE(zorvqi::app::centredPosition(QRect(0, 0, 800, 600), window), position);
    // The same screen moved 1920 pixels right shifts the result by exactly that offset, so the
    // centring is relative to the screen's origin.
    QCOMPARE(zorvqi::app::centredPosition(QRect(1920, 0, 800, 600), window), position + QPoint(1920, 0));
  }

  void rowHeightAndColoursComeFromTheSettings_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    const QColor base = QPalette().color(QPalette::Base);
    const QColor alternate = QPalette().color(QPalette::AlternateBase);
    // A row height of 17 is replaced by 30, as is a missing one, while 18 is kept, so 18 is the
    // smallest height that stays as stored.
    QTest::newRow("17 becomes 30") << QStringLiteral("行高=17\n") << 30 << base << alternate;
    QTest::newRow("18 stays") << QStringLiteral("行高=18\n") << 18 << base << alternate;
    QTest::newRow("missing") << QString() << 30 << base << alternate;
    // Colour values are 0x00BBGGRR.
    QTest::newRow("colours") << QStringLiteral("行高=40\n行色1=255\n行色2=16711680\n") << 40
                             << QColor(255, 0, 0) << QColor(0, 0, 255);
    // 15790320 is 0xF0F0F0, giving 240 on each channel; a stored 0 is taken as black rather than
    // as no colour.
    QTest::newRow("a stored 0 is black")
        << QStringLiteral("行色1=0\n行色2=15790320\n") << 30 << QColor(0, 0, 0) << QColor(240, 240, 240);
  }
  void rowHeightAndColoursComeFromTheSettings() {
    QFETCH(QString, settings);
    QFETCH(int, rowHeight);
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    ProgramDirectory dir;
    makeCompleteDirectory(dir, settings.toStdString());
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    QTableView& list = *test.program->window().文章列表框;
    QCOMPARE(list.verticalHeader()->defaultSectionSize(), rowHeight);
    // Alternating rows stay on in every case, so the second colour is always the one in use for
    // every other row.
    QVERIFY(list.alternatingRowColors());
    QCOMPARE(list.palette().color(QPalette::Base), first);
    QCOMPARE(list.palette().color(QPalette::AlternateBase), second);
  }

  void titleIntervalAndTrayComeFromTheSettings() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "别名=我的监控\n频率=45\n");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    QCOMPARE(window.软件名标签->text(), QStringLiteral("我的监控"));
    QCOMPARE(window.频率框->text(), QStringLiteral("45"));
    // The tray is shown once at start-up, with the normal image; its tip is the welcome line
    // followed by the alias on a second line.
    QCOMPARE(test.tray.shown.size(), std::size_t{1});
    QCOMPARE(test.tray.shown[0].image, zorvqi::ui::TrayImage::Normal);
    QCOMPARE(test.tray.shown[0].tip, QStringLiteral("欢迎使用汐昙新文章监控提醒！\n我的监控"));
    QCOMPARE(window.运行->text(), QStringLiteral("监控勾选"));
    QVERIFY(window.运行->isEnabled());
  }

  void anEmptyAliasAndIntervalKeepTheDefaults() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    QCOMPARE(test.program->window().软件名标签->text(), QStringLiteral("汐昙新文章监控提醒"));
    QCOMPARE(test.program->window().频率框->text(), QStringLiteral("600"));
    // The default alias appears both as the title and as the second line of the tray tip.
    QVERIFY(test.tray.shown.at(0).tip.endsWith(QStringLiteral("\n汐昙新文章监控提醒")));
  }

  // The plan tree shows the categories expanded and the plans checked from isdo; a disabled
  // plan has no node but is in the plan table.
  void thePlansFillTheTree() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    // A complete directory starts with no messages at all, so any dialog here would be a
    // regression.
    QCOMPARE(test.messages(), Messages{});
    const QTreeWidget& tree = *test.program->window().栏目框;
    QCOMPARE(tree.topLevelItemCount(), 2);
    QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("论坛"));
    QCOMPARE(tree.topLevelItem(1)->text(0), QStringLiteral("新闻"));
    QVERIFY(tree.topLevelItem(0)->isExpanded() && tree.topLevelItem(1)->isExpanded());
    // A plan's node reads its name followed by its id in brackets, and the second forum plan is
    // unchecked because of its stored isdo.
    QCOMPARE(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("论坛甲 [1]"));
    QCOMPARE(tree.topLevelItem(0)->child(1)->checkState(0), Qt::Unchecked);
    QCOMPARE(tree.topLevelItem(1)->childCount(), 1);
    // Plan selection lists the nodes in tree order, by id and checked state; plan 4 is disabled,
    // so it has no node here, yet the plan table still has its row.
    const std::vector<zorvqi::PlanNodeState> expected = {{1, true}, {2, false}, {3, true}};
    const auto nodes = test.program->planSelection().planNodes();
    QCOMPARE(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      QCOMPARE(nodes[i].planId, expected[i].planId);
      QCOMPARE(nodes[i].checked, expected[i].checked);
    }
    QVERIFY(test.state.plans.current()->hasRow(4));
  }

  // The browser view sits on 浏览器框, shows the companion service's news page, and a right
  // press inside it pops up 右击浏览器.
  void theBrowserBoxShowsTheNewsPage() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    // The journal is opened before start-up so that it records every call the program makes into
    // the library.
    const EweStandinJournal journal(dir.file("ewe.dll"));
    QVERIFY(journal.loaded());
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    zorvqi::ui::MainWindow& window = test.program->window();
    QVERIFY(test.program->companion().running());
    const std::vector<std::string> lines = journal.lines();
    QVERIFY(!lines.empty());
    QVERIFY(lines.size() >= 2);
    // The storage directory is set before the window is created, and that window is made on 浏览器框
    // itself, identified by its pointer value.
    QCOMPARE(lines[0], "wkeSetStorageDirectory " + dir.file("browser"));
    QCOMPARE(lines[1],
             "wkeCreateWindow " + std::to_string(reinterpret_cast<std::uintptr_t>(window.浏览器框)));
    // The last call loads the news page from the companion service's base address, so the service
    // must already be running by then.
    QCOMPARE(lines.back(), "wkeLoadURL " + test.program->companion().baseAddress() +
                               "/zt/softnews.php?n=zorvqi&v=2.5&s=win10&m=");
    QWidget* view = test.program->browser().viewWindow();
    QVERIFY(view && view->parentWidget() == window.浏览器框);
    QVERIFY(!window.右击浏览器->isVisible());
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(20, 20));
    QTRY_VERIFY(window.右击浏览器->isVisible());
    // The menu is hidden again before the test returns.
    window.右击浏览器->hide();
  }

  // From start-up on, a login made in the browser box reaches the jar of the plans on it.
  void theBrowserBoxFeedsTheJarOfThePlansOnIt() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    {
      zorvqi::Database store;
      QVERIFY(store.openStore(dir.file("zorv.db")));
      // Sets the jar option on plan 1 so that its plans take cookies from the browser box; the
      // journal then shows the program watching cookie writes.
      QVERIFY(zorvqi::writePlanOption(store, 1, zorvqi::kCookieJarOption, "1"));
    }
    const EweStandinJournal journal(dir.file("ewe.dll"));
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    const std::vector<std::string> lines = journal.lines();
    QVERIFY(std::find(lines.begin(), lines.end(), "wkeWatchCookies SET") != lines.end());
    journal.changeCookie({"127.0.0.1", "/", "sid", "abc", 0, 0, 1}, false);
    journal.changeCookie({"other.example", "/", "sid", "xyz", 0, 0, 1}, false);
    const std::vector<zorvqi::JarCookie> jar = zorvqi::listJarCookies(test.database, "");
    QCOMPARE(jar.size(), std::size_t{1});
    QCOMPARE(jar[0].host + " " + jar[0].name + "=" + jar[0].value, std::string("127.0.0.1 sid=abc"));
  }

  void theHotKeyTogglesTheWindow() {
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    // The stub reports the key as grabbed, so start-up puts no notice about it in the status box.
    test.hotKey.result = zorvqi::ui::HotKeyGrab::Grabbed;
    QCOMPARE(test.program->start(), StartResult::Started);
    // The key asked for is Alt+Q, with no other modifier.
    QCOMPARE(test.hotKey.modifiers, Qt::KeyboardModifiers(Qt::AltModifier));
    QCOMPARE(test.hotKey.key, Qt::Key_Q);
    QVERIFY(!QString::fromStdString(test.status()).contains(QStringLiteral("Alt+Q")));
    zorvqi::ui::MainWindow& window = test.program->window();
    // The first press hides the visible window, and the second shows it again in normal state, not
    // minimized.
    test.hotKey.pressed();
    QVERIFY(!window.isVisible());
    test.hotKey.pressed();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
  }

  void anUnavailableHotKeyIsReportedInTheStatusBox_data() {
    QTest::addColumn<zorvqi::ui::HotKeyGrab>("grab");
    QTest::addColumn<QString>("line");
    // Each refusal reason yields its own status line that names Alt+Q; both lines end in the
    // status box's separator.
    QTest::newRow("no global keys") << zorvqi::ui::HotKeyGrab::Unsupported
                                    << QStringLiteral(
                                           "快捷键 Alt+Q 不可用：这个桌面不支持全局快捷键（需要 X11） - ");
    QTest::newRow("held by another program")
        << zorvqi::ui::HotKeyGrab::Taken << QStringLiteral("快捷键 Alt+Q 不可用：已被其他程序占用 - ");
  }

  void anUnavailableHotKeyIsReportedInTheStatusBox() {
    QFETCH(zorvqi::ui::HotKeyGrab, grab);
    QFETCH(QString, line);
    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    TestProgram test(dir);
    test.hotKey.result = grab;
    QCOMPARE(test.program->start(), StartResult::Started);
    const QString status = QString::fromStdString(test.status());
    QVERIFY2(status.contains(line), qPrintable(status));
    // The hot key line is added after the welcome line, which still opens the status box.
    QVERIFY(status.startsWith(QStringLiteral("欢迎使用汐昙新文章监控提醒！\r\n")));
  }

  // A gzip.dll that is there but does not load is said once, and taken as missing.
  void anUnloadableGzipModuleIsReportedInTheStatusBox() {
    const QString line = QStringLiteral("gzip.dll 无法加载，已按缺失处理 - ");
    {
      ProgramDirectory missing;
      makeCompleteDirectory(missing, "");
      TestProgram withoutModule(missing);
      QCOMPARE(withoutModule.program->start(), StartResult::Started);
      // Without any gzip.dll the status box says nothing of the module, so only an unloadable file
      // is reported.
      QVERIFY(!QString::fromStdString(withoutModule.status()).contains(QStringLiteral("gzip.dll")));
    }

    ProgramDirectory dir;
    makeCompleteDirectory(dir, "");
    // The bytes are not a loadable library, so loading fails and the module is then handled as
    // missing.
    writeFileBytes(dir.file("gzip.dll"), "not a shared object");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    const QString status = QString::fromStdString(test.status());
    // The line appears exactly once and raises no dialog.
    QCOMPARE(status.count(line), 1);
    QCOMPARE(test.messages(), Messages{});
  }
};

QTEST_MAIN(DesktopStartupTest)
#include "desktop_startup_test.moc"
