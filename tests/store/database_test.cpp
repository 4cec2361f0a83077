/*
 * Tests the Database wrapper around SQLite on real files, covering several areas. These are
 * opening, GBK and UTF-8 conversion, whole-table and first-column queries, and one statement
 * versus many. They also cover kept prepared statements, the URL count look-up, cancellation,
 * waiting on another program's lock and use from several threads. Most tests open a fresh file
 * through openWith and read single values back through scalar. Raw sqlite3 connections and a
 * second Database stand in for another program sharing the same file.
 */
#include "store/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/cancel_flag.h"
#include "store/article_store.h"
#include "store_test_db.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

using testing::StoreTest;

TEST(OpenStore, NeverCreatesAMissingFile) {
  testing::TempDir dir;
  Database db;
  // openStore must not create the file; a failed open leaves the object closed, so every later
  // statement or query fails rather than running.
  EXPECT_FALSE(db.openStore(dir.file("zorv.db")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("zorv.db")));
  EXPECT_FALSE(db.isOpen());
  EXPECT_FALSE(db.runStatement("select 1"));
  EXPECT_FALSE(db.queryTable("select 1").ok);
}

TEST(OpenStore, RefusesAFileThatIsNotADatabase) {
  testing::TempDir dir;
  // 4096 bytes of 'x' carry no SQLite header, so the open is refused and the object stays closed.
  testing::writeFileBytes(dir.file("zorv.db"), std::string(4096, 'x'));
  Database db;
  EXPECT_FALSE(db.openStore(dir.file("zorv.db")));
  EXPECT_FALSE(db.isOpen());
}

TEST_F(StoreTest, TextsAreGbkInsideAndUtf8OnDisk) {
  openWith(testing::shippedSchema());
  ASSERT_TRUE(db.runStatement("insert into info(planname,title) values('论坛','新文章')"));
  EXPECT_EQ(scalar("select title from info where planname='论坛'"), "新文章");

  // A plain sqlite3 connection skips the store's conversion, so it sees the title in its on-disk
  // UTF-8 form while scalar above got GBK back.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "select title from info", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
               "\xE6\x96\xB0\xE6\x96\x87\xE7\xAB\xA0");
  sqlite3_finalize(statement);
  sqlite3_close(raw);
}

TEST_F(StoreTest, QueryTableGivesTextsColumnsAndRowCount) {
  openWith(testing::shippedSchema());
  const TextTable empty = db.queryTable("select * from info");
  EXPECT_TRUE(empty.ok);
  // columnCount comes from the statement, so it is known even when no row is returned.
  EXPECT_EQ(empty.columnCount, 8);
  EXPECT_EQ(empty.rowCount(), 0);

  ASSERT_TRUE(db.runStatement("insert into info(planid,title,other) values(7,'a',NULL)"));
  const TextTable one = db.queryTable("select id, planid, title, other, 1.5 from info");
  ASSERT_EQ(one.rowCount(), 1);
  // The integer, the NULL and the real all come back as text: NULL as an empty string, 1.5 as
  // "1.5".
  EXPECT_EQ(one.rows[0], (std::vector<std::string>{"1", "7", "a", "", "1.5"}));

  const TextTable broken = db.queryTable("select * from nosuchtable");
  EXPECT_FALSE(broken.ok);
  // A failed prepare gives ok false and no rows.
  EXPECT_EQ(broken.rowCount(), 0);
}

// The first column of each row, as GBK, in order; nothing but the cause when it fails.
TEST_F(StoreTest, QueryFirstColumnGivesTheFirstTextOfEachRow) {
  openWith(testing::shippedSchema());
  ASSERT_TRUE(
      db.runStatement("insert into info(planid,url) values(7,'http://a/中'),(7,NULL),(8,'http://b/')"));
  // texts starts non-empty to show that the call replaces the vector's contents instead of
  // appending.
  std::vector<std::string> texts{"left over"};
  ASSERT_TRUE(db.queryFirstColumn("select url, title from info where planid=? order by id", {std::int64_t{7}},
                                  texts));
  // The ? is bound to 7, rows come in id order, the NULL url becomes an empty string, and the
  // title column is ignored.
  EXPECT_EQ(texts, (std::vector<std::string>{"http://a/中", ""}));
  ASSERT_TRUE(db.queryFirstColumn("select url from info where planid=?", {std::int64_t{9}}, texts));
  EXPECT_TRUE(texts.empty());

  texts = {"left over"};
  // On failure the cause carries SQLite's message naming the table, and texts is still cleared.
  const Status broken = db.queryFirstColumn("select url from nosuchtable", {}, texts);
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.cause().find("nosuchtable"), std::string::npos) << broken.cause();
  EXPECT_TRUE(texts.empty());
}

