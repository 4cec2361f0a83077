// 复制订阅地址 of 栏目菜单 gives a plan node its plan's feed and a category node its category's.
#include <QtTest>

#include "companion/feed_settings.h"
#include "store/plan_tree.h"
#include "ui/plans/plan_tree_feed_address.h"

using namespace zorvqi;

class PlanTreeFeedAddressTest : public QObject {
  Q_OBJECT

 private slots:
  // A positive plan id gives /feed/plan/<id>.xml, and a value from categoryNodeValue gives
  // /feed/category/<n>.xml, both on the configured port. 0, -1 and -10 give no address at all.
  void eachNodeGetsItsFeed() {
    FeedSettings settings;
    settings.port = 20000;
    settings.token = "00112233445566778899aabbccddeeff";
    QCOMPARE(ui::treeNodeFeedAddress(7, settings).value_or(""),
             std::string("http://127.0.0.1:20000/feed/plan/7.xml"));
    QCOMPARE(ui::treeNodeFeedAddress(categoryNodeValue(1), settings).value_or(""),
             std::string("http://127.0.0.1:20000/feed/category/1.xml"));
    QCOMPARE(ui::treeNodeFeedAddress(categoryNodeValue(12), settings).value_or(""),
             std::string("http://127.0.0.1:20000/feed/category/12.xml"));
    for (const int other : {0, -1, -10}) QVERIFY(!ui::treeNodeFeedAddress(other, settings));
    // Turning on shared puts /s/ and the token in front of /feed. For example, plan 7 becomes
    // /s/<token>/feed/plan/7.xml on the same port.
    settings.shared = true;
    QCOMPARE(ui::treeNodeFeedAddress(7, settings).value_or(""),
             std::string("http://127.0.0.1:20000/s/00112233445566778899aabbccddeeff/feed/plan/7.xml"));
  }
};

QTEST_MAIN(PlanTreeFeedAddressTest)
#include "plan_tree_feed_address_test.moc"
