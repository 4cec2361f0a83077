/*
 * Tests runSqlText on pasted text. When the text holds "insert_zorvqi" markers, it is cut into
 * pieces, and each piece must be one plain insert into rule with literal values only. Pieces run
 * one by one, and successes and failures are counted. Each failed piece is copied back with
 * "insert" in place of the marker, plus a reason line in Chinese or SQLite's own message. Text
 * without a marker runs as free SQL. exportOf stands in for another user's machine: it saves
 * plans, records their rows without ids, exports them and empties the table, so an import must
 * rebuild exactly those rows.
 */
#include "plans/plan_import.h"

#include <gtest/gtest.h>

#include "plans/plan_export.h"
#include "plans/plan_save.h"
#include "store/store_test_db.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Builds a full list plan whose values carry quotes, placeholders and a two-line ua. These
// exercise both the export and the cutting of pieces.
PlanValues planNamed(const std::string& name, std::int64_t category) {
  PlanValues v;
  v.code = "1";
  v.url = "http://127.0.0.1:18931/forum/list.php?f=" + name;
  v.before = "<ul id=#引号list#引号>";
  v.after = "</ul>";
  v.rule = "<li><a href=\"[var]\">[var]</a><span>[int]</span></li>";
  v.buquan = "http://127.0.0.1:18931[1]";
  v.tindex = "2";
  v.uindex = "3";
  v.ua = "User-Agent:Mozilla/5.0\r\nAccept: text/html";
  v.category = category;
  v.name = name;
  v.type = "8";
  return v;
}

class PlanImportTest : public testing::StoreTest {
 protected:
  void SetUp() override { openWith(testing::shippedSchema()); }
  Rows rules() { return db.queryTable("select * from rule order by id").rows; }
  // The rows without their ids, as an import on another machine would compare them.
  Rows rulesWithoutIds() {
    Rows rows = rules();
    // The first column is the id, which an import assigns anew, so it is dropped before comparing.
    for (auto& row : rows) row.erase(row.begin());
    return rows;
  }
  // Saves the plans, exports them and empties the table again, as another user's machine.
  std::string exportOf(const std::vector<PlanValues>& plans) {
    for (const PlanValues& plan : plans) EXPECT_TRUE(savePlan(db, plan, 0).saved);
    // Recorded before the table is emptied, so tests can compare what the import rebuilt with what
    // was exported.
    exported = rulesWithoutIds();
    const std::string text = exportPlansText(rules());
    EXPECT_TRUE(db.runStatement("delete from rule"));
    return text;
  }
  std::string counts() {
    // Gives the rule count and the info count as "rules/info", for example "3/0".
    return scalar("select (select count(*) from rule)||'/'||(select count(*) from info)");
  }

  Rows exported;
};

TEST_F(PlanImportTest, AnExportOfThreePlansInChatTextImportsWholeWithEitherLineBreak) {
  // The export sits inside chat lines, and a line ending in ")" follows it. The text before and
  // after the marked pieces must not become part of any statement.
  const std::string text = "张三 10:01:02\r\n给你三个方案：\r\n" +
                           exportOf({planNamed("甲", 1), planNamed("乙", 2), planNamed("丙", 3)}) +
                           "收到请回复)\r\n李四 10:02:00\r\n好的\r\n";
  // The same paste is run once with CRLF line breaks and once with bare LF ones.
  for (const std::string& pasted : {text, gbkReplaceAll(text, "\r\n", "\n")}) {
    ASSERT_TRUE(db.runStatement("delete from rule"));
    const SqlTextResult result = runSqlText(db, pasted);
    EXPECT_TRUE(result.planExport);
    EXPECT_EQ(result.import.successes, 3);
    EXPECT_EQ(result.import.failures, 0);
    EXPECT_EQ(result.import.failureText, "");
    EXPECT_EQ(importSummary(result.import), "成功数：3 失败数：0");
    EXPECT_EQ(rulesWithoutIds(), exported);
  }
}