// Pages come through a memory map; the file itself keeps no such setting.
TEST_F(StoreTest, TheConnectionReadsTheFileThroughAMemoryMap) {
  openWith(testing::shippedSchema());
  const TextTable size = db.queryTable("PRAGMA mmap_size");
  ASSERT_EQ(size.rowCount(), 1);
  EXPECT_EQ(size.rows[0][0], "268435456");
}

TEST_F(StoreTest, RunStatementRunsOnlyTheFirstStatementAndExecRunsAll) {
  openWith(testing::shippedSchema());
  // The text after the first semicolon is not run, yet the call succeeds: the count stays 1.
  EXPECT_TRUE(db.runStatement("insert into info(title) values('a'); insert into info(title) values('b')"));
  EXPECT_EQ(scalar("select count(*) from info"), "1");
  // execStatement runs both inserts, taking the count from 1 to 3.
  EXPECT_TRUE(db.execStatement("insert into info(title) values('c'); insert into info(title) values('d')"));
  EXPECT_EQ(scalar("select count(*) from info"), "3");
  // The unescaped quote in it's leaves the SQL unparsable, so the statement fails.
  EXPECT_FALSE(db.runStatement("insert into info(title) values('it's')"));
  EXPECT_FALSE(db.execStatement("DELETE FROM nosuchtable"));
  // Blank text holds no statement to prepare, and that counts as a failure.
  EXPECT_FALSE(db.runStatement("   "));
}

TEST_F(StoreTest, CountArticlesWithUrlMatchesTheWholeAddressOnly) {
  openWith(testing::shippedSchema());
  for (const char* url : {"http://a/1", "http://a/1", "http://a/12", "http://a/it's"}) {
    ASSERT_TRUE(storeArticle(db, {.planName = "p", .planId = 1, .url = url}));
  }
  EXPECT_EQ(urlCount(db, "http://a/1"), 2);
  EXPECT_EQ(urlCount(db, "http://a/12"), 1);
  EXPECT_EQ(urlCount(db, "http://a/it's"), 1);
  // A prefix shared by all stored addresses counts nothing, since the match is on the whole
  // address.
  EXPECT_EQ(urlCount(db, "http://a/"), 0);
  // Text with quotes and an always-true comparison is matched as a plain address, so it counts
  // nothing.
  EXPECT_EQ(urlCount(db, "' or '1'='1"), 0);
}

// The look-up's statement stays prepared between calls: it sees what was stored since, leaves
// the file free for another program's write, and follows the store to another file.
TEST_F(StoreTest, CountArticlesWithUrlKeepsUpWithTheStore) {
  openWith(testing::shippedSchema());
  EXPECT_EQ(urlCount(db, "http://a/1"), 0);
  ASSERT_TRUE(storeArticle(db, {.planName = "p", .planId = 1, .url = "http://a/1"}));
  EXPECT_EQ(urlCount(db, "http://a/1"), 1);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
  // The kept statement holds no lock between calls, so this EXCLUSIVE write succeeds and its row
  // shows in the next count.
  EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; insert into info(url) values('http://a/1'); COMMIT",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(urlCount(db, "http://a/1"), 2);

  const std::string second = dir.file("second.db");
  testing::createSqliteFile(second, testing::shippedSchema());
  // After reopening on another file, the count must come from that file, not from a statement
  // prepared on the first.
  ASSERT_TRUE(db.openStore(second));
  EXPECT_EQ(urlCount(db, "http://a/1"), 0);
}

// A store without the articles' table fails the look-up with SQLite's words and a count of 0;
// once the table is there the look-up works.
TEST_F(StoreTest, CountArticlesWithUrlFailsWithoutTheTableAndRecovers) {
  openWith("create table other(x)");
  int count = 7;
  // count starts at 7 to show a failure resets it to 0.
  const Status failed = db.countArticlesWithUrl("http://a/1", count);
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.cause().find("info"), std::string::npos) << failed.cause();
  EXPECT_EQ(count, 0);
  // Once the table exists the same look-up works, so the earlier failure is not remembered.
  ASSERT_TRUE(db.execStatement("create table info(url text)"));
  ASSERT_TRUE(db.runStatement("insert into info(url) values('http://a/1')"));
  EXPECT_EQ(urlCount(db, "http://a/1"), 1);
}

