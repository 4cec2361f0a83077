// 复制订阅地址 finds the plan of every kind of row and gives its feed address.
#include <QtTest>

#include "companion/feed_settings.h"
#include "store/database.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"
#include "ui/main/article_feed_address.h"
#include "ui/main/article_menu.h"

using namespace zorvqi;

class ArticleFeedAddressTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir = std::make_unique<testing::TempDir>();
    testing::createSqliteFile(dir->file("zorv.db"), testing::shippedSchema());
    QVERIFY(database.openStore(dir->file("zorv.db")));
    QVERIFY(database.runStatement("insert into rule(id,class,name,url) values(3,1,?,'http://e.org/')",
                                  {utf8ToGbk("论坛")}));
    QVERIFY(
        database.runStatement("insert into info(planname,planid,title,url,other,addtime,issoucang) "
                              "values(?,3,'t','http://e.org/a','','1/1 "
                              "0:00','0')",
                              {utf8ToGbk("论坛")}));
  }
  // The store is closed before the temporary folder that holds its file is removed.
  void cleanup() {
    database.closeStore();
    dir.reset();
  }

  // The three row kinds are found three ways: a stored row by the article id in cell 0, a round
  // row by its address in cell 3, and a live row by kLiveRowId plus the plan name in cell 1. An id
  // with no article, such as 99, gives no plan.
  void findsThePlanOfEachKindOfRow() {
    ui::ArticleRow stored;
    stored.cells[0] = "1";
    ui::ArticleRow round;
    round.cells[3] = "http://e.org/a";
    ui::ArticleRow live;
    live.cells[0] = ui::kLiveRowId;
    live.cells[1] = utf8ToGbk("论坛");
    for (const ui::ArticleRow* row : {&stored, &round, &live})
      QCOMPARE(ui::planOfArticleRow(database, *row), 3);
    ui::ArticleRow unknown;
    unknown.cells[0] = "99";
    QVERIFY(!ui::planOfArticleRow(database, unknown));

    FeedSettings settings;
    settings.port = 18930;
    settings.token = "00112233445566778899aabbccddeeff";
    QCOMPARE(ui::articleFeedAddress(database, settings, stored).value_or(""),
             std::string("http://127.0.0.1:18930/feed/plan/3.xml"));
    // With shared on, the address gains /s/ followed by the token before the feed path. The host
    // and the port taken from settings stay the same.
    settings.shared = true;
    QCOMPARE(ui::articleFeedAddress(database, settings, round).value_or(""),
             std::string("http://127.0.0.1:18930/s/00112233445566778899aabbccddeeff/feed/plan/3.xml"));
  }

  // The action is looked up by its object name. prepare(nullptr) disables it, while any row, even
  // an empty one, enables it.
  void theMenuOffersItOnlyForASelectedRow() {
    ui::ArticleMenu menu;
    QAction* copy = menu.menu().findChild<QAction*>(QStringLiteral("复制订阅地址"));
    QVERIFY(copy);
    QCOMPARE(copy->text(), QStringLiteral("复制订阅地址"));
    menu.prepare(nullptr);
    QVERIFY(!copy->isEnabled());
    ui::ArticleRow row;
    menu.prepare(&row);
    QVERIFY(copy->isEnabled());
  }

 private:
  std::unique_ptr<testing::TempDir> dir;
  Database database;
};

QTEST_MAIN(ArticleFeedAddressTest)
#include "article_feed_address_test.moc"
