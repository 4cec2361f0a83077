// The popup list on real widgets under the offscreen platform: its rows, modes, colours,
// shape mask, control ball, close requests and auto-clear.
#include <QDesktopServices>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

#include "base/event_pump.h"
#include "text/charset.h"
#include "ui/popup/popup_reminder.h"
#include "ui/qtsupport/ui_thread.h"

using namespace std::chrono_literals;
using zorvqi::utf8ToGbk;

namespace {

class RecordingStatus : public zorvqi::StatusLines {
 public:
  std::vector<std::string> lines;
  void appendStatus(const std::string& text) override { lines.push_back(zorvqi::gbkToUtf8(text)); }
};

// Catches what would go to the default browser.
class BrowserStandin : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

zorvqi::ReminderSettings popupOn() {
  zorvqi::ReminderSettings settings;
  settings.popup = true;
  settings.computerCondition = 1;
  return settings;
}

QColor listBackground(const zorvqi::ui::PopupWindow& window) {
  return window.弹窗列表框->palette().color(QPalette::Base);
}

}  // namespace

class PopupWindowTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  zorvqi::ReminderSettingsSlot settings_;
  RecordingStatus status_;
  int toggles_ = 0;
  int trayResets_ = 0;
  int exits_ = 0;
  QPoint pointer_{-1000, -1000};
  std::unique_ptr<zorvqi::ui::PopupReminder> popup_;

  zorvqi::ui::PopupWindow& window() { return *popup_->window(); }
  void makePopup(std::chrono::milliseconds tick = 1000ms) {
    popup_ = std::make_unique<zorvqi::ui::PopupReminder>(
        zorvqi::ui::PopupActions{.toggleMainWindow = [this] { ++toggles_; },
                                 .resetTray = [this] { ++trayResets_; },
                                 .exitProgram = [this] { ++exits_; }},
        status_, settings_, zorvqi::ui::PopupTiming{tick, [this] { return pointer_; }});
    popup_->ensureWindow();
  }
  QStringList titles() {
    QStringList shown;
    for (int i = 0; i < window().rowCount(); ++i) shown.append(window().弹窗列表框->topLevelItem(i)->text(0));
    return shown;
  }
  void add(const char* title, const char* address, bool key = false) {
    popup_->addRow(utf8ToGbk(title), address, key);
  }
  bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    return zorvqi::threadPump().waitUntil(condition, zorvqi::SteadyClock::now() + limit) ==
           zorvqi::WaitResult::Satisfied;
  }
  // A point inside the text of the top row, on the screen.
  QPoint onTopRow() {
    const QRect row = window().弹窗列表框->visualItemRect(window().弹窗列表框->topLevelItem(0));
    return window().弹窗列表框->viewport()->mapToGlobal(row.topLeft() + QPoint(4, row.height() / 2));
  }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void init() {
    settings_.publish(popupOn());
    status_.lines.clear();
    toggles_ = trayResets_ = exits_ = 0;
    pointer_ = QPoint(-1000, -1000);
    makePopup();
  }
  void cleanup() { popup_.reset(); }

  void aNewWindowFloatsFramelessAtTheTopRightWithItsCaptionAndBall() {
    QVERIFY(window().isVisible());
    QCOMPARE(window().windowTitle(), QStringLiteral("　新文章列表（拖动边框可调整窗口大小）"));
    QVERIFY(window().windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window().size(), QSize(333, 150));
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    QCOMPARE(window().pos(), QPoint(screenWidth - 333 - 66, 60));
    QCOMPARE(window().控制球->toolTip(), QStringLiteral("右击查看更多功能"));
    QCOMPARE(listBackground(window()), QColor(128, 128, 128));
    QVERIFY(window().弹窗列表框->isHeaderHidden());
    QCOMPARE(window().弹窗列表框->headerItem()->text(0), QStringLiteral("标题"));
    QCOMPARE(window().弹窗列表框->headerItem()->text(1), QStringLiteral("链接"));
    popup_->ensureWindow();  // an existing window is left as it is
    QCOMPARE(window().pos(), QPoint(screenWidth - 333 - 66, 60));
  }

  void theListReachesPastTheWindowAsItIsResized() {
    window().resize(400, 200);
    QCOMPARE(window().弹窗列表框->geometry(), QRect(-3, 0, 448, 207));
    QCOMPARE(window().弹窗列表框->columnWidth(0), 380);
    QCOMPARE(window().控制球->pos(), QPoint(340, 18));
  }

  void rowsArriveOnTopWithTheMarkOnTheKeyArticleOnly() {
    add("一", "http://x/1");
    add("二", "http://x/2", true);
    add("三", "http://x/3");
    QCOMPARE(titles(), (QStringList{"三", "二", "一"}));
    for (int i = 0; i < 3; ++i) QCOMPARE(!window().弹窗列表框->topLevelItem(i)->icon(0).isNull(), i == 1);
    QCOMPARE(window().弹窗列表框->topLevelItem(0)->text(1), QStringLiteral("http://x/3"));

    zorvqi::ReminderSettings off = popupOn();
    off.popup = false;
    settings_.publish(off);
    add("四", "http://x/4");
    QCOMPARE(window().rowCount(), 3);  // the popup switch is off
  }

  void rowsStayAcrossRoundsUntilACloseRequestEmptiesThemAndResetsTheTray() {
    add("甲", "http://x/1");
    add("乙", "http://x/2");  // a second round with keep popup on: no auto-clear
    QCOMPARE(window().rowCount(), 2);
    QVERIFY(!window().close());
    QCOMPARE(window().rowCount(), 0);
    QCOMPARE(trayResets_, 1);
    QVERIFY(window().isVisible());
  }

  void theExitClosesTheWindowForGood() {
    add("甲", "http://x/1");
    QPointer<zorvqi::ui::PopupWindow> shown(&window());
    popup_->closeWindow();
    QVERIFY(shown.isNull());
    QCOMPARE(trayResets_, 0);  // not the close request's handling
    popup_->ensureWindow();
    QVERIFY(popup_->window() == nullptr);
    popup_->addRow("t", "u", false);  // rows after the exit go nowhere
  }

  void swappingTwiceRestoresTheColours() {
    const zorvqi::ui::PopupColours before = window().colours();
    window().互调->trigger();
    QCOMPARE(window().colours().text, before.textBackground);
    QCOMPARE(window().colours().textBackground, before.text);
    window().互调->trigger();
    QCOMPARE(window().colours().text, before.text);
    QCOMPARE(window().colours().textBackground, before.textBackground);
  }

  void aSchemeColoursEveryRowAndTheNextOnes() {
    add("甲", "http://x/1");
    window().通知配色->findChild<QAction*>(QStringLiteral("黑底红字"))->trigger();
    add("乙", "http://x/2");
    for (int i = 0; i < 2; ++i) {
      const QTreeWidgetItem* row = window().弹窗列表框->topLevelItem(i);
      QCOMPARE(row->foreground(0).color(), QColor(255, 87, 71));
      QCOMPARE(row->background(0).color(), QColor(55, 55, 55));
    }
  }

  void framedAndBackRestoresBackgroundBorderAndMask() {
    add("甲", "http://x/1");
    const QRegion transparentShape = window().mask();
    QVERIFY(!transparentShape.isEmpty());
    window().显示边框->trigger();
    QVERIFY(window().framed());
    QVERIFY(window().显示边框->isChecked());
    QVERIFY(!window().windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window().isVisible());
    QVERIFY(window().mask().isEmpty());
    QCOMPARE(listBackground(window()), QColor(236, 236, 236));

    window().显示边框->trigger();
    QVERIFY(!window().framed() && !window().显示边框->isChecked());
    QVERIFY(window().windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window().isVisible());
    QCOMPARE(listBackground(window()), QColor(128, 128, 128));
    QCOMPARE(window().mask(), transparentShape);
  }

  // Transparent mode shows the rows' text and the ball, and nothing of the empty area.
  void theMaskIsTheRowsTextAndTheBall() {
    QCOMPARE(window().mask(), QRegion(window().控制球->geometry(), QRegion::Ellipse));
    QVERIFY(!window().mask().contains(window().控制球->geometry().topLeft()));
    add("甲乙丙", "http://x/1");
    const QRegion shape = window().mask();
    QVERIFY(shape.contains(window().控制球->geometry()));
    QVERIFY(shape.contains(window().mapFromGlobal(onTopRow())));
    QVERIFY(!shape.contains(QPoint(150, 140)));  // below the only row
    const QRect row = window().弹窗列表框->visualItemRect(window().弹窗列表框->topLevelItem(0));
    QVERIFY(
        !shape.contains(window().弹窗列表框->viewport()->mapTo(&window(), QPoint(200, row.center().y()))));

    window().隐藏控制球->trigger();
    QVERIFY(!window().mask().contains(window().控制球->geometry().center()));
    window().clearRows();
    QVERIFY(!window().isVisible());  // nothing left to show
    add("丁", "http://x/2");
    QVERIFY(window().isVisible());
  }

  void aDoubleClickOpensAnHttpAddressAndRefusesAScript() {
    BrowserStandin browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    add("脚本", "javascript:alert(1)");
    add("文章", "http://x/7");
    add("空", "");
    auto* list = window().弹窗列表框;
    for (int i = 0; i < 3; ++i) {
      const QRect row = list->visualItemRect(list->topLevelItem(i));
      // As a window system delivers it: a click, then the second press as a double-click.
      const QPoint onText = row.topLeft() + QPoint(20, row.height() / 2);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onText);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("http://x/7"))}));
    QCOMPARE(status_.lines, (std::vector<std::string>{"只能打开 http/https 地址：javascript:alert(1)"}));
  }

  // The popup never becomes the active window: the window the user works in stays active
  // through a reminder and a click on the list, and the window made anew by each change of
  // the frame refuses the focus too. (The offscreen platform activates every window it
  // shows, so what a window manager is told is checked: the native window's flag.)
  void thePopupNeverTakesTheFocus() {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    add("甲", "http://x/1");
    const QRect row = window().弹窗列表框->visualItemRect(window().弹窗列表框->topLevelItem(0));
    QTest::mouseClick(window().弹窗列表框->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(QApplication::activeWindow(), &other);
    QVERIFY(window().testAttribute(Qt::WA_ShowWithoutActivating));
    for (int change = 0; change < 3; ++change) {
      QVERIFY(window().isVisible());
      QVERIFY(window().windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
      window().显示边框->trigger();
    }
  }

  // The ball's tip shows while another window is the active one.
  void theBallsTipShowsWhileThePopupIsInactive() {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QLabel& ball = *window().控制球;
    const QPoint centre = ball.rect().center();
    QTest::mouseMove(&ball, centre);
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
    QCOMPARE(QToolTip::text(), QStringLiteral("右击查看更多功能"));
    QToolTip::hideText();
  }

  // A row is one line of at most 512 characters, whatever the title; the whole address opens.
  void aRowIsOneLineAndAHugeTitleIsCut() {
    add("短", "http://x/0");
    const int oneLine = window().弹窗列表框->visualItemRect(window().弹窗列表框->topLevelItem(0)).height();
    add("第一行\r\n第二行\n\t第三行", "http://x/1\r\n");
    QCOMPARE(titles().first(), QStringLiteral("第一行  第二行  第三行"));
    QCOMPARE(window().弹窗列表框->visualItemRect(window().弹窗列表框->topLevelItem(0)).height(), oneLine);
    const std::string longAddress = "http://x/" + std::string(2000, 'a');
    popup_->addRow(std::string(1 << 20, 'x'), longAddress, false);
    QCOMPARE(titles().first(), QString(512, QLatin1Char('x')));
    QCOMPARE(window().弹窗列表框->topLevelItem(0)->text(1).size(), 512);
    QVERIFY(window().mask().boundingRect().right() < window().width());
    BrowserStandin browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    QTreeWidget& list = *window().弹窗列表框;
    const QPoint onText = list.visualItemRect(list.topLevelItem(0)).topLeft() + QPoint(20, 5);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onText);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onText);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(browser.opened, (QList<QUrl>{QUrl(QString::fromStdString(longAddress))}));
  }

  void theControlBallTogglesTheWindowAndOpensTheMenu() {
    QTest::mouseClick(window().控制球, Qt::LeftButton);
    QCOMPARE(toggles_, 1);
    QTest::mouseClick(window().控制球, Qt::RightButton);
    QVERIFY(window().弹窗选项->isVisible());
    window().弹窗选项->hide();
    QCOMPARE(toggles_, 1);
    window().退出软件->trigger();
    QCOMPARE(exits_, 1);
  }

  void theListEmptiesSixTicksAfterThePointerLeavesIt() {
    makePopup(100ms);
    add("甲", "http://x/1");
    pointer_ = onTopRow();
    QVERIFY(window().listIsUnder(pointer_));
    popup_->startAutoClear();
    // Each tick asks this thread where the pointer is, and the list is emptied on this thread:
    // between two waits nothing of the task moves on.
    QVERIFY(waitFor([&] { return popup_->autoClearTicks() >= 10; }));  // ten ticks resting on the row
    QCOMPARE(window().rowCount(), 1);
    pointer_ = QPoint(-1000, -1000);
    QVERIFY(waitFor([&] { return popup_->autoClearTicks() >= 13; }));  // three ticks off the list
    QCOMPARE(window().rowCount(), 1);
    QVERIFY(waitFor([&] { return window().rowCount() == 0; }));
    QCOMPARE(popup_->autoClearTicks(), 16);
  }

  void tasksShareOneCountdownAndEachEmptiesTheList() {
    makePopup(20ms);
    add("甲", "http://x/1");
    popup_->startAutoClear();
    popup_->startAutoClear();
    QVERIFY(waitFor([&] { return window().rowCount() == 0; }));
    add("乙", "http://x/2");
    popup_->startAutoClear();
    QVERIFY(waitFor([&] { return window().rowCount() == 0; }));
  }

  void destroyingThePopupDuringACountdownEndsItsTask() {
    makePopup(10s);
    add("甲", "http://x/1");
    popup_->startAutoClear();
    QVERIFY(waitFor([&] { return popup_->autoClearTicks() >= 1; }));  // the task is in its wait
    const auto before = std::chrono::steady_clock::now();
    popup_.reset();
    // A task that waited out its tick would hold the reset for ten seconds.
    QVERIFY(std::chrono::steady_clock::now() - before < 5s);
  }
};

QTEST_MAIN(PopupWindowTest)
#include "popup_window_test.moc"
