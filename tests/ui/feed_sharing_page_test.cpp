// 订阅与共享: the addresses shown, the sharing switch and a new token, on a real settings file.
#include <QClipboard>
#include <QtTest>

#include "companion/feed_settings.h"
#include "store/settings_file.h"
#include "support/temp_dir.h"
#include "text/charset.h"
#include "ui/options/feed_sharing_page.h"

using namespace zorvqi;

class FeedSharingPageTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheAddressesAndSwitchesSharing() {
    testing::TempDir dir;
    const SettingsFile settings(dir.file("zorvqi.ini"));
    // The port is written in the config section under a GBK key, and both local addresses use it.
    QVERIFY(settings.write(kConfigSection, utf8ToGbk("订阅端口"), "20001"));
    int restarts = 0;
    ui::FeedSharingPage page(settings, [&restarts] { ++restarts; });
    QCOMPARE(page.本机地址框->toPlainText(),
             QStringLiteral("http://127.0.0.1:20001/feed/all.xml\nhttp://127.0.0.1:20001/plans.opml\n"));
    QVERIFY(!page.订阅共享框->isChecked());
    // With sharing off, the local addresses have no token part and the token cannot be changed.
    QVERIFY(!page.更换令牌->isEnabled());

    page.订阅共享框->click();
    // Turning sharing on saves a token and calls the restart callback once.
    QCOMPARE(restarts, 1);
    QVERIFY(readFeedSettings(settings).shared);
    const std::string token = readFeedSettings(settings).token;
    // Shared addresses put /s/ and the token between the port and each path.
    const QString prefix = QStringLiteral("http://127.0.0.1:20001/s/") + QString::fromStdString(token);
    QCOMPARE(page.本机地址框->toPlainText(), prefix + "/feed/all.xml\n" + prefix + "/plans.opml\n");
    QVERIFY(page.更换令牌->isEnabled());
    QVERIFY(!page.网络地址框->toPlainText().contains(QStringLiteral("127.0.0.1")));

    page.更换令牌->click();
    // A new token restarts again and replaces the old one in the file and in the shown addresses.
    QCOMPARE(restarts, 2);
    const std::string renewed = readFeedSettings(settings).token;
    QVERIFY(renewed != token);
    QVERIFY(page.本机地址框->toPlainText().contains(QString::fromStdString(renewed)));
    QCOMPARE(page.订阅状态->text(), QStringLiteral("已更换令牌，旧的共享地址不再可用"));

    page.复制地址->click();
    QVERIFY(QGuiApplication::clipboard()->text().contains(QString::fromStdString(renewed)));

    page.订阅共享框->click();
    QVERIFY(!readFeedSettings(settings).shared);
    QCOMPARE(page.网络地址框->toPlainText(), QStringLiteral("未共享：只有本机能订阅。"));
  }

  void aSettingsFileThatCannotBeWrittenIsSaid() {
    testing::TempDir dir;
    // The file sits in a directory that does not exist, so writing it fails.
    const SettingsFile settings((dir.path() / "missing" / "zorvqi.ini").string());
    int restarts = 0;
    ui::FeedSharingPage page(settings, [&restarts] { ++restarts; });
    page.订阅共享框->click();
    // A failed save calls no restart and leaves the box unchecked.
    QCOMPARE(restarts, 0);
    QVERIFY(!page.订阅共享框->isChecked());
    QVERIFY(page.订阅状态->text().startsWith(QStringLiteral("保存失败")));
  }
};

QTEST_MAIN(FeedSharingPageTest)
#include "feed_sharing_page_test.moc"
