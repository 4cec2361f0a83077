/*
 * Checks that rule rows exported as text become a fixed header followed by one "insert_zorvqi"
 * statement per row, that quotes inside values are doubled so a statement re-imports to the same
 * row, and that a row without a class is written with category 0. The fixture opens a store built
 * from the shipped schema, and rules() reads every rule row back as strings in column order. Each
 * statement names its columns in a fixed order rather than the table's, and turns the stored
 * expressions back into the bracket placeholders.
 */
#include "plans/plan_export.h"

#include <gtest/gtest.h>

#include "extract/rule_syntax.h"
#include "plans/plan_save.h"
#include "store/store_test_db.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

class PlanExport : public testing::StoreTest {
 protected:
  void SetUp() override { openWith(testing::shippedSchema()); }
  std::vector<std::vector<std::string>> rules() { return db.queryTable("select * from rule").rows; }
};

TEST_F(PlanExport, TwoPlansGiveTheHeaderAndOneStatementEachInListOrder) {
  ASSERT_TRUE(db.runStatement(
      "insert into "
      "rule(id,class,code,name,url,cookie,ua,buquan,regular,before,after,tindex,uindex,oindex,isdo,"
      "type,postinfo,tcode) "
      "values(4,2,'1','甲','http://a/l','c=1','User-Agent:x','http://a[1]','a(.*?)b','<ul>',"
      "'</ul>',2,0,'',1,5,'','')"));
  // The second plan's expression shows the reverse conversion: "(\d*)" is exported as "[int]" and
  // ".*?" as "[var0]". Its isdo of 3, like the first plan's 1, is still written as '0'.
  ASSERT_TRUE(db.runStatement(
      "insert into rule(id,class,name,regular,isdo,type) values(9,1,'乙','x(\\d*)y.*?z',3,8)"));
  // Every statement lists url twice and ends with a blank line in CRLF form. Class is the one
  // value written without quotes.
  EXPECT_EQ(
      exportPlansText(rules()),
      std::string(kExportHeader) +
          "insert_zorvqi into rule(isdo,code,url,before,after,regular,buquan,cookie,tindex,uindex,oindex,ua,"
          "class,url,name,type,postinfo,tcode) values('0','1','http://a/l','<ul>','</ul>','a[var]b',"
          "'http://a[1]','c=1','2','0','','User-Agent:x',2,'http://a/l','甲','5','','')\r\n\r\n"
          "insert_zorvqi into rule(isdo,code,url,before,after,regular,buquan,cookie,tindex,uindex,oindex,ua,"
          "class,url,name,type,postinfo,tcode) values('0','','','','','x[int]y[var0]z','','','','','','',1,"
          "'','乙','8','','')\r\n\r\n");
  // With no rows, only the header remains.
  EXPECT_EQ(exportPlansText({}), kExportHeader);
}

// What the SQL page does with a pasted statement: "insert_zorvqi" read as "insert", the
// placeholders turned back into expression syntax.
TEST_F(PlanExport, AValueWithAQuoteIsDoubledSoTheStatementImportsWhole) {
  PlanValues v;
  v.url = "http://a/'l";
  v.before = "<ul class='list'>";
  v.rule = "x'y[int]";
  v.ua = "User-Agent:a\r\nX: 'b'";
  v.name = "it's";
  v.category = 3;
  v.type = "5";
  ASSERT_TRUE(savePlan(db, v, 0).saved);
  const std::vector<std::vector<std::string>> before = rules();
  // The value "x'y[int]" must appear with its quote doubled, or the literal would end early on
  // import.
  const std::string statement = exportStatement(before.at(0));
  EXPECT_NE(statement.find("'x''y[int]'"), std::string::npos) << statement;
  ASSERT_TRUE(db.runStatement("delete from rule"));
  // The test undoes the export by hand here: the marker becomes a plain insert and the
  // placeholders go back to expression syntax before the statement runs.
  ASSERT_TRUE(db.runStatement(toExpression(gbkReplaceAll(statement, "insert_zorvqi", "insert"))));
  std::vector<std::vector<std::string>> after = rules();
  ASSERT_EQ(after.size(), 1u);
  // The id is copied over before comparing, so only the plan's other values must round-trip.
  after[0][0] = before[0][0];
  EXPECT_EQ(after, before);
}

TEST_F(PlanExport, AMissingClassIsWrittenAsCategoryZero) {
  ASSERT_TRUE(db.runStatement("insert into rule(id,name) values(1,'n')"));
  // No class is stored, so 0 appears unquoted between the empty ua and url values, just before the
  // name.
  EXPECT_NE(exportStatement(rules().at(0)).find("'',0,'','n'"), std::string::npos);
}

}  // namespace
}  // namespace zorvqi
