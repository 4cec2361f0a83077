// 按钮_自动生成 of the plan editor against loopback pages: a proposed plan fills the editor,
// the rule test shows what it reads, the save stores it, the other proposals are offered, and
// a page without a list says why.
#include <QtTest>

#include "plan_window_fixture.h"
#include "support/page_server.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::utf8ToGbk;
using zorvqi::testing::PlanWindowFixture;

namespace {

// A news column: a navigation bar, the list of eight articles with their dates, a footer.
std::string newsPage() {
  // The page is a navigation bar, then an ul holding eight li items, then a footer. Each li holds
  // a link to its own numbered path and a span.
  std::string page =
      "<html><head><meta charset=\"utf-8\"><title>通知公告</title></head><body>"
      "<div class=\"nav\"><a href=\"/\">首页</a> <a href=\"/about\">关于</a> <a "
      "href=\"/contact\">联系</a></div>"
      "<div class=\"main\"><ul class=\"news\">\n";
  // The loop counts down from 8, so the first article is the eighth one. The first proposal's text
  // is checked against that.
  for (int i = 8; i >= 1; --i) {
    const std::string id = std::to_string(1000 + i);
    page += "<li><a href=\"/notice/" + id + ".html\">关于第" + std::to_string(i) +
            "季度工作安排的通知</a><span>2026-11-0" + std::to_string(i) + "</span></li>\n";
  }
  return page + "</ul></div><div class=\"footer\"><a href=\"/copyright\">版权</a></div></body></html>";
}

}  // namespace

class PlanProposerTest : public QObject {
  Q_OBJECT

 private:
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<zorvqi::testing::PageServer> server_;
  std::unique_ptr<PlanWindowFixture> f_;

  zorvqi::ui::PlanEditorControls& c() { return f_->c(); }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void init() {
    // A new loopback server is made for each test, serving /news and /empty. The fixture is built
    // after it.
    server_ = std::make_unique<zorvqi::testing::PageServer>();
    server_->serve("/news", newsPage(), "text/html; charset=utf-8");
    server_->serve("/empty", "<html><body><p>暂无内容</p></body></html>", "text/html; charset=utf-8");
    f_ = std::make_unique<PlanWindowFixture>();
  }
  void cleanup() {
    // The fixture is destroyed before the server, the reverse of the order they were made in.
    f_.reset();
    server_.reset();
  }

  void aProposedPlanFillsTheEditorPassesTheTestAndSaves() {
    c().编辑框_网址->setText(QString::fromStdString(server_->url("/news")));
    c().按钮_自动生成->click();
    // The message counts the eight li links. The rule test list must show the same eight rows.
    QCOMPARE(f_->lastMessage(), std::string("成功取到　8条文章！"));
    QVERIFY(c().正则框->currentText().contains(QStringLiteral("[var]")));
    QVERIFY(!c().采集前->text().isEmpty());
    // The page is served and declared as utf-8, and the gbk box is expected to stay unchecked.
    QVERIFY(!c().gbk->isChecked());
    QCOMPARE(c().编辑框_站名->text(), QStringLiteral("通知公告"));
    QVERIFY(c().模式_比较id->isChecked());  // every address carries its own number
    QVERIFY(c().分组框1->isEnabled());
    QVERIFY(c().候选方案框->count() >= 1);
    QVERIFY(c().候选方案框->itemText(0).startsWith(QStringLiteral("8篇：关于第8季度")));
    QCOMPARE(c().测试列表框->topLevelItemCount(), 8);

    c().按钮_保存配置->click();
    QCOMPARE(f_->scalar("select count(*) from rule"), std::string("1"));
    // Saving stores exactly one rule, with type 8 and the page title as its name.
    QCOMPARE(f_->scalar("select type from rule"), std::string("8"));
    QCOMPARE(f_->scalar("select name from rule"), std::string("通知公告"));
  }

  void aPageWithoutAListSaysWhyAndFillsNothing() {
    c().编辑框_网址->setText(QString::fromStdString(server_->url("/empty")));
    c().按钮_自动生成->click();
    // For a page with no list, the message starts with 自动生成失败：, no proposals are offered, and 分组框1
    // stays disabled.
    QVERIFY(f_->lastMessage().starts_with("自动生成失败："));
    QCOMPARE(c().候选方案框->count(), 0);
    QVERIFY(!c().分组框1->isEnabled());
  }

  void aPageBehindALoginIsFetchedWithThePlansCookie() {
    c().编辑框_网址->setText(QString::fromStdString(server_->url("/news")));
    c().cookie框->setText(QStringLiteral("sid=member"));
    c().按钮_自动生成->click();
    QVERIFY(!server_->requests().empty());
    // The first request the server records must carry the 编辑框 cookie text unchanged as its Cookie
    // header.
    QCOMPARE(server_->requests().front().header("Cookie"), std::string("sid=member"));
  }

  void noAddressNoProposal() {
    // With no address filled in, the button only shows a message, and the server receives no
    // request.
    c().按钮_自动生成->click();
    QCOMPARE(f_->lastMessage(), std::string("请先填写监控网址"));
    QCOMPARE(server_->requests().size(), std::size_t{0});
  }
};

QTEST_MAIN(PlanProposerTest)
#include "plan_proposer_test.moc"
