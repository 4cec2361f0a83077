// The rule test (按钮_测试配置) of the plan editor against loopback list pages: the matches and
// what they unlock, its messages, the header rewrite without the gzip module, the special-
// character question with the advanced rule page showing, the pasted source, and a window
// that keeps working while the test waits for a slow page, and the cookie jar's login sent
// while 高级选项 asks for it.
#include <QApplication>
#include <QHeaderView>
#include <QtTest>
#include <filesystem>

#include "plan_window_fixture.h"
#include "store/cookie_jar.h"
#include "support/page_server.h"
#include "support/raw_http_recorder.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::utf8ToGbk;
using zorvqi::testing::PlanWindowFixture;

namespace {

// Three items sit inside the list region. There is a navigation div before it and a <b>7</b> after
// it, which some slots match. The second title holds percent-escaped bytes, which the title column
// is expected to show decoded.
const std::string kListPage =
    "<html><body><div>导航</div>\n<ul id=\"list\">\n"
    "<li><a href=\"/t/1\">第一篇</a><span>11</span></li>\n"
    "<li><a href=\"/t/2\">%D6%D0文</a><span>12</span></li>\n"
    "<li><a href=\"/t/3\">第三篇</a><span>13</span></li>\n</ul><b>7</b></body></html>";

// Three captures (link, title, number) fill list columns 1 to 3 after the index column 0.
const QString kListRule = QStringLiteral("<li><a href=\"[var]\">[var]</a><span>[int]</span></li>");
// The rule box's hint text; a slot that passes it as the rule gets the source shown instead of
// matches.
const QString kHint =
    QStringLiteral("要采集的文本、数值分别用 [var]、[int] 表示，[var0]、[int0]则表示隐藏匹配");

}  // namespace

class RuleTestWindowTest : public QObject {
  Q_OBJECT

 private:
  // Installed as the thread pump for the whole class. This lets a test click wait for its fetch
  // while the UI thread keeps running events.
  zorvqi::ui::UiEventPump pump_;
  std::unique_ptr<zorvqi::testing::PageServer> server_;
  std::unique_ptr<PlanWindowFixture> f_;

  zorvqi::ui::PlanEditorControls& c() { return f_->c(); }
  // The page is served as GBK, so gbk is checked. The region runs from the list's opening tag to
  // </ul>, and the title index is 2, the rule's second capture.
  void fillFields(const std::string& url, const QString& rule = kListRule) {
    c().编辑框_网址->setText(QString::fromStdString(url));
    c().gbk->setChecked(true);
    c().采集前->setText(QStringLiteral("<ul id=\"list\">"));
    c().采集后->setText(QStringLiteral("</ul>"));
    c().正则框->setEditText(rule);
    c().tindex框->setText(QStringLiteral("2"));
  }
  // The click returns only once the test has ended, so each slot checks messages and the list
  // right after it.
  void runTest() { c().按钮_测试配置->click(); }
  QTreeWidget& list() { return *c().测试列表框; }
  std::size_t requestCount() const { return server_->requests().size(); }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  // Each slot gets a new page server and a new plan window, so request counts and messages start
  // at zero.
  void init() {
    server_ = std::make_unique<zorvqi::testing::PageServer>();
    server_->serve("/list", utf8ToGbk(kListPage), "text/html; charset=gbk");
    f_ = std::make_unique<PlanWindowFixture>();
  }
  void cleanup() {
    f_.reset();
    server_.reset();
  }