TEST_F(PlanImportTest, AValueWithASingleQuoteImportsWhole) {
  PlanValues plan = planNamed("it's", 2);
  plan.before = "<ul class='list'>";
  plan.rule = "<a href='[var]'>[var]</a>";
  const std::string text = exportOf({plan});
  const SqlTextResult result = runSqlText(db, text);
  EXPECT_EQ(result.import.successes, 1);
  EXPECT_EQ(rulesWithoutIds(), exported);
  // The imported row stores the expression form: each "[var]" becomes "(.*?)".
  EXPECT_EQ(scalar("select regular from rule"), "<a href='(.*?)'>(.*?)</a>");
}

// The export text of three plans with its end cut off as a paste may lose it.
TEST_F(PlanImportTest, AnExportWithoutItsLastLineBreakImportsEveryPlan) {
  const std::string text = exportOf({planNamed("甲", 1), planNamed("乙", 2), planNamed("丙", 3)});
  ASSERT_TRUE(text.ends_with("')\r\n\r\n"));
  // The export ends with "')" plus two CRLF pairs. Dropping 4 characters leaves the last statement
  // ending at its closing bracket.
  const std::string bare = text.substr(0, text.size() - 4);
  // Each variant must still import all three plans: a bare end, a trailing semicolon, trailing
  // blanks, a semicolon with one line break, or a lone CR.
  for (const std::string& pasted : {bare, bare + ";", bare + " \t", bare + ";\r\n", bare + "\r"}) {
    ASSERT_TRUE(db.runStatement("delete from rule"));
    const SqlTextResult result = runSqlText(db, pasted);
    EXPECT_EQ(importSummary(result.import), "成功数：3 失败数：0") << result.import.failureText;
    EXPECT_EQ(rulesWithoutIds(), exported);
  }
}

// A last piece cut short keeps the others and says why it failed.
TEST_F(PlanImportTest, ALastPieceCutShortFailsWithItsReason) {
  const std::string text = exportOf({planNamed("甲", 1), planNamed("乙", 2)});
  // Cutting at the second plan's type value ",'8'" leaves its statement without its tail, while
  // the first plan stays whole.
  const std::string cut = text.substr(0, text.rfind(",'8'"));
  const SqlTextResult result = runSqlText(db, cut);
  EXPECT_EQ(importSummary(result.import), "成功数：1 失败数：1");
  // 13 is the length of "insert_zorvqi". The expected piece is the last statement with the marker
  // replaced by "insert".
  const std::string piece = "insert" + cut.substr(cut.rfind("insert_zorvqi") + 13);
  EXPECT_EQ(result.import.failureText, piece + "\r\n-- 原因：语句不完整\r\n");
  EXPECT_EQ(scalar("select name from rule"), "甲");
}

// Three plans and a piece for another table, the text ending without a line break: the plans
// are kept, the other piece is refused with its reason, in the text's order.
TEST_F(PlanImportTest, APieceForAnotherTableAmongThreePlansIsRefusedAloneWithItsReason) {
  const std::string plans = exportOf({planNamed("甲", 1), planNamed("乙", 2), planNamed("丙", 3)});
  // Finds the second marker, so the piece for the info table can be put between the first and
  // second plans. The final 4 characters are dropped to remove the last line breaks.
  const std::size_t second = plans.find("insert_zorvqi", plans.find("insert_zorvqi") + 1);
  const std::string text = plans.substr(0, second) +
                           "insert_zorvqi into info(title,url) values('x','y')\r\n" +
                           plans.substr(second, plans.size() - second - 4);
  const SqlTextResult result = runSqlText(db, text);
  EXPECT_EQ(importSummary(result.import), "成功数：3 失败数：1");
  EXPECT_EQ(result.import.failureText,
            "insert into info(title,url) values('x','y')\r\n-- 原因：不是向 rule 表插入数据的语句\r\n");
  EXPECT_EQ(rulesWithoutIds(), exported);
  // "3/0": the three plans are in, and the insert into info never ran.
  EXPECT_EQ(counts(), "3/0");
}

