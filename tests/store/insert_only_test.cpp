/*
 * Tests runInsertOnly and runInsertsOnly, which run SQL only when it is a single insert of literal
 * values into the named table. The fixture opens a store holding one info row, and counts()
 * reports rule and info row counts as rule/info. A batch keeps each insert that passes and returns
 * one cause per statement, empty on success. Other tests cover triggers, a follow-up statement run
 * per kept insert, a failed commit, a cancelled thread and a store never opened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "base/cancel_flag.h"
#include "store/database.h"
#include "store_test_db.h"

namespace zorvqi {
namespace {

using testing::StoreTest;
using Causes = std::vector<std::string>;

// Each result's cause, "" for a success.
Causes causesOf(const std::vector<Status>& results) {
  Causes causes;
  for (const Status& result : results) causes.push_back(result.cause());
  return causes;
}

class InsertOnly : public StoreTest {
 protected:
  void SetUp() override {
    openWith(testing::shippedSchema());
    ASSERT_TRUE(db.runStatement("insert into info(title,url) values('甲','http://a/1')"));
  }
  std::string counts() {
    // One query gives both counts, e.g. 0/1 on a fresh fixture: no plans and the one seeded
    // article.
    return scalar("select (select count(*) from rule)||'/'||(select count(*) from info)");
  }
};

TEST_F(InsertOnly, RunsOneInsertIntoTheNamedTable) {
  // The table name matches regardless of case, and a trailing semicolon followed by spaces and CR
  // LF is accepted.
  EXPECT_TRUE(db.runInsertOnly("INSERT INTO Rule(name,class) values('新方案',2); \r\n ", "rule"));
  EXPECT_EQ(scalar("select name||class from rule"), "新方案2");
  // The guard is gone afterwards: the store reads and writes as before.
  EXPECT_EQ(counts(), "1/1");
  EXPECT_TRUE(db.runStatement("delete from info"));
}

TEST_F(InsertOnly, RefusesWhatIsNotOneInsertIntoTheTableAndRunsNothingOfIt) {
  // Refused are an insert into another table; values from a select, a subquery or a function; an
  // upsert; a second statement; a parameter; non-inserts; and an unclosed string.
  const char* refused[] = {
      "insert into info(title) values('x')",
      "insert into rule(name) select title from info",
      "insert into rule(name) values((select title from info))",
      "insert into rule(name) values(lower('X'))",
      "insert into rule(name) values('x') on conflict(id) do update set name='y'",
      "insert into rule(name) values('x'); delete from info",
      "insert into rule(name) values(?)",
      "delete from info",
      "update rule set name='x'",
      "insert into rule(name) values('x",
  };
  for (const char* statement : refused) {
    EXPECT_FALSE(db.runInsertOnly(statement, "rule")) << statement;
    // The counts stay 0/1 after each refused text, so no part of it ran.
    EXPECT_EQ(counts(), "0/1") << statement;
  }
}

TEST_F(InsertOnly, ABatchKeepsEachInsertThatRunsAndUndoesEachOtherAloneWithItsCause) {
  const std::vector<std::string> sqls{
      "insert into rule(name,isdo) values('甲',1)",
      "insert into info(title,url) values('x','y')",
      "insert into rule(nosuch) values(1)",
      "insert or ignore into rule(id,name) values(1,'重')",
      "insert into rule(name) values('丁'); delete from info",
      "insert into rule(name,isdo) values('戊',1)",
  };
  // The follow-up runs once per kept insert with that insert's rowid bound to ?.
  const std::vector<Status> results = db.runInsertsOnly(sqls, "rule", "update rule set isdo=7 where rowid=?");
  // The insert into info is not authorized; the unknown column fails with SQLite's message; and
  // the or-ignore insert puts in no row, since id 1 is already 甲's. The fifth is refused for the
  // delete after it.
  EXPECT_EQ(causesOf(results), (Causes{"", "not authorized", "table rule has no column named nosuch",
                                       "每条语句只能插入一行", "语句之后还有其他内容", ""}));
  // Only 甲 and 戊 remain, each set to isdo 7 by the follow-up.
  EXPECT_EQ(scalar("select group_concat(name||isdo, ',') from rule"), "甲7,戊7");
  EXPECT_EQ(counts(), "2/1");
  // The guard is gone afterwards and no transaction is left open.
  EXPECT_TRUE(db.runStatement("delete from info"));
  // A BEGIN that succeeds shows the batch left no transaction open.
  EXPECT_TRUE(db.execStatement("BEGIN; COMMIT"));
}

// A trigger's reads and writes are checked too; the follow-up runs inside the insert's savepoint.
TEST_F(InsertOnly, ABatchInsertRefusedByATriggerOrFailedInItsFollowUpIsUndone) {
  ASSERT_TRUE(db.execStatement("create trigger wipe after insert on rule begin delete from info; end"));
  // The trigger's delete from info is not an insert into rule, so the insert is refused and
  // undone.
  EXPECT_EQ(causesOf(db.runInsertsOnly({"insert into rule(name) values('甲')"}, "rule", "")),
            Causes{"not authorized"});
  EXPECT_EQ(counts(), "0/1");
  ASSERT_TRUE(db.execStatement("drop trigger wipe"));
  EXPECT_EQ(causesOf(db.runInsertsOnly(
                {"insert into rule(name) values('甲')", "insert into rule(name) values('乙')"}, "rule",
                "update info set title='改' where rowid=? and 1/0 is null")),
            (Causes{"", ""}));
  // The first insert gets rowid 1, matching the seeded info row; 1/0 is NULL in SQLite, so the
  // extra condition holds. The second insert's rowid 2 matches no info row.
  EXPECT_EQ(scalar("select group_concat(title) from info"), "改");
  // The follow-up's failure undoes this insert and becomes its cause, so rule still holds two
  // rows.
  EXPECT_EQ(causesOf(db.runInsertsOnly({"insert into rule(name) values('丙')"}, "rule",
                                       "update nosuch set x=1 where rowid=?")),
            Causes{"no such table: nosuch"});
  EXPECT_EQ(counts(), "2/1");
}

// Each insert passes on its own; another program's open read keeps the commit from taking the
// file (after the busy timeout), so none is kept.
TEST_F(InsertOnly, ABatchWhoseCommitFailsKeepsNothingAndGivesEveryInsertTheCause) {
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &reader), SQLITE_OK);
  // The reader's transaction stays open until the COMMIT below, holding its read while the batch
  // tries to commit.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; select count(*) from rule", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::vector<Status> results = db.runInsertsOnly(
      {"insert into rule(name) values('甲')", "insert into rule(name) values('乙')"}, "rule", "");
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  // Every insert gets the commit's cause, though each passed alone.
  EXPECT_EQ(causesOf(results), (Causes{"database is locked", "database is locked"}));
  EXPECT_EQ(counts(), "0/1");
  // No transaction is left open after the failed commit.
  EXPECT_TRUE(db.execStatement("BEGIN; COMMIT"));
}

TEST_F(InsertOnly, ACancelledWorkersBatchRunsNothing) {
  CancelFlag flag;
  flag.cancel();
  std::vector<Status> results;
  std::thread worker([&] {
    ScopedThreadCancelFlag scoped(&flag);
    // The flag is set before the call, so neither insert runs and each gets the cancellation
    // cause.
    results = db.runInsertsOnly({"insert into rule(name) values('x')", "insert into rule(name) values('y')"},
                                "rule", "");
  });
  worker.join();
  EXPECT_EQ(causesOf(results), (Causes{"任务已取消", "任务已取消"}));
  EXPECT_EQ(counts(), "0/1");
}

TEST(InsertOnlyClosed, FailsWithoutAStore) {
  Database db;
  // A Database never opened refuses both forms; the batch still gives one cause per statement.
  EXPECT_FALSE(db.runInsertOnly("insert into rule(name) values('x')", "rule"));
  EXPECT_EQ(causesOf(db.runInsertsOnly({"insert into rule(name) values('x')"}, "rule", "")),
            Causes{"数据库未打开"});
}

}  // namespace
}  // namespace zorvqi