// Statement texts are kept prepared up to a bound; texts past it, run again, still answer, and a
// table dropped and made again under a kept text is read anew.
TEST_F(StoreTest, KeptStatementsAnswerLikeFreshOnes) {
  openWith(testing::shippedSchema());
  for (int round = 0; round < 2; ++round) {
    // Two rounds of 100 distinct texts; texts in the second round that were dropped from the kept
    // set must still give the same answer.
    for (int n = 0; n < 100; ++n) EXPECT_EQ(scalar("select " + std::to_string(n)), std::to_string(n));
  }
  ASSERT_TRUE(db.execStatement("create table t(a); insert into t values('one')"));
  EXPECT_EQ(scalar("select * from t"), "one");
  // The remade t has its columns in a new order; select * must read the new first column and
  // report two columns.
  ASSERT_TRUE(db.execStatement("drop table t; create table t(b, a); insert into t values('two', 'x')"));
  EXPECT_EQ(scalar("select * from t"), "two");
  EXPECT_EQ(db.queryTable("select * from t").columnCount, 2);
}

TEST_F(StoreTest, ACancelledWorkerWritesNothing) {
  openWith(testing::shippedSchema());
  CancelFlag flag;
  flag.cancel();
  std::thread worker([&] {
    // The flag is set before the worker starts, so once it is installed for this thread both the
    // write and the read fail.
    ScopedThreadCancelFlag scoped(&flag);
    EXPECT_FALSE(storeArticle(db, {.title = "late"}));
    EXPECT_FALSE(db.queryTable("select 1").ok);
  });
  worker.join();
  // Checked from the main thread, which has no cancel flag installed.
  EXPECT_EQ(scalar("select count(*) from info"), "0");
}

TEST_F(StoreTest, WaitsForAnotherProgramsWriteInsteadOfFailing) {
  openWith(testing::shippedSchema());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock, held until the finisher commits 300 ms later.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; insert into info(title) values('other')", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  std::thread finisher([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  // storeArticle has to wait for that lock to go and then succeed, instead of failing at once.
  EXPECT_TRUE(storeArticle(db, {.title = "mine"}));
  finisher.join();
  sqlite3_close(other);
  // Both the other connection's row and this one are kept.
  EXPECT_EQ(scalar("select count(*) from info"), "2");
}

// Threads share the one statement object; every result must be whole and every insert kept.
TEST_F(StoreTest, ManyThreadsShareTheStoreWithoutLostOrTornResults) {
  openWith(testing::shippedSchema());
  constexpr int kThreads = 6;
  constexpr int kEach = 60;
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string plan = "方案" + std::to_string(t);
      for (int i = 0; i < kEach; ++i) {
        const std::string url = "http://site/" + std::to_string(t) + "/" + std::to_string(i);
        // Titles carry a quote to exercise binding; any failed store, wrong count, wrong row count
        // or mismatched row adds to torn.
        if (!storeArticle(db, {.planName = plan, .planId = t, .title = "标题'" + url, .url = url})) ++torn;
        if (urlCount(db, url) != 1) ++torn;
        const TextTable mine =
            db.queryTable("select planname, title, url from info where planid=" + std::to_string(t));
        // Each thread has its own planid, so after i+1 stores exactly i+1 rows are its own.
        if (mine.rowCount() != i + 1) ++torn;
        for (const auto& row : mine.rows) {
          if (row.size() != 3 || row[0] != plan || row[1] != "标题'" + row[2]) ++torn;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(torn.load(), 0);
  // 6 threads times 60 stores gives 360 rows.
  EXPECT_EQ(scalar("select count(*) from info"), std::to_string(kThreads * kEach));
}

// The desktop and the headless program share one file; a schema change by one must show in
// the other's next query, rows or not.
TEST_F(StoreTest, AQuerySeesColumnsAddedByAnotherConnection) {
  openWith(testing::olderSchema());
  // The older schema's rule table has 20 columns before the other connection adds one.
  ASSERT_EQ(db.queryTable("select * from rule").columnCount, 20);
  Database other;
  ASSERT_TRUE(other.openStore(dbPath()));
  ASSERT_TRUE(other.runStatement("ALTER TABLE rule ADD postinfo text;"));
  // The added column must show here while rule is still empty, and again after a row exists.
  EXPECT_EQ(db.queryTable("select * from rule").columnCount, 21);
  ASSERT_TRUE(other.runStatement("insert into rule(name) values('a')"));
  EXPECT_EQ(db.queryTable("select * from rule").columnCount, 21);
}

}  // namespace
}  // namespace zorvqi