  // Before the test, 分组框1 is disabled; a test with matches enables it and the save button.
  void matchesFillTheListAndUnlockTheDataFieldsAndTheSave() {
    fillFields(server_->url("/list"));
    c().解码选择框->setChecked(true);
    c().转码标签->setText(QStringLiteral("3"));
    QVERIFY(!c().分组框1->isEnabled());
    runTest();
    QCOMPARE(f_->messages(),
             (std::vector<std::pair<std::string, std::string>>{{"信息：", "成功取到　3条文章！"}}));
    QCOMPARE(list().columnCount(), 4);
    QCOMPARE(list().headerItem()->text(0), QStringLiteral("索引 [0] 内容"));
    QCOMPARE(list().headerItem()->text(3), QStringLiteral("索引 [3] 内容"));
    // Column 0 is the hidden index column, so its width is 0.
    QCOMPARE(list().columnWidth(0), 0);
    QCOMPARE(list().columnWidth(1), 120);
    QCOMPARE(list().topLevelItemCount(), 3);
    QCOMPARE(list().topLevelItem(0)->text(2), QStringLiteral("第一篇"));
    QCOMPARE(list().topLevelItem(1)->text(1), QStringLiteral("/t/2"));
    QCOMPARE(list().topLevelItem(1)->text(2), QStringLiteral("中文"));  // the title column decoded
    QCOMPARE(list().topLevelItem(2)->text(3), QStringLiteral("13"));
    QVERIFY(c().分组框1->isEnabled());
    QVERIFY(c().按钮_保存配置->isEnabled());
    // The source box shows the region's items back to back: the first item is followed directly by
    // the next <li>.
    QVERIFY(f_->box(*c().测试编辑框).starts_with("<li><a href=\"/t/1\">第一篇</a><span>11</span></li><li>"));
    QCOMPARE(requestCount(), std::size_t{1});
    // No User-Agent was set, and the request still carries a Mozilla/5.0 one.
    QCOMPARE(server_->requests()[0].header("User-Agent").substr(0, 11), std::string("Mozilla/5.0"));

    // Changing the URL after a good test disables the save again until another test passes.
    c().编辑框_网址->setText(c().编辑框_网址->text() + QStringLiteral("?"));
    QVERIFY(!c().按钮_保存配置->isEnabled());
    c().tindex框->clear();
    c().编辑框_网址->setText(QString::fromStdString(server_->url("/list")));
    runTest();
    // The test finds matches, but with the title index cleared the save stays disabled.
    QVERIFY(!c().按钮_保存配置->isEnabled());  // no title index, no save
  }

  // The page answers its list only to the session the browser box's login put in the jar.
  void withTheJarCheckedTheTestSendsTheBrowsersLogin() {
    // The server answers the list only to a request whose cookie is sid=abc, and a login form to
    // any other.
    server_->serveLoggedIn("/members", "sid=abc", utf8ToGbk(kListPage), "<form>log in</form>");
    zorvqi::JarCookie session;
    session.host = "127.0.0.1";
    session.name = "sid";
    session.value = "abc";
    session.expiry = zorvqi::unixSecondsNow() + 3600;
    QVERIFY(zorvqi::saveJarCookies(f_->database, {session}));
    fillFields(server_->url("/members"));
    c().采集前->clear();
    runTest();
    QCOMPARE(list().topLevelItemCount(), 0);
    // With cookiejar选择框 unchecked, the request has no Cookie header, and the login form yields no
    // rows.
    QVERIFY(!server_->requests().back().hasHeader("Cookie"));
    c().cookiejar选择框->setChecked(true);
    runTest();
    QCOMPARE(f_->lastMessage(), std::string("成功取到　3条文章！"));
    QCOMPARE(list().topLevelItemCount(), 3);
    QCOMPARE(server_->requests().back().header("Cookie"), std::string("sid=abc"));
    // What the site answered went back to the jar: the session is still there.
    QCOMPARE(zorvqi::jarCookiesForHost(f_->database, "127.0.0.1").size(), std::size_t{1});
  }

