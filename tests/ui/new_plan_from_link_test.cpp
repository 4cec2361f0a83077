// 为此列表新建方案 of the browser box's menu, against the stand-in ewe.dll playing the page and the
// link under the right click: the pick it hands on, and, through the window opener, the plan
// editor filled with the plan proposed for the list holding that link, nothing saved.
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "plan_window_fixture.h"
#include "support/ewe_standin/ewe_standin_fixture.h"
#include "support/page_server.h"
#include "ui/browser/new_plan_from_link.h"
#include "ui/plans/options_window_opener.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::gbkToUtf8;
using zorvqi::utf8ToGbk;

namespace {

// Two lists: eight notices, and a smaller box of five "most read" articles.
std::string twoListPage() {
  // The first list holds eight notice items numbered 8 down to 1. The second, under the side
  // heading, holds five items numbered 1 to 5, and that smaller list is the one the link picks.
  std::string page =
      "<html><head><meta charset=\"utf-8\"><title>学院通知</title></head><body>"
      "<div class=\"main\"><ul class=\"news\">\n";
  for (int i = 8; i >= 1; --i) {
    const std::string id = std::to_string(2000 + i);
    page += "<li><a href=\"/notice/" + id + ".html\">关于第" + std::to_string(i) +
            "批奖学金评审结果的公示</a><span>2026-10-0" + std::to_string(i) + "</span></li>\n";
  }
  page += "</ul></div><div class=\"side\"><h3>热门</h3><ol class=\"hot\">\n";
  for (int i = 1; i <= 5; ++i) {
    page += "<li><a href=\"/hot/" + std::to_string(300 + i) + ".html\">图书馆开放时间调整第" +
            std::to_string(i) + "号说明</a></li>\n";
  }
  return page + "</ol></div></body></html>";
}

// Counts the calls to the pick callback and keeps the last address and pick it received.
struct Called {
  int times = 0;
  std::string address, pick;
};

}  // namespace

class NewPlanFromLinkTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  QTemporaryDir dir_;
  std::unique_ptr<zorvqi::testing::EweStandinJournal> standin_;

 private slots:
  // The library is installed once into dir_ for the whole case, and loaded() confirms it.
  void initTestCase() {
    zorvqi::setThreadPump(&pump_);
    QVERIFY(dir_.isValid());
    standin_ = std::make_unique<zorvqi::testing::EweStandinJournal>(
        zorvqi::testing::installEweStandin(dir_.path().toStdString()));
    QVERIFY(standin_->loaded());
  }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }

  void theActionHandsOnThePageAndThePick_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("linkUrl");
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("pick");
    const QString page = QStringLiteral("http://news.example/list/index.html");
    const QString link = QStringLiteral("http://news.example/a/1.html");
    // The link's text, with blanks collapsed and trimmed, becomes the pick.
    QTest::newRow("a link's text, blanks collapsed")
        << page << link << QStringLiteral("  关于第3批\n  公示 ") << true << QStringLiteral("关于第3批 公示");
    // A link whose text is blank hands on the link's address instead.
    QTest::newRow("an image link: its address") << page << link << QStringLiteral(" ") << true << link;
    // With no link under the click the pick is empty.
    QTest::newRow("no link: the best list")
        << QStringLiteral("https://news.example/") << QString() << QString() << true << QString();
    // about:blank and data: pages leave the action disabled.
    QTest::newRow("no web page") << QStringLiteral("about:blank") << link << QStringLiteral("标题") << false
                                 << QString();
    QTest::newRow("a page given as data") << QStringLiteral("data:text/html;charset=UTF-8,%3Ca%3E") << link
                                          << QStringLiteral("标题") << false << QString();
  }

  void theActionHandsOnThePageAndThePick() {
    QFETCH(QString, page);
    QFETCH(QString, linkUrl);
    QFETCH(QString, linkText);
    QFETCH(bool, enabled);
    QFETCH(QString, pick);
    const zorvqi::testing::ScopedProgramDir programDir(dir_.path().toStdString());
    QWidget host;
    zorvqi::ui::BrowserView view;
    QVERIFY(view.create(&host));
    // Sets the page and the link under the click that the view will report.
    standin_->showLink(page.toStdString(), linkUrl.toStdString(), linkText.toStdString());
    QMenu menu;
    Called called;
    zorvqi::ui::NewPlanFromLink action(menu, view,
                                       [&](const std::string& address, const std::string& chosen) {
                                         ++called.times;
                                         called.address = address;
                                         called.pick = chosen;
                                       });
    QCOMPARE(menu.actions().size(), 1);
    QCOMPARE(menu.actions().front()->objectName(), QStringLiteral("为此列表新建方案"));
    QCOMPARE(menu.actions().front()->text(), QStringLiteral("为此列表新建方案"));
    // Showing the menu is what updates the action's enabled state for the page now shown.
    menu.popup(QPoint(0, 0));  // about to show: the action follows the page shown
    QCOMPARE(action.为此列表新建方案->isEnabled(), enabled);
    menu.hide();
    // Triggered directly after hiding. A disabled QAction ignores trigger, so the callback count
    // stays 0.
    action.为此列表新建方案->trigger();
    QCOMPARE(called.times, enabled ? 1 : 0);
    if (!enabled) return;
    // The callback receives GBK text, which is decoded here for comparison.
    QCOMPARE(QString::fromStdString(gbkToUtf8(called.address)), page);
    QCOMPARE(QString::fromStdString(gbkToUtf8(called.pick)), pick);
  }

  // The whole way: the link's title picks the smaller list, which the editor shows unsaved.
  void thePlanEditorOpensWithThePlanOfThePickedList() {
    zorvqi::testing::PageServer server;
    server.serve("/college/notices", twoListPage(), "text/html; charset=utf-8");
    // The view on the stand-in the test plays, then the program directory with a real zorv.db.
    QWidget main;
    zorvqi::ui::BrowserView view;
    {
      // The program directory is dir_ only while the view is created.
      const zorvqi::testing::ScopedProgramDir programDir(dir_.path().toStdString());
      QVERIFY(view.create(&main));
    }
    zorvqi::testing::PlanWindowFixture f;
    f.window.reset();
    const std::string pageAddress = server.url("/college/notices");
    // The link points into the five-item list, with the title of its second item.
    standin_->showLink(pageAddress, server.url("/hot/302.html"), "图书馆开放时间调整第2号说明");
    zorvqi::ui::OptionsWindowOpener opener(
        main, zorvqi::ui::OptionsWindowServices{f.database, f.dialogs, f.status,
                                                [] { return std::vector<std::string>{utf8ToGbk("新闻")}; },
                                                [] { return false; }, nullptr, nullptr});
    QMenu menu;
    zorvqi::ui::NewPlanFromLink action(menu, view, [&](const std::string& address, const std::string& pick) {
      opener.openNewPlanFromPage(address, pick);
    });
    struct Seen {
      QString title, address, firstCandidate, rule;
      int matches = -1;
      int candidates = 0;
    } seen;
    // The trigger below returns only once the editor has closed, as the timers here assume. The
    // poll reads the editor once 测试列表框 has rows and then rejects it. The 60-second timer closes
    // the editor if that never happens.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      zorvqi::ui::OptionsWindow* window = opener.openWindow();
      if (!window || window->controls().测试列表框->topLevelItemCount() == 0) return;
      auto& c = window->controls();
      // The fields are filled in Seen's declaration order, so matches takes the test list's row
      // count and candidates takes the candidate box's count.
      seen = {window->windowTitle(),
              c.编辑框_网址->text(),
              c.候选方案框->itemText(0),
              c.正则框->currentText(),
              c.测试列表框->topLevelItemCount(),
              c.候选方案框->count()};
      window->reject();
    });
    poll.start(50);
    QTimer::singleShot(60000, [&] {
      if (opener.openWindow()) opener.openWindow()->reject();
    });
    action.为此列表新建方案->trigger();
    poll.stop();
    QCOMPARE(seen.title, QStringLiteral("方案操作"));
    QCOMPARE(seen.address, QString::fromStdString(pageAddress));
    // The first candidate names the five-item list and its first title, not the list of eight.
    QVERIFY2(seen.firstCandidate.startsWith(QStringLiteral("5篇：图书馆开放时间调整第1号说明")),
             qPrintable(seen.firstCandidate));
    QCOMPARE(seen.matches, 5);
    QVERIFY(seen.rule.contains(QStringLiteral("[var]")));
    // Closing the editor by rejecting it leaves the rule table empty.
    QCOMPARE(f.scalar("select count(*) from rule"), std::string("0"));  // nothing saved without 新建规则
    QVERIFY(!opener.openWindow());
  }
};

QTEST_MAIN(NewPlanFromLinkTest)
#include "new_plan_from_link_test.moc"