// A pasted text never checks a plan for the monitor, whatever it says.
TEST_F(PlanImportTest, AnImportedPlanIsAlwaysUnchecked) {
  // isdo is given as a quoted '1', an integer, a duplicate column, a NULL, or not at all. Each
  // case must end as integer 0.
  const std::string text =
      "insert_zorvqi into rule(isdo,name) values('1','甲')\r\n"
      "insert_zorvqi into rule(name,isdo,class) values('乙',1,2)\r\n"
      "insert_zorvqi into rule(name) values('丙')\r\n"
      "insert_zorvqi into rule(isdo,name,isdo) values(1,'丁',1)\r\n"
      "insert_zorvqi into rule(isdo,name) values(NULL,'戊')";
  const SqlTextResult result = runSqlText(db, text);
  EXPECT_EQ(importSummary(result.import), "成功数：5 失败数：0") << result.import.failureText;
  EXPECT_EQ(scalar("select group_concat(name||':'||typeof(isdo)||isdo, ',') from rule order by id"),
            "甲:integer0,乙:integer0,丙:integer0,丁:integer0,戊:integer0");
}

TEST_F(PlanImportTest, AHeaderLineEndingInABracketCutsItsStatementShortAndOnlyThatOneFails) {
  PlanValues cut = planNamed("乙", 2);
  // The ua header line ends in ")" followed by a line break. That matches how a piece ends, so the
  // second plan's piece stops inside its quoted ua value.
  cut.ua = "User-Agent:Mozilla/5.0 (X11)\r\nAccept: */*";
  const std::string text = exportOf({planNamed("甲", 1), cut});
  const SqlTextResult result = runSqlText(db, text);
  EXPECT_EQ(result.import.successes, 1);
  EXPECT_EQ(result.import.failures, 1);
  // The text after the early cut holds no marker, so it forms no third piece.
  const std::vector<std::string> pieces = cutPlanStatements(text);
  ASSERT_EQ(pieces.size(), 2u);
  // The cut piece ends inside the open quote. Hence the quote reason below, while the first plan
  // is stored.
  EXPECT_TRUE(pieces[1].ends_with(",'User-Agent:Mozilla/5.0 (X11)")) << pieces[1];
  EXPECT_EQ(result.import.failureText, pieces[1] + "\r\n-- 原因：引号没有闭合\r\n");
  EXPECT_EQ(scalar("select name from rule"), "甲");
}

TEST_F(PlanImportTest, PiecesThatAreNotOnePlainInsertIntoRuleAreRefusedAndCopiedWithTheirReason) {
  // Each entry pairs a statement with the reason expected for it. Other tables, "or replace", a
  // quoted table name, id or lastid columns, a select, extra statements or upsert clauses,
  // non-literal values and a count mismatch are all refused before anything runs.
  const std::pair<const char*, const char*> refused[] = {
      {"insert_zorvqi into info(title,url) values('x','y')", "不是向 rule 表插入数据的语句"},
      {"insert_zorvqi or replace into rule(name) values('x')", "不是向 rule 表插入数据的语句"},
      {"insert_zorvqi into \"rule\"(name) values('x')", "不是向 rule 表插入数据的语句"},
      {"insert_zorvqi into rule(id,name) values(1,'x')", "列名 id 不允许"},
      {"insert_zorvqi into rule(lastid,name) values(99999999,'x')", "列名 lastid 不允许"},
      {"insert_zorvqi into rule(name) select title from info where (id>0)", "列名表之后缺少 values"},
      {"insert_zorvqi into rule(name) values('x');delete from info where (id>0)", "语句之后还有其他内容"},
      {"insert_zorvqi into rule(name) values('x') on conflict(id) do update set name=(select title from "
       "info)",
       "语句之后还有其他内容"},
      {"insert_zorvqi into rule(name) values(lower('X'))", "值只能是文字、数字或 NULL"},
      {"insert_zorvqi into rule(name) values((select title from info))", "值只能是文字、数字或 NULL"},
      {"insert_zorvqi into rule(name,url) values('x')", "列数与值的个数不一致"},
  };
  // One info row exists so that any refused piece which did run against info would show in the
  // counts. "0/1" after each piece shows none did.
  ASSERT_TRUE(db.runStatement("insert into info(title,url) values('甲','http://a/1')"));
  for (const auto& [statement, reason] : refused) {
    // Each statement is pasted between chat text and a trailing blank line.
    const std::string text = std::string("看这个：\r\n") + statement + "\r\n\r\n";
    const SqlTextResult result = runSqlText(db, text);
    EXPECT_EQ(importSummary(result.import), "成功数：0 失败数：1") << statement;
    EXPECT_EQ(result.import.failureText,
              gbkReplaceAll(statement, "insert_zorvqi", "insert") + "\r\n-- 原因：" + reason + "\r\n");
    EXPECT_EQ(counts(), "0/1") << statement;
  }
}

