// The page 推送渠道 on a real zorvqi.ini and a real zorv.db: its boxes load and save section
// "推送", secrets are masked, and a 测试 button sends the test message to a loopback recorder
// playing the service, off the UI thread, and shows the answer or the cause.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include "options_window_fixture.h"
#include "support/raw_http_recorder.h"
#include "ui/options/push_channels_page.h"

using zorvqi::gbkToUtf8;
using zorvqi::testing::OptionsWindowFixture;
using zorvqi::testing::RawHttpRecorder;
using zorvqi::ui::PushChannelsPage;

namespace {

// Upper bound for each wait on a test button to become enabled again; the tests read the answer
// line only after that, because the page re-enables the button once the answer or the cause is
// shown.
constexpr int kAnswerWaitMs = 20000;

// The starting zorvqi.ini has a [配置] section, the [推送] section the page edits (with a comment line
// and the keys 钉钉, 钉钉密钥 and Bark), and a [数据] section. It uses \r\n line ends, which the save test
// expects the written lines to keep.
const std::string kIni =
    "[配置]\r\n类别=<论坛><新闻>\r\n"
    "[推送]\r\n; 钉钉的机器人\r\n钉钉=tok1\r\n钉钉密钥=SECabc\r\nBark=dev9\r\n"
    "[数据]\r\n其他=留着\r\n";

// A whole HTTP response with that status line's tail and body.
QString response(const std::string& status, const std::string& body) {
  // Content-Length is the body's byte count and the connection is closed, so the reply is complete
  // without chunking; e.g. response("500 Internal Server Error", "") gives "HTTP/1.1 500 Internal
  // Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n".
  return QString::fromStdString("HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace

// Every slot builds its own fixture and page through open(), and cleanup() tears both down, so no
// slot sees another slot's saved ini or its pending test.
class PushChannelsPageTest : public QObject {
  Q_OBJECT

 private:
  // Owns the settings, reminders, clock and database that the page is built on; open() replaces it
  // with one made from the given ini text.
  std::unique_ptr<OptionsWindowFixture> f_;
  // Always reset before f_ (in open() and in cleanup()), so the page never outlives the services
  // it was given.
  std::unique_ptr<PushChannelsPage> page_;

  // The old page is dropped before the fixture is replaced. loadPushFields() runs before show(),
  // so the boxes already hold the ini's values when a slot starts clicking.
  void open(const std::string& ini = kIni) {
    page_.reset();
    f_ = std::make_unique<OptionsWindowFixture>(ini);
    page_ = std::make_unique<PushChannelsPage>(
        zorvqi::ui::PushChannelsPageServices{f_->settings, f_->reminders, f_->clock, f_->database});
    page_->loadPushFields();
    page_->show();
  }
  // Throws with the key's name rather than returning null, so a missing box ends the slot with a
  // readable cause instead of a null dereference.
  QLineEdit& field(const QString& key) {
    QLineEdit* box = page_->field(key);
    if (!box) throw std::runtime_error("no box " + key.toStdString());
    return *box;
  }
  // Reads the saved file's bytes and converts them from GBK to UTF-8, so the checks can search it
  // with UTF-8 literals such as "ntfy=主题7".
  std::string iniText() const { return gbkToUtf8(zorvqi::testing::readFileBytes(f_->file("zorvqi.ini"))); }
  // Points a service at the recorder and tests it; the answer line once the answer came.
  QString testAgainst(const RawHttpRecorder& recorder, const std::string& name, const QString& key,
                      const QString& value) {
    // The channel's address box is its key plus 地址; the first slot checks that each channel's last
    // field ends in 地址, and this helper relies on that.
    field(key).setText(value);
    field(key + QStringLiteral("地址")).setText(QString::fromStdString(recorder.url("")));
    QTest::mouseClick(page_->testButton(name), Qt::LeftButton);
    // On timeout it returns an empty string, so the caller's QCOMPARE fails and shows that no
    // answer came.
    if (!QTest::qWaitFor([&] { return page_->testButton(name)->isEnabled(); }, kAnswerWaitMs)) return {};
    return page_->answerLine(name)->text();
  }

 private slots:
  // Page first, then fixture, because the page holds references to the fixture's services.
  void cleanup() {
    page_.reset();
    f_.reset();
  }

  // Every channel from pushChannelFields() must have a test button, an answer line, at least one
  // field, a last field ending in 地址, and a box for each of its keys.
  void everyServiceHasItsKeysAndATestButton() {
    open();
    for (const auto& channel : zorvqi::ui::pushChannelFields()) {
      QVERIFY(page_->testButton(channel.name));
      QVERIFY(page_->answerLine(channel.name));
      QVERIFY(!channel.fields.empty());
      QVERIFY(channel.fields.back().key.endsWith(QStringLiteral("地址")));
      for (const auto& key : channel.fields) QVERIFY(page_->field(key.key));
    }
    QCOMPARE(zorvqi::ui::pushChannelFields().size(), std::size_t{9});
    // The gotify address has no default; its placeholder says it is required, and testing with it
    // empty gives 未设置gotify地址.
    QCOMPARE(field(QStringLiteral("gotify地址")).placeholderText(), QStringLiteral("必填：你的服务器地址"));
  }

  // The ini spells the key "Bark" but the page's key is "bark", and the box still gets dev9. A key
  // that is absent from the ini (ntfy) loads as an empty box.
  void fieldsLoadFromTheIniWithSecretsMasked() {
    open();
    QCOMPARE(field(QStringLiteral("钉钉")).text(), QStringLiteral("tok1"));
    QCOMPARE(field(QStringLiteral("钉钉密钥")).text(), QStringLiteral("SECabc"));
    QCOMPARE(field(QStringLiteral("bark")).text(), QStringLiteral("dev9"));  // the key's case ignored
    QCOMPARE(field(QStringLiteral("ntfy")).text(), QString());
    QCOMPARE(field(QStringLiteral("钉钉")).echoMode(), QLineEdit::Password);
    QCOMPARE(field(QStringLiteral("钉钉密钥")).echoMode(), QLineEdit::Password);
    QCOMPARE(field(QStringLiteral("钉钉地址")).echoMode(), QLineEdit::Normal);
    QCOMPARE(field(QStringLiteral("telegram会话")).echoMode(), QLineEdit::Normal);
    // 显示密钥 toggles only the masked boxes: two clicks bring 钉钉密钥 back to Password, and the address
    // box stays Normal throughout.
    page_->显示密钥->click();
    QCOMPARE(field(QStringLiteral("钉钉密钥")).echoMode(), QLineEdit::Normal);
    page_->显示密钥->click();
    QCOMPARE(field(QStringLiteral("钉钉密钥")).echoMode(), QLineEdit::Password);
  }

  // Saving rewrites only [推送]. Cleared keys are removed rather than written empty, the Bark line
  // is rewritten as "bark", telegram会话 is trimmed from " -100123 " to "-100123", and the other
  // sections keep their lines.
  void saveWritesTheSectionAndPutsItInForce() {
    open();
    field(QStringLiteral("钉钉")).clear();
    field(QStringLiteral("钉钉密钥")).clear();
    field(QStringLiteral("ntfy")).setText(QStringLiteral("主题7"));
    field(QStringLiteral("telegram会话")).setText(QStringLiteral(" -100123 "));
    QTest::mouseClick(page_->保存, Qt::LeftButton);
    QCOMPARE(page_->推送状态->text(), QStringLiteral("保存成功"));
    const std::string ini = iniText();
    QVERIFY2(ini.find("钉钉=") == std::string::npos, ini.c_str());  // an emptied key is taken out
    QVERIFY2(ini.find("钉钉密钥") == std::string::npos, ini.c_str());
    QVERIFY2(ini.find("bark=dev9\r\n") != std::string::npos,
             ini.c_str());  // the line kept, its key as the page spells it
    QVERIFY2(ini.find("ntfy=主题7\r\n") != std::string::npos, ini.c_str());
    QVERIFY2(ini.find("telegram会话=-100123\r\n") != std::string::npos, ini.c_str());
    QVERIFY2(ini.find("[数据]\r\n其他=留着") != std::string::npos, ini.c_str());
    QVERIFY2(ini.find("类别=<论坛><新闻>") != std::string::npos, ini.c_str());
    // No "地址=" line appears, so address boxes left empty are not written at all.
    QVERIFY(ini.find("地址=") == std::string::npos);  // no empty key written
    // In force for the next round, and shown again by a new page.
    const auto push = f_->reminders.current()->push;
    QCOMPARE(push.value("ntfy"), zorvqi::utf8ToGbk("主题7"));
    QCOMPARE(push.value("钉钉"), std::string());
    // A second page built on the same services loads what the first one saved: ntfy shows 主题7 and
    // 钉钉 is empty.
    PushChannelsPage again({f_->settings, f_->reminders, f_->clock, f_->database});
    again.loadPushFields();
    QCOMPARE(again.field(QStringLiteral("ntfy"))->text(), QStringLiteral("主题7"));
    QCOMPARE(again.field(QStringLiteral("钉钉"))->text(), QString());
  }

  // A settings file inside a directory that does not exist cannot be written.
  void aSaveThatCannotWriteSaysWhy() {
    open();
    const zorvqi::SettingsFile unwritable(f_->file("missing-directory/zorvqi.ini"));
    PushChannelsPage page({unwritable, f_->reminders, f_->clock, f_->database});
    page.field(QStringLiteral("bark"))->setText(QStringLiteral("k"));
    QTest::mouseClick(page.保存, Qt::LeftButton);
    // The status names the cause and the path, followed by the key in full-width parentheses, e.g.
    // "保存失败：无法写入 …missing-directory/zorvqi.ini（bark）".
    QVERIFY2(page.推送状态->text().startsWith(QStringLiteral("保存失败：无法写入 ")),
             qPrintable(page.推送状态->text()));
    QVERIFY(page.推送状态->text().contains(QStringLiteral("missing-directory/zorvqi.ini（bark）")));
  }

  // The test sends what the boxes hold, unsaved, in the service's own request, and shows the answer.
  void aTestReachesTheServiceAndShowsItsAnswer() {
    open();
    // The recorder answers every request with this 200 reply, so the page's success line repeats
    // the body after 测试成功：.
    RawHttpRecorder recorder(zorvqi::testing::okResponse(R"({"errcode":0,"errmsg":"ok"})"));
    field(QStringLiteral("钉钉")).setText(QStringLiteral("tok2"));
    field(QStringLiteral("钉钉密钥")).clear();
    field(QStringLiteral("钉钉地址")).setText(QString::fromStdString(recorder.url("")));
    QTest::mouseClick(page_->testButton("dingtalk"), Qt::LeftButton);
    // These are checked right after the click, before any event has run. So the page disables the
    // button and sets the busy cursor at once, and the request goes out off the UI thread.
    QVERIFY(!page_->testButton("dingtalk")->isEnabled());
    QCOMPARE(page_->cursor().shape(), Qt::BusyCursor);
    QTRY_VERIFY_WITH_TIMEOUT(page_->testButton("dingtalk")->isEnabled(), kAnswerWaitMs);
    QCOMPARE(page_->answerLine("dingtalk")->text(),
             QStringLiteral(R"(测试成功：{"errcode":0,"errmsg":"ok"})"));
    QCOMPARE(page_->cursor().shape(), Qt::ArrowCursor);
    const std::vector<std::string> requests = recorder.requests();
    QCOMPARE(requests.size(), std::size_t{1});
    // The unsaved token tok2 goes into the request line's query. The secret box is empty, and the
    // request line carries only access_token.
    QCOMPARE(zorvqi::testing::requestLine(requests[0]),
             std::string("POST /robot/send?access_token=tok2 HTTP/1.1"));
    QVERIFY(zorvqi::testing::requestBody(requests[0]).find("zorvqi 测试消息") != std::string::npos);
    // Nothing was saved by the test.
    QVERIFY(iniText().find("tok2") == std::string::npos);
  }

  // One row gives a 200 reply with a nonzero errcode, where the cause is the errcode and errmsg.
  // The other gives a 500 with an empty body, where the cause is the HTTP status.
  void aFailingServiceShowsTheCause_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("cause");
    QTest::newRow("service code") << response("200 OK", R"({"errcode":310000,"errmsg":"keywords not in"})")
                                  << QStringLiteral("测试失败：errcode 310000：keywords not in");
    QTest::newRow("http status") << response("500 Internal Server Error", "")
                                 << QStringLiteral("测试失败：HTTP 500");
  }

  void aFailingServiceShowsTheCause() {
    QFETCH(QString, reply);
    QFETCH(QString, cause);
    open();
    RawHttpRecorder recorder(reply.toStdString());
    // The wecom channel is keyed by the 企业微信 box. Exactly one request reaches the recorder, so a
    // failed answer is not retried.
    QCOMPARE(testAgainst(recorder, "wecom", QStringLiteral("企业微信"), QStringLiteral("k1")), cause);
    QCOMPARE(recorder.requests().size(), std::size_t{1});
  }

  // The first click runs with gotify地址 empty and fails before any connection, with a fixed cause.
  // The second click targets a closed loopback port.
  void anUnreachableServiceShowsTheConnectionFailure() {
    open();
    field(QStringLiteral("gotify")).setText(QStringLiteral("app"));
    QTest::mouseClick(page_->testButton("gotify"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(page_->testButton("gotify")->isEnabled(), kAnswerWaitMs);
    QCOMPARE(page_->answerLine("gotify")->text(), QStringLiteral("测试失败：未设置gotify地址"));
    field(QStringLiteral("gotify地址"))
        .setText(QStringLiteral("http://127.0.0.1:") +
                 QString::number(zorvqi::testing::closedLoopbackPort()));
    QTest::mouseClick(page_->testButton("gotify"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(page_->testButton("gotify")->isEnabled(), kAnswerWaitMs);
    const QString answer = page_->answerLine("gotify")->text();
    // "测试失败：" is 5 characters, so a size over 8 means some text of the connection's cause follows
    // it.
    QVERIFY2(answer.startsWith(QStringLiteral("测试失败：")) && answer.size() > 8, qPrintable(answer));
  }

  // A service that never answers keeps the window working, and closing the page ends its test.
  void aSilentServiceNeitherBlocksTheWindowNorItsClosing() {
    // The silent recorder accepts the request and never answers, so the serverchan test stays
    // pending for the rest of the slot.
    open();
    RawHttpRecorder silent("", RawHttpRecorder::Mode::Silent);
    RawHttpRecorder answering(zorvqi::testing::okResponse(R"({"code":200,"msg":"ok"})"));
    field(QStringLiteral("serverchan地址")).setText(QString::fromStdString(silent.url("")));
    field(QStringLiteral("serverchan")).setText(QStringLiteral("SCT1"));
    QTest::mouseClick(page_->testButton("serverchan"), Qt::LeftButton);
    // Waiting until the silent service has the request makes sure the serverchan test is in flight
    // before pushplus is tested.
    QTRY_COMPARE_WITH_TIMEOUT(silent.requests().size(), std::size_t{1}, kAnswerWaitMs);
    // Another service is tested meanwhile, and the boxes take typing.
    QCOMPARE(testAgainst(answering, "pushplus", QStringLiteral("pushplus"), QStringLiteral("t")),
             QStringLiteral(R"(测试成功：{"code":200,"msg":"ok"})"));
    QTest::keyClicks(&field(QStringLiteral("bark")), QStringLiteral("x"));
    QCOMPARE(field(QStringLiteral("bark")).text(), QStringLiteral("dev9x"));
    // The pending test still holds its own button disabled and keeps the busy cursor, even though
    // pushplus finished.
    QVERIFY(!page_->testButton("serverchan")->isEnabled());
    QCOMPARE(page_->cursor().shape(), Qt::BusyCursor);
    QElapsedTimer closing;
    closing.start();
    page_.reset();
    // Destroying the page does not wait for the silent service's answer: it must take well under
    // the 20-second answer wait.
    QVERIFY2(closing.elapsed() < 5000, qPrintable(QString::number(closing.elapsed())));
  }

  // The 推送渠道 button sits in the options window's 数据库框1 group, on the same row as 按钮1, to the right
  // of 弹窗模式框 and to the left of 按钮1.
  void theOptionsButtonOpensThePageWithTheStoredKeys() {
    open();
    auto& c = f_->c();
    QVERIFY(c.推送渠道->isVisible());
    // On the reminder group's last line, between 弹窗模式框 and 按钮1.
    QCOMPARE(c.推送渠道->parentWidget(), c.数据库框1);
    QCOMPARE(c.推送渠道->y(), c.按钮1->y());
    QVERIFY(c.推送渠道->geometry().right() < c.按钮1->x());
    QVERIFY(c.推送渠道->x() > c.弹窗模式框->geometry().right());
    QString shownKey;
    // The click opens the page as a modal window and blocks until it closes. This zero-delay timer
    // runs inside that modal loop: it reads the 钉钉 box and then clicks 关闭, which lets mouseClick
    // return.
    QTimer::singleShot(0, [&] {
      auto* page = dynamic_cast<PushChannelsPage*>(QApplication::activeModalWidget());
      if (!page) return;
      shownKey = page->field(QStringLiteral("钉钉"))->text();
      page->关闭->click();
    });
    QTest::mouseClick(c.推送渠道, Qt::LeftButton);
    QCOMPARE(shownKey, QStringLiteral("tok1"));
  }
};

QTEST_MAIN(PushChannelsPageTest)
#include "push_channels_page_test.moc"
