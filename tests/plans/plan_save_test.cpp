/*
 * Checks savePlan. An id of 0 inserts a new rule row, and any other id updates that row alone.
 * Values are written into the statement text with single quotes doubled and placeholders turned
 * into expressions. When the statement fails, the outcome carries that text. When the target row
 * no longer exists, the outcome reports planGone and saves nothing. storedRow reads one rule row
 * by id as strings in the schema's column order, or returns an empty vector when no row has that
 * id.
 */
#include "plans/plan_save.h"

#include <gtest/gtest.h>

#include "store/store_test_db.h"

namespace zorvqi {
namespace {

class PlanSave : public testing::StoreTest {
 protected:
  void SetUp() override { openWith(testing::shippedSchema()); }

  // Quotes appear in the expression, the before text, the name, oindex and the ua header, so the
  // quote doubling is exercised in every kind of value.
  static PlanValues listPlan() {
    PlanValues v;
    v.code = "1";
    v.url = "http://127.0.0.1/list";
    v.before = "<ul class='list'>";
    v.after = "</ul>";
    v.rule = "<li>x'y[int]<a href=\"[var]\">[var]</a>";
    v.buquan = "http://127.0.0.1[2]";
    v.tindex = "3";
    v.uindex = "1";
    v.oindex = "编号'[1]";
    v.ua = "User-Agent:a\r\nReferer: http://x/'q'";
    v.category = 2;
    v.name = "论坛'甲";
    v.type = "8";
    v.postinfo = "1a=1";
    v.tcode = "2";
    return v;
  }
  std::vector<std::string> storedRow(const std::string& id) {
    const TextTable t = db.queryTable("select * from rule where id=" + id);
    return t.rows.empty() ? std::vector<std::string>{} : t.rows[0];
  }
};

TEST_F(PlanSave, ANewPlanStoresEveryValueAsTypedQuotesIncluded) {
  const PlanSaveOutcome outcome = savePlan(db, listPlan(), 0);
  ASSERT_TRUE(outcome.saved) << outcome.statementText;
  // The row follows the schema's order: id, class, code, name, url, an empty column, ua, three
  // empty columns, buquan, regular, before, after, tindex, uindex, oindex, isdo, lastid, type,
  // postinfo and tcode. A new plan gets isdo "0" and an empty lastid.
  EXPECT_EQ(storedRow("1"), (std::vector<std::string>{"1",
                                                      "2",
                                                      "1",
                                                      "论坛'甲",
                                                      "http://127.0.0.1/list",
                                                      "",
                                                      "User-Agent:a\r\nReferer: http://x/'q'",
                                                      "",
                                                      "",
                                                      "",
                                                      "http://127.0.0.1[2]",
                                                      "<li>x'y(\\d*)<a href=\"(.*?)\">(.*?)</a>",
                                                      "<ul class='list'>",
                                                      "</ul>",
                                                      "3",
                                                      "1",
                                                      "编号'[1]",
                                                      "0",
                                                      "",
                                                      "8",
                                                      "1a=1",
                                                      "2"}));
  // tindex, uindex and class are typed as text, yet are stored as integers.
  EXPECT_EQ(scalar("select typeof(tindex) || typeof(uindex) || typeof(class) from rule"),
            "integerintegerinteger");
}

TEST_F(PlanSave, AnUpdateChangesThatPlanAloneAndKeepsItsState) {
  // isdo 1 and lastid '77' are state, not plan values. An update must leave them as they are, as
  // indexes 17 and 18 show below.
  ASSERT_TRUE(db.runStatement("insert into rule(id,name,isdo,lastid) values(12,'旧',1,'77')"));
  ASSERT_TRUE(db.runStatement("insert into rule(id,name,isdo) values(13,'别的',0)"));
  PlanValues v = listPlan();
  v.name = "新";
  v.uindex = "0";
  ASSERT_TRUE(savePlan(db, v, 12).saved);
  const std::vector<std::string> row = storedRow("12");
  ASSERT_EQ(row.size(), 22u);
  EXPECT_EQ(row[3], "新");
  EXPECT_EQ(row[12], "<ul class='list'>");
  EXPECT_EQ(row[15], "0");
  EXPECT_EQ(row[17], "1");
  EXPECT_EQ(row[18], "77");
  // The second row, id 13, is untouched, and no new row was added.
  EXPECT_EQ(scalar("select name from rule where id=13"), "别的");
  EXPECT_EQ(scalar("select count(*) from rule"), "2");
}

TEST_F(PlanSave, AnUpdateOfAPlanDeletedMeanwhileSavesNothingAndSaysSo) {
  ASSERT_TRUE(db.runStatement("insert into rule(id,name) values(12,'旧')"));
  ASSERT_TRUE(db.runStatement("delete from rule where id=12"));
  // Updating the deleted id 12 must neither insert a row nor report saved.
  const PlanSaveOutcome outcome = savePlan(db, listPlan(), 12);
  EXPECT_FALSE(outcome.saved);
  EXPECT_TRUE(outcome.planGone);
  EXPECT_EQ(scalar("select count(*) from rule"), "0");
}

TEST_F(PlanSave, AFailedStatementIsShownWithItsValuesWrittenInQuotesDoubled) {
  // Dropping the table makes both statements fail, so the outcome returns the exact text that was
  // tried.
  ASSERT_TRUE(db.runStatement("drop table rule"));
  PlanValues v;
  v.name = "a'b";
  v.rule = "x'[int]";
  v.category = 1;
  PlanSaveOutcome insert = savePlan(db, v, 0);
  EXPECT_FALSE(insert.saved);
  // The insert names url twice, writes isdo as '0' and class without quotes, and doubles the quote
  // in "a'b". "[int]" is written as "(\d*)".
  EXPECT_EQ(
      insert.statementText,
      "insert into rule(isdo,code,url,before,after,regular,buquan,cookie,tindex,uindex,oindex,ua,class,url,"
      "name,type,postinfo,tcode) values('0','','','','','x''(\\d*)','','','','','','',1,'','a''b','','','')");
  PlanSaveOutcome update = savePlan(db, v, 7);
  EXPECT_FALSE(update.saved);
  // The update sets no isdo, which is how an update keeps the plan's state. Its row is chosen by
  // "where id=7".
  EXPECT_EQ(
      update.statementText,
      "update rule set code='',url='',before='',after='',regular='x''(\\d*)',buquan='',cookie='',tindex='',"
      "uindex='',oindex='',ua='',class=1,url='',name='a''b',type='',postinfo='',tcode='' where id=7");
}

}  // namespace
}  // namespace zorvqi