// What the store refuses or fails carries SQLite's own words.
TEST_F(PlanImportTest, APieceTheStoreFailsCarriesSqlitesMessageAndTheOthersAreKept) {
  // The rule table is replaced by one without most columns, so the store itself fails the
  // statement that names code.
  ASSERT_TRUE(db.execStatement(
      "DROP TABLE rule; CREATE TABLE rule (id INTEGER PRIMARY KEY, name text, isdo INTEGER)"));
  const SqlTextResult result = runSqlText(db,
                                          "insert_zorvqi into rule(name) values('甲')\r\n"
                                          "insert_zorvqi into rule(name,code) values('乙','1')\r\n"
                                          "insert_zorvqi into rule(name) values('丙')\r\n");
  EXPECT_EQ(importSummary(result.import), "成功数：2 失败数：1");
  // The reason is SQLite's own message, and the pieces before and after it are still stored.
  EXPECT_EQ(
      result.import.failureText,
      "insert into rule(name,code) values('乙','1')\r\n-- 原因：table rule has no column named code\r\n");
  EXPECT_EQ(scalar("select group_concat(name) from rule"), "甲,丙");
}

TEST(PlainRuleInsert, AcceptsTheExportsFormInAnyCaseWithLiteralsOnlyAndNamesWhatIsWrong) {
  // Upper case, spaces before brackets, a doubled quote, a negative number, NULL and a single
  // trailing semicolon are accepted. So is a bracket inside a string literal.
  EXPECT_TRUE(checkPlainRuleInsert("INSERT INTO RULE (Name, class, tindex) VALUES ('a''b', -2, NULL);"));
  EXPECT_TRUE(checkPlainRuleInsert("insert into rule(name) values('新闻(测试)')"));
  // In this list the statements have no marker. They go straight to the check, and each case's
  // cause must match the listed reason.
  const std::pair<const char*, const char*> refused[] = {
      {"insert into rule(name) values('a');;", "语句之后还有其他内容"},
      {"insert into rule(name) values('a'),('b')", "语句之后还有其他内容"},
      {"insert into rule(name) values(1+2)", "值的列表有误"},
      {"insert into rule(name) values(x'00')", "值只能是文字、数字或 NULL"},
      {"insert into main.rule(name) values('a')", "不是向 rule 表插入数据的语句"},
      {"insert into rule name values('a')", "列名表有误"},
      {"insert into rule('name') values('a')", "列名表有误"},
      {"insert into rule(name values('a')", "列名表有误"},
      {"insert into rule(name) values('a'", "语句不完整"},
      {"insert into rule(name) values('a", "引号没有闭合"},
      {"insert into rule(name)", "语句不完整"},
      {"insert into rule", "语句不完整"},
      {"insert into rule(name) values 'a'", "值的列表有误"},
      {"", "不是向 rule 表插入数据的语句"},
  };
  for (const auto& [statement, reason] : refused) {
    const Status checked = checkPlainRuleInsert(statement);
    EXPECT_FALSE(checked) << statement;
    EXPECT_EQ(checked.cause(), reason) << statement;
  }
}

