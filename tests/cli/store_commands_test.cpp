/*
 * Runs the program's plans, articles and sql commands as separate processes against a zorv.db in a
 * temporary directory, and checks each exit status, standard output and standard error. The
 * StoreCommands fixture creates the database file from a schema string and keeps its own Database
 * open on it. A test therefore seeds rows through the store and reads the program's changes back
 * through that same connection. In these tests, exit status 2 goes with usage errors and a missing
 * or unreadable database, 1 with a failed statement, a partly failed import or an empty plan
 * table, and 0 with success. Expected text is written in GBK and converted with gbkToUtf8 before
 * comparing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "store/article_store.h"
#include "store/database.h"
#include "support/cli_process.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::runCli;

// A program directory with a zorv.db of the given schema; rows go in through the store.
class StoreCommands : public ::testing::Test {
 protected:
  // Must be called before any check that reads through db; the ASSERT stops the test if the store
  // can't be opened on the new file.
  void makeStore(const std::string& schema) {
    testing::createSqliteFile(dir.file("zorv.db"), schema);
    ASSERT_TRUE(db.openStore(dir.file("zorv.db")));
  }
  testing::CliResult run(std::vector<std::string> args, const std::string& input = {}) {
    // Puts "--dir" first so every command works on the fixture's directory; args is taken by
    // value, so the caller's vector is unchanged.
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return runCli(args, input);
  }
  // What the program prints for a GBK text.
  static std::string shown(const std::string& gbk) { return gbkToUtf8(gbk); }

  // dir is declared before db, so db is destroyed first and the database is closed before dir's
  // destructor runs.
  testing::TempDir dir;
  Database db;
};

TEST_F(StoreCommands, AMissingOrBrokenDatabaseIsAUsageErrorAndNeverCreated) {
  // "select 1" goes to standard input so that sql would have a statement to run; each command must
  // still fail with 2 and name zorv.db.
  for (const auto& args : std::vector<std::vector<std::string>>{{"plans"}, {"articles"}, {"sql"}}) {
    const auto result = run(args, "select 1");
    EXPECT_EQ(result.exitStatus, 2) << args[0];
    EXPECT_NE(result.err.find("zorv.db"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
  // None of the failed commands may have created the file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("zorv.db")));
  // 2048 bytes of 'x' make a file that exists but isn't a database, so the program takes the
  // failed-open path rather than the missing-file one.
  testing::writeFileBytes(dir.file("zorv.db"), std::string(2048, 'x'));
  const auto broken = run({"plans"});
  EXPECT_EQ(broken.exitStatus, 2);
  EXPECT_NE(broken.err.find(shown("数据库打开失败！")), std::string::npos) << broken.err;
}

TEST_F(StoreCommands, PlansListsEveryRowAndMigratesAnOlderTable) {
  makeStore(testing::olderSchema());
  ASSERT_TRUE(
      db.runStatement("insert into rule(id,class,name,url,isdo,type) values(2,1,'论坛','http://x/2',1,8)"));
  ASSERT_TRUE(
      db.runStatement("insert into rule(id,class,name,url,isdo,type) values(9,0,'停用','http://x/9',3,5)"));
  const auto result = run({"plans"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  // The columns are id, isdo, class, type, name and url: for example, row 9 was inserted with isdo
  // 3, class 0 and type 5.
  EXPECT_EQ(result.out, shown("2\t1\t1\t8\t论坛\thttp://x/2\n9\t3\t0\t5\t停用\thttp://x/9\n"));
  // After the plans command the table has 22 columns, so the older table was brought up to the
  // current one.
  EXPECT_EQ(db.queryTable("select * from rule").columnCount, 22);
}

TEST_F(StoreCommands, PlansWithoutAnyPlanFailsWithTheSystemsMessage) {
  makeStore(testing::shippedSchema());
  const auto result = run({"plans"});
  // An empty rule table makes plans exit 1 with the message on standard error.
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, shown("出错！数据库不存在规则！请创建！\n"));
}

TEST_F(StoreCommands, SqlRunsOneStatementAndPrintsAQuerysRows) {
  makeStore(testing::shippedSchema());
  // The statement comes in on standard input. The doubled quote is stored as one quote, and
  // "[var]" in regular is stored as "(.*?)".
  const std::string insert = shown("insert into rule(name,regular) values('新''s','<a>[var]</a>')");
  auto result = run({"sql"}, insert);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, shown("执行成功，重启软件可看到效果！\n"));
  EXPECT_EQ(db.queryTable("select name, regular from rule").rows,
            (std::vector<std::vector<std::string>>{{"新's", "<a>(.*?)</a>"}}));

  testing::writeFileBytes(dir.file("q.sql"), "select id, name from rule");
  // Given as a file argument instead of standard input, the query prints its rows tab-separated;
  // id is 1 because the table held only the row inserted above.
  result = run({"sql", dir.file("q.sql")});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, shown("1\t新's\n"));

  result = run({"sql"}, "update nosuchtable set x=1");
  EXPECT_EQ(result.exitStatus, 1);
  // A failed statement prints the fixed message followed by SQLite's own error text, and exits
  // with 1.
  EXPECT_EQ(result.err, shown("失败，请检查SQL语句！\nno such table: nosuchtable\n"));
  // A statement file that doesn't exist is a usage error, not a failed statement.
  EXPECT_EQ(run({"sql", dir.file("missing.sql")}).exitStatus, 2);
}

// An export pasted from chat, with LF line breaks as a Unix pipe gives them: each plan
// imported, each refused piece with its reason on standard error and the exit status 1.
TEST_F(StoreCommands, SqlImportsAPlanExportPieceByPiece) {
  // Four statements in the text use "insert_zorvqi". The two rule inserts are imported, with
  // "[var]" becoming "(.*?)" and "[int]" becoming "(\d*)". The info insert and the "or replace"
  // insert are refused, and each is echoed with "insert" in place of "insert_zorvqi", followed by
  // a "-- " reason line. The heading line and the stray line after the second insert count as
  // neither success nor failure.
  makeStore(testing::shippedSchema());
  const std::string text =
      "下面为导出的方案对应SQL语句\n\n"
      "insert_zorvqi into rule(isdo,name,regular,class) values('0','甲''s','<a>[var]</a>',2)\n\n"
      "insert_zorvqi into info(title) values('x')\n"
      "insert_zorvqi into rule(isdo,name,regular,class) values('0','乙','[int]',1)\n好的\n"
      "insert_zorvqi or replace into rule(name) values('y')\n";
  auto result = run({"sql"}, shown(text));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, shown("成功数：2 失败数：2\n"));
  EXPECT_EQ(result.err, shown("insert into info(title) values('x')\n-- 原因：不是向 rule 表插入数据的语句\n"
                              "insert or replace into rule(name) values('y')\n"
                              "-- 原因：不是向 rule 表插入数据的语句\n"));
  EXPECT_EQ(db.queryTable("select name, regular, class from rule order by id").rows,
            (std::vector<std::vector<std::string>>{{"甲's", "<a>(.*?)</a>", "2"}, {"乙", "(\\d*)", "1"}}));
  // The refused info insert left that table empty.
  EXPECT_EQ(db.queryTable("select count(*) from info").rows[0][0], "0");

  // A text without its last line break, asking for its plan to be checked: imported unchecked.
  result = run({"sql"}, shown("insert_zorvqi into rule(isdo,name) values('1','丙')"));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, shown("成功数：1 失败数：0\n"));
  EXPECT_EQ(result.err, "");
  // The text asked for isdo '1', but the row is stored with 0.
  EXPECT_EQ(db.queryTable("select isdo from rule where name='丙'").rows[0][0], "0");
}

TEST_F(StoreCommands, ArticlesPrintsAPageOfTheListAsTsv) {
  makeStore(testing::shippedSchema());
  // One transaction around all 120 inserts.
  ASSERT_TRUE(db.execStatement("BEGIN"));
  for (int i = 1; i <= 120; ++i) {
    // Ids run 1 to 120; the first 100 belong to plan 1 and the last 20 to plan 2. Every title
    // holds a tab, and only article 7 is marked.
    ASSERT_TRUE(storeArticle(db, {.planName = "方案",
                                  .planId = i <= 100 ? 1 : 2,
                                  .title = "标题\t" + std::to_string(i),
                                  .url = "u" + std::to_string(i),
                                  .addTime = "5/3 9:07",
                                  .mark = i == 7 ? "1" : "0"}));
  }
  ASSERT_TRUE(db.execStatement("COMMIT"));

  auto result = run({"articles"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // One page is 100 lines.
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 100);
  // The newest article comes first. The tab inside the title is printed as the two characters
  // "\t", so the columns stay apart. The line holds id, plan name, plan id, title, url, an empty
  // column, the time and the mark.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1),
            shown("120\t方案\t2\t标题\\t120\tu120\t\t5/3 9:07\t0\n"));

  result = run({"articles", "--page", "2"});
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 20);
  // A page past the end prints nothing at all.
  EXPECT_EQ(run({"articles", "--page", "3"}).out, "");
  EXPECT_EQ(run({"articles", "--favourites"}).out.substr(0, 2), "7\t");
  result = run({"articles", "--plan", "2"});
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 20);
  // The keyword is matched against the stored title with its real tab, so "标题\t11" and "标题\t110"
  // to "标题\t119" match: 11 lines.
  result = run({"articles", "--search", shown("题\t11")});
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 11);  // 11 and 110..119
}

// The keyword is a value, not statement text: a quote is searched for like any character, and
// so are '%' and '_'.
TEST_F(StoreCommands, ArticlesSearchFindsEveryCharacterAsItself) {
  makeStore(testing::shippedSchema());
  // The articles get ids 1 to 5 in this order, which the expected lines rely on.
  for (const char* title : {"it's here", "100% sure", "1000 sure", "a_b", "axb"})
    ASSERT_TRUE(storeArticle(db, {.planName = "p", .planId = 1, .title = title, .url = title}));
  // '%' finds only "100% sure", not "1000 sure", and '_' finds only "a_b", not "axb". The last
  // keyword, statement text, matches nothing and exits 0.
  const std::pair<const char*, const char*> cases[] = {{"'", "1\tp\t1\tit's here\tit's here\t\t\t0\n"},
                                                       {"it's", "1\tp\t1\tit's here\tit's here\t\t\t0\n"},
                                                       {"%", "2\tp\t1\t100% sure\t100% sure\t\t\t0\n"},
                                                       {"_", "4\tp\t1\ta_b\ta_b\t\t\t0\n"},
                                                       {"\"; drop table info; --", ""}};
  for (const auto& [keyword, out] : cases) {
    const auto result = run({"articles", "--search", keyword});
    EXPECT_EQ(result.exitStatus, 0) << keyword << ": " << result.err;
    EXPECT_EQ(result.out, out) << keyword;
  }
}

// One command line and the exit status it must give.
struct UsageCase {
  std::vector<std::string> args;
  int exitStatus;
};

// Adds a UsageCase parameter to the StoreCommands fixture, so each case gets its own directory and
// store.
class StoreCommandUsage : public StoreCommands, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(StoreCommandUsage, GivesTheExitStatus) {
  makeStore(testing::shippedSchema());
  const auto result = run(GetParam().args);
  EXPECT_EQ(result.exitStatus, GetParam().exitStatus) << result.err;
  // Each usage error must also print the usage text to standard error.
  if (GetParam().exitStatus == 2) {
    EXPECT_NE(result.err.find("usage:"), std::string::npos);
  }
}

// The status is 2 for a non-numeric or missing page, --favourites together with --plan, an unknown
// option, the plan "1x", an extra argument to plans, and two files for sql. Each --help exits 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreCommandUsage,
    ::testing::Values(UsageCase{{"articles", "--page", "x"}, 2}, UsageCase{{"articles", "--page"}, 2},
                      UsageCase{{"articles", "--favourites", "--plan", "1"}, 2},
                      UsageCase{{"articles", "--all"}, 2}, UsageCase{{"articles", "--plan", "1x"}, 2},
                      UsageCase{{"plans", "extra"}, 2}, UsageCase{{"sql", "a", "b"}, 2},
                      UsageCase{{"plans", "--help"}, 0}, UsageCase{{"articles", "--help"}, 0},
                      UsageCase{{"sql", "--help"}, 0}));

}  // namespace
}  // namespace zorvqi
