#include "plans/plan_import.h"

#include <gtest/gtest.h>

#include "plans/plan_export.h"
#include "plans/plan_save.h"
#include "store/store_test_db.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

using Rows = std::vector<std::vector<std::string>>;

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
    for (auto& row : rows) row.erase(row.begin());
    return rows;
  }
  // Saves the plans, exports them and empties the table again, as another user's machine.
  std::string exportOf(const std::vector<PlanValues>& plans) {
    for (const PlanValues& plan : plans) EXPECT_TRUE(savePlan(db, plan, 0).saved);
    exported = rulesWithoutIds();
    const std::string text = exportPlansText(rules());
    EXPECT_TRUE(db.runStatement("delete from rule"));
    return text;
  }
  std::string counts() {
    return scalar("select (select count(*) from rule)||'/'||(select count(*) from info)");
  }

  Rows exported;
};

TEST_F(PlanImportTest, AnExportOfThreePlansInChatTextImportsWholeWithEitherLineBreak) {
  const std::string text = "张三 10:01:02\r\n给你三个方案：\r\n" +
                           exportOf({planNamed("甲", 1), planNamed("乙", 2), planNamed("丙", 3)}) +
                           "收到请回复)\r\n李四 10:02:00\r\n好的\r\n";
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
  EXPECT_EQ(scalar("select regular from rule"), "<a href='(.*?)'>(.*?)</a>");
}

TEST_F(PlanImportTest, AHeaderLineEndingInABracketCutsItsStatementShortAndOnlyThatOneFails) {
  PlanValues cut = planNamed("乙", 2);
  cut.ua = "User-Agent:Mozilla/5.0 (X11)\r\nAccept: */*";
  const std::string text = exportOf({planNamed("甲", 1), cut});
  const SqlTextResult result = runSqlText(db, text);
  EXPECT_EQ(result.import.successes, 1);
  EXPECT_EQ(result.import.failures, 1);
  const std::vector<std::string> pieces = cutPlanStatements(text);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(pieces[1].ends_with(",'User-Agent:Mozilla/5.0 (X11)")) << pieces[1];
  EXPECT_EQ(result.import.failureText, pieces[1] + "\r\n");
  EXPECT_EQ(scalar("select name from rule"), "甲");
}

TEST_F(PlanImportTest, PiecesThatAreNotOnePlainInsertIntoRuleAreRefusedAndCopied) {
  const char* refused[] = {
      "insert_zorvqi into info(title,url) values('x','y')",
      "insert_zorvqi or replace into rule(name) values('x')",
      "insert_zorvqi into rule(id,name) values(1,'x')",
      "insert_zorvqi into rule(lastid,name) values(99999999,'x')",
      "insert_zorvqi into rule(name) select title from info where (id>0)",
      "insert_zorvqi into rule(name) values('x');delete from info where (id>0)",
      "insert_zorvqi into rule(name) values('x') on conflict(id) do update set name=(select title from info)",
      "insert_zorvqi into rule(name) values(lower('X'))",
      "insert_zorvqi into rule(name) values((select title from info))",
      "insert_zorvqi into rule(name,url) values('x')",
      "insert_zorvqi into \"rule\"(name) values('x')",
  };
  ASSERT_TRUE(db.runStatement("insert into info(title,url) values('甲','http://a/1')"));
  for (const char* statement : refused) {
    const std::string text = std::string("看这个：\r\n") + statement + "\r\n\r\n";
    const SqlTextResult result = runSqlText(db, text);
    EXPECT_EQ(result.import.successes, 0) << statement;
    EXPECT_EQ(result.import.failures, 1) << statement;
    EXPECT_EQ(result.import.failureText, gbkReplaceAll(statement, "insert_zorvqi", "insert") + "\r\n");
    EXPECT_EQ(counts(), "0/1") << statement;
  }
}

TEST(PlainRuleInsert, AcceptsTheExportsFormInAnyCaseWithLiteralsOnly) {
  EXPECT_TRUE(isPlainRuleInsert("INSERT INTO RULE (Name, class, tindex) VALUES ('a''b', -2, NULL);"));
  EXPECT_TRUE(isPlainRuleInsert("insert into rule(name) values('新闻(测试)')"));
  EXPECT_FALSE(isPlainRuleInsert("insert into rule(name) values('a');;"));
  EXPECT_FALSE(isPlainRuleInsert("insert into rule(name) values('a'),('b')"));
  EXPECT_FALSE(isPlainRuleInsert("insert into rule(name) values(1+2)"));
  EXPECT_FALSE(isPlainRuleInsert("insert into rule(name) values(x'00')"));
  EXPECT_FALSE(isPlainRuleInsert("insert into main.rule(name) values('a')"));
}

TEST_F(PlanImportTest, FreeTextRunsAsOneStatementWithItsPlaceholdersConverted) {
  ASSERT_TRUE(savePlan(db, planNamed("甲", 1), 0).saved);
  ASSERT_TRUE(savePlan(db, planNamed("乙", 1), 0).saved);
  SqlTextResult result = runSqlText(db, "update rule set regular='a[var]b[int]' where name='甲'");
  EXPECT_FALSE(result.planExport);
  EXPECT_TRUE(result.freeSucceeded);
  EXPECT_EQ(scalar("select regular from rule where name='甲'"), "a(.*?)b(\\d*)");

  result = runSqlText(db, "update rule set isdo=5 where name='甲';\nupdate rule set isdo=6 where name='乙'");
  EXPECT_TRUE(result.freeSucceeded);
  EXPECT_EQ(scalar("select group_concat(isdo) from rule order by id"), "5,0");

  result = runSqlText(db, "INSERT_ZORVQI into rule(name) values('x')\r\n");
  EXPECT_FALSE(result.planExport);
  EXPECT_FALSE(result.freeSucceeded);
  EXPECT_FALSE(runSqlText(db, "delete frm info").freeSucceeded);
}

TEST(CutPlanStatements, TakesEveryMarkedPieceUpToTheNextBracketAndLineBreak) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(cutPlanStatements(
                "x insert_zorvqi into rule(a) values(1)\r\ny insert_zorvqi into rule(b) values(2)\r\n"),
            (Pieces{"insert into rule(a) values(1)", "insert into rule(b) values(2)"}));
  EXPECT_EQ(cutPlanStatements("insert_zorvqi into rule(a) values(1)"), Pieces{});
  EXPECT_EQ(cutPlanStatements("insert_zorvqi insert_zorvqi into rule(a) values(1)\r\n"),
            (Pieces{"insert insert_zorvqi into rule(a) values(1)", "insert into rule(a) values(1)"}));
}

}  // namespace
}  // namespace zorvqi