TEST_F(PlanImportTest, FreeTextRunsAsOneStatementWithItsPlaceholdersConverted) {
  ASSERT_TRUE(savePlan(db, planNamed("甲", 1), 0).saved);
  ASSERT_TRUE(savePlan(db, planNamed("乙", 1), 0).saved);
  // Free SQL still has its placeholders converted: "[var]" becomes "(.*?)" and "[int]" becomes
  // "(\d*)".
  SqlTextResult result = runSqlText(db, "update rule set regular='a[var]b[int]' where name='甲'");
  EXPECT_FALSE(result.planExport);
  EXPECT_TRUE(result.freeResult);
  EXPECT_EQ(scalar("select regular from rule where name='甲'"), "a(.*?)b(\\d*)");

  // Only the first of two statements runs: 甲 gets 5, while 乙 keeps 0.
  result = runSqlText(db, "update rule set isdo=5 where name='甲';\nupdate rule set isdo=6 where name='乙'");
  EXPECT_TRUE(result.freeResult);
  EXPECT_EQ(scalar("select group_concat(isdo) from rule order by id"), "5,0");

  // The marker is matched in lower case only. An upper-case one is free SQL, and SQLite reports it
  // as a syntax error.
  result = runSqlText(db, "INSERT_ZORVQI into rule(name) values('x')\r\n");
  EXPECT_FALSE(result.planExport);
  // The failure message is a fixed Chinese line, then CRLF, then SQLite's message.
  EXPECT_EQ(sqlFailedMessage(result.freeResult),
            "失败，请检查SQL语句！\r\nnear \"INSERT_ZORVQI\": syntax error");
  EXPECT_EQ(sqlFailedMessage(runSqlText(db, "delete frm info").freeResult),
            "失败，请检查SQL语句！\r\nnear \"frm\": syntax error");
}

TEST(CutPlanStatements, TakesEveryMarkedPieceUpToTheNextBracketAndLineBreakOrTheEnd) {
  using Pieces = std::vector<std::string>;
  // Text before a marker is dropped, and a ")" followed by a line break, or the end of the text,
  // closes a piece. A trailing ";" stays, while blanks after it go. A line after the close that
  // ends in ")" is ignored, and an unclosed last piece is kept as it is. A second marker starts
  // its own piece even inside the first, so two pieces can overlap. A bare marker gives just
  // "insert", and text without a marker gives no pieces.
  const std::pair<const char*, Pieces> cases[] = {
      {"x insert_zorvqi into rule(a) values(1)\r\ny insert_zorvqi into rule(b) values(2)\r\n",
       {"insert into rule(a) values(1)", "insert into rule(b) values(2)"}},
      {"insert_zorvqi into rule(a) values(1)", {"insert into rule(a) values(1)"}},
      {"insert_zorvqi into rule(a) values(1);\r\n \t", {"insert into rule(a) values(1);"}},
      {"insert_zorvqi into rule(a) values(1)\r\n好的)", {"insert into rule(a) values(1)"}},
      {"insert_zorvqi into rule(a) values(1)\r\ninsert_zorvqi into rule(b) values('2",
       {"insert into rule(a) values(1)", "insert into rule(b) values('2"}},
      {"insert_zorvqi insert_zorvqi into rule(a) values(1)\r\n",
       {"insert insert_zorvqi into rule(a) values(1)", "insert into rule(a) values(1)"}},
      {"insert_zorvqi", {"insert"}},
      {"no marker)\r\n", {}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(cutPlanStatements(text), pieces) << text;
}

}  // namespace
}  // namespace zorvqi
