// The desktop program serves the feeds from start-up on: the status box says the address, or
// why the port could not be had; the options' restart takes a new sharing switch.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QtTest>

#include "companion/feed_settings.h"
#include "desktop_fixture.h"
#include "support/free_port.h"

using namespace zorvqi;
using namespace zorvqi::testing;
using app::StartResult;

class DesktopFeedServiceTest : public QObject {
  Q_OBJECT

 private slots:
  void servesTheFeedsAndSaysWhere() {
    ProgramDirectory dir;
    const int port = freePort();
    makeCompleteDirectory(dir, "订阅端口=" + std::to_string(port) + "\n");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    QVERIFY2(test.status().find("订阅服务已启动：" + base + "/feed/all.xml") != std::string::npos,
             test.status().c_str());
    const auto opml = httplib::Client("127.0.0.1", port).Get("/plans.opml");
    QVERIFY(opml);
    QCOMPARE(opml->status, 200);
    QVERIFY(opml->body.find("论坛甲") != std::string::npos);

    // Sharing switched on in the options: the plain address goes, the token's answers.
    dir.writeSettings("[配置]\n类别=<论坛><新闻>\n订阅端口=" + std::to_string(port) + "\n订阅共享=1\n");
    test.program->restartFeedService();
    const auto plain = httplib::Client("127.0.0.1", port).Get("/feed/all.xml");
    QVERIFY(plain);
    QCOMPARE(plain->status, 404);
    const std::string token = gbkToUtf8(readFeedSettings(test.program->settings()).token);
    const auto shared = httplib::Client("127.0.0.1", port).Get("/s/" + token + "/feed/plan/1.xml");
    QVERIFY(shared);
    QCOMPARE(shared->status, 200);
    test.program->exitProgram();
    QVERIFY(!httplib::Client("127.0.0.1", port).Get("/s/" + token + "/feed/all.xml"));
  }

  void aTakenPortIsSaidAndStartUpGoesOn() {
    ProgramDirectory dir;
    httplib::Server other;
    const int port = other.bind_to_any_port("127.0.0.1");
    QVERIFY(port > 0);
    makeCompleteDirectory(dir, "订阅端口=" + std::to_string(port) + "\n");
    TestProgram test(dir);
    QCOMPARE(test.program->start(), StartResult::Started);
    QVERIFY2(test.status().find("订阅服务未启动：端口 " + std::to_string(port) + " 已被其他程序占用") !=
                 std::string::npos,
             test.status().c_str());
  }
};

QTEST_MAIN(DesktopFeedServiceTest)
#include "desktop_feed_service_test.moc"