  // Each row is a URL path, start and end markers, a rule, the message, and the fetch's cause,
  // which is empty when none is appended.
  void eachFailureEndsWithItsMessage_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cause");  // what the fetch said, after the message
    // A closed port: both fetch routes report the connection refused, joined by "；".
    QTest::newRow("nothing fetched") << "closed"
                                     << ""
                                     << "" << kListRule
                                     << "出错！截取源码为空，可能原因是：\r\n1、网站无法访问\r\n1、网站需要设"
                                        "置cookie或协议头才能访问\r\n3、采集区域 设置不当"
                                     << "WinHTTP：连接被拒绝；WinINet：连接被拒绝";
    // The page loads, but the end marker </ol> is not on it, so the region is empty and no cause
    // is appended.
    QTest::newRow("region empty") << "/list"
                                  << "<ul id=\"list\">"
                                  << "</ol>" << kListRule
                                  << "出错！截取源码为空，可能原因是：\r\n1、网站无法访问\r\n1、网站需要设置c"
                                     "ookie或协议头才能访问\r\n3、采集区域 设置不当"
                                  << "";
    // Only a start marker is set, and it is absent from the page; this gives a different message,
    // and the cause names the missing start marker for both routes.
    QTest::newRow("lone start marker missing")
        << "/list"
        << "<ol>"
        << "" << kListRule << "出错！截取源码为空，可能原因是：\r\n1、网站访问失败\r\n2、有效标记 设置错了"
        << "WinHTTP：页面中没有开始标记；WinINet：页面中没有开始标记";
    // The region is the whole page, and the rule matches nothing on it.
    QTest::newRow("no match") << "/list"
                              << ""
                              << "" << QStringLiteral("<li class=[var]>") << "匹配结果为0,请检查匹配规则!"
                              << "";
  }
  void eachFailureEndsWithItsMessage() {
    QFETCH(QString, path);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, rule);
    QFETCH(QString, message);
    QFETCH(QString, cause);
    // The path "closed" stands for a loopback port with no listener; any other path is served by
    // the page server.
    const std::string url =
        path == QStringLiteral("closed")
            ? "http://127.0.0.1:" + std::to_string(zorvqi::testing::closedLoopbackPort()) + "/"
            : server_->url(path.toStdString());
    fillFields(url, rule);
    c().采集前->setText(start);
    c().采集后->setText(end);
    runTest();
    QCOMPARE(f_->messages().size(), std::size_t{1});
    // When the fetch gave a cause, it follows the message on a new line after 原因：.
    const QString expected = cause.isEmpty() ? message : message + QStringLiteral("\r\n原因：") + cause;
    QCOMPARE(f_->lastMessage(), expected.toStdString());
    // A failed test shows exactly one message, leaves the data fields locked, and leaves the list
    // empty.
    QVERIFY(!c().分组框1->isEnabled());
    QCOMPARE(list().topLevelItemCount(), 0);
  }

  // The self-signed HTTPS page is refused until its host is trusted. The refusal names the
  // certificate error and the host, and the server records no request.
  void aSelfSignedPageIsReadOnlyOnceItsHostIsTrusted() {
    zorvqi::testing::PageServer secure(zorvqi::testing::PageServer::Scheme::HttpsSelfSigned);
    secure.serve("/list", utf8ToGbk(kListPage), "text/html; charset=gbk");
    fillFields(secure.url("/list"));
    runTest();
    const std::string refused = f_->lastMessage();
    QVERIFY(
        refused.starts_with("出错！截取源码为空，可能原因是：\r\n1、网站无法访问\r\n1、网站需要设"
                            "置cookie或协议头才能访问\r\n3、采集区域 设置不当\r\n原因：WinHTTP：证书无效："));
    QVERIFY(refused.find("127.0.0.1") != std::string::npos);
    QVERIFY(secure.requests().empty());
    f_->trustedHosts = {"127.0.0.1"};
    runTest();
    QCOMPARE(f_->lastMessage(), std::string("成功取到　3条文章！"));
  }

  // The monitor matches the whole page when only the start marker is set; the test shows so.
  void aFoundLoneStartMarkerTestsTheWholePage() {
    // The rule matches only the navigation div, which lies outside the list. With the end marker
    // cleared, the whole page is searched, giving one match whose column 1 is 导航.
    fillFields(server_->url("/list"), QStringLiteral("<div>[var]</div>"));
    c().采集后->clear();
    runTest();
    QCOMPARE(f_->lastMessage(), std::string("成功取到　1条文章！"));
    QCOMPARE(list().topLevelItem(0)->text(1), QStringLiteral("导航"));
  }

  // With the hint as the rule, the test ends with 填写提示, puts the page source in the source box,
  // and leaves the data fields locked.
  void withoutARuleTheSourceIsShownWithTheHint() {
    fillFields(server_->url("/list"), kHint);
    runTest();
    QCOMPARE(f_->messages().back().first, std::string("填写提示"));
    QVERIFY(f_->box(*c().测试编辑框).find("第三篇") != std::string::npos);
    QVERIFY(!c().分组框1->isEnabled());
  }

  // The fixture directory has no gzip.dll. Each encoding header line, in any case, is renamed to
  // accept---del-this---encoding, the refusal is shown, and nothing is fetched.
  void aCompressedPageIsRefusedWithoutTheModuleAndItsHeaderDisarmed() {
    fillFields(server_->url("/list"));
    c().ua框->setPlainText(QStringLiteral("User-Agent: t\naccept-encoding: gzip\nAccept-Encoding: br"));
    runTest();
    QCOMPARE(c().ua框->toPlainText(),
             QStringLiteral(
                 "User-Agent: t\naccept---del-this---encoding: gzip\naccept---del-this---encoding: br"));
    QCOMPARE(f_->lastMessage(), std::string("没安装页面解压模块，请删除协议头中包含 encoding:gzip 的行"));
    QCOMPARE(requestCount(), std::size_t{0});
  }

  void withTheModuleACapitalisedEncodingHeaderPassesWithoutTheGzipSwitch() {
    // Copying gzip.dll from the build directory into the fixture's directory gives the module. The
    // Accept-Encoding line is then sent as typed, with no switch checked.
    std::filesystem::copy_file(std::string(ZORVQI_BIN_DIR) + "/gzip.dll", f_->file("gzip.dll"));
    fillFields(server_->url("/list"));
    c().ua框->setPlainText(QStringLiteral("User-Agent: t\nAccept-Encoding: gzip"));
    runTest();
    QCOMPARE(f_->lastMessage(), std::string("成功取到　3条文章！"));
    QCOMPARE(server_->requests().at(0).header("Accept-Encoding"), std::string("gzip"));
  }

  void anEmptyLineInTheAdvancedRuleIsRefused() {
    fillFields(server_->url("/list"));
    // Clicking 标签16 shows the advanced rule page. The trailing newline there makes an empty line,
    // which is refused before any request.
    QTest::mouseClick(c().标签16, Qt::LeftButton);
    c().规则编辑框->setPlainText(kListRule + QStringLiteral("\n"));
    runTest();
    QCOMPARE(f_->messages().back(),
             std::make_pair(std::string("有空行，请先处理"),
                            std::string("规则编辑框有空行！请手动删除空行或过滤符号")));
    QCOMPARE(requestCount(), std::size_t{0});
  }

  // The page holds "<b>7</b>": only the rule of the advanced page as written matches it (its
  // parentheses are groups), while the rule box receives what the answer made of it.
  void theSpecialCharacterQuestionWithTheAdvancedPageShowing_data() {
    // Each row gives the dialog answer, what the rule box holds afterwards, and how many requests
    // follow.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("ruleBox");
    QTest::addColumn<int>("requests");
    // Yes escapes the parentheses into the rule box; No copies the rule as written; Cancel leaves
    // the rule box unchanged and fetches nothing.
    QTest::newRow("yes") << int(zorvqi::DialogAnswer::Yes) << QStringLiteral("<b>\\([int]\\)</b>") << 1;
    QTest::newRow("no") << int(zorvqi::DialogAnswer::No) << QStringLiteral("<b>([int])</b>") << 1;
    QTest::newRow("cancel") << int(zorvqi::DialogAnswer::Cancel) << QStringLiteral("before") << 0;
  }
  void theSpecialCharacterQuestionWithTheAdvancedPageShowing() {
    QFETCH(int, answer);
    QFETCH(QString, ruleBox);
    QFETCH(int, requests);
    // Both markers are cleared so the whole page is searched and <b>7</b> can match. The rule box
    // starts as "before" to show whether the answer wrote to it.
    fillFields(server_->url("/list"), QStringLiteral("before"));
    c().采集前->clear();
    c().采集后->clear();
    QTest::mouseClick(c().标签16, Qt::LeftButton);
    c().规则编辑框->setPlainText(QStringLiteral("<b>([int])</b>"));
    // The queued answer is given to the special-character question when the test asks it.
    f_->dialogs.queueAnswer(static_cast<zorvqi::DialogAnswer>(answer));
    runTest();
    QCOMPARE(f_->messages().at(0).first, std::string("请选择操作："));
    QCOMPARE(c().正则框->currentText(), ruleBox);
    // The advanced page's rule is unchanged whatever the answer.
    QCOMPARE(c().规则编辑框->toPlainText(), QStringLiteral("<b>([int])</b>"));
    QCOMPARE(requestCount(), std::size_t(requests));
    if (requests == 0) return;
    QCOMPARE(f_->lastMessage(), std::string("成功取到　1条文章！"));
    QCOMPARE(list().columnCount(), 3);
    QCOMPARE(list().topLevelItem(0)->text(2), QStringLiteral("7"));
  }

  void aPastedSourceIsTestedWithoutARequest() {
    fillFields(server_->url("/list"));
    // With 调试框源码 checked, the text of the source box is tested instead of fetching the URL.
    c().调试框源码->setChecked(true);
    c().测试编辑框->setPlainText(
        QStringLiteral("<ul id=\"list\">\n<li><a href=\"/p/9\">贴进来的</a><span>9</span></li></ul>"));
    runTest();
    QCOMPARE(requestCount(), std::size_t{0});
    QCOMPARE(f_->lastMessage(), std::string("成功取到　1条文章！"));
    QCOMPARE(list().topLevelItem(0)->text(2), QStringLiteral("贴进来的"));
    // The box then holds the pasted region between the markers; the line break after the start
    // marker shows as a space.
    QCOMPARE(f_->box(*c().测试编辑框), std::string(" <li><a href=\"/p/9\">贴进来的</a><span>9</span></li>"));
  }

  // A page of 110,000 items: the source box shows its first 200 KB and says so, and the count
  // message says that matches past the cap were ignored.
  void aHugePageIsPreviewedAndTheMatchCapIsSaid() {
    // Each item is 10 bytes ("<li>" + one digit + "</li>"), so the page is about 1.1 MB and holds
    // 110,000 matches.
    std::string page = "<ul id=\"list\">";
    for (int i = 0; i < 110000; ++i) page += "<li>" + std::to_string(i % 10) + "</li>";
    server_->serve("/huge", page + "</ul>", "text/html; charset=gbk");
    fillFields(server_->url("/huge"), QStringLiteral("<li>[int]</li>"));
    // The rule has a single capture, so the title index is 1.
    c().tindex框->setText(QStringLiteral("1"));
    runTest();
    QCOMPARE(f_->lastMessage(), std::string("成功取到　100000条文章！\r\n匹配数超过 100000，其余忽略"));
    const QString shown = c().测试编辑框->toPlainText();
    // 210 KB leaves room for the note that follows the first 200 KB.
    QVERIFY(shown.size() < 210 * 1024);
    QVERIFY(shown.endsWith(QStringLiteral("这里只显示前 200 KB）")));
    QVERIFY(shown.startsWith(QStringLiteral("<li>0</li><li>1</li>")));
  }

  // A page that never answers: the window keeps handling events, a second click does
  // nothing, and closing the window drops the test without a word.
  void theWindowKeepsWorkingWhileTheTestWaitsAndClosingDropsIt() {
    // The silent recorder never answers, so the first click's test waits until the window is
    // closed.
    zorvqi::testing::RawHttpRecorder silent("", zorvqi::testing::RawHttpRecorder::Mode::Silent);
    fillFields(silent.url("/list"));
    c().测试编辑框->setPlainText(QStringLiteral("untouched"));
    bool waitedWithEvents = false;
    bool saidItWaits = false;
    // Runs 300 ms into the first test's wait. It records that a test is running, that the source
    // box shows the waiting text, and that the override cursor is busy. Then it types, clicks the
    // test button again, and closes the window.
    QTimer::singleShot(300, f_->window.get(), [&] {
      waitedWithEvents = f_->window->ruleTest().testing();
      saidItWaits = c().测试编辑框->toPlainText() == QStringLiteral("正在获取页面…") &&
                    QApplication::overrideCursor() &&
                    QApplication::overrideCursor()->shape() == Qt::BusyCursor;
      c().编辑框_站名->setText(QStringLiteral("typed meanwhile"));
      runTest();
      f_->window->close();
    });
    QElapsedTimer clock;
    clock.start();
    runTest();
    QVERIFY(waitedWithEvents);
    QVERIFY(saidItWaits);
    // After the close, the override cursor is gone, the source box is back to what it held before
    // the test, and no message is shown.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(clock.elapsed() < 20000);
    QVERIFY(!f_->window->ruleTest().testing());
    QCOMPARE(f_->messages().size(), std::size_t{0});
    QCOMPARE(c().测试编辑框->toPlainText(), QStringLiteral("untouched"));
    QCOMPARE(c().编辑框_站名->text(), QStringLiteral("typed meanwhile"));
    // The fetch had reached the recorder even though its answer was dropped.
    QTRY_COMPARE(silent.requests().size(), std::size_t{1});
  }
};

QTEST_MAIN(RuleTestWindowTest)
#include "rule_test_window_test.moc"
