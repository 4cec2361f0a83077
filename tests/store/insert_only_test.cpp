#include <gtest/gtest.h>

#include "store/database.h"
#include "store_test_db.h"

namespace zorvqi {
namespace {

using testing::StoreTest;

class InsertOnly : public StoreTest {
 protected:
  void SetUp() override {
    openWith(testing::shippedSchema());
    ASSERT_TRUE(db.runStatement("insert into info(title,url) values('甲','http://a/1')"));
  }
  std::string counts() {
    return scalar("select (select count(*) from rule)||'/'||(select count(*) from info)");
  }
};

TEST_F(InsertOnly, RunsOneInsertIntoTheNamedTable) {
  EXPECT_TRUE(db.runInsertOnly("INSERT INTO Rule(name,class) values('新方案',2); \r\n ", "rule"));
  EXPECT_EQ(scalar("select name||class from rule"), "新方案2");
  // The guard is gone afterwards: the store reads and writes as before.
  EXPECT_EQ(counts(), "1/1");
  EXPECT_TRUE(db.runStatement("delete from info"));
}

TEST_F(InsertOnly, RefusesWhatIsNotOneInsertIntoTheTableAndRunsNothingOfIt) {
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
    EXPECT_EQ(counts(), "0/1") << statement;
  }
}

TEST(InsertOnlyClosed, FailsWithoutAStore) {
  Database db;
  EXPECT_FALSE(db.runInsertOnly("insert into rule(name) values('x')", "rule"));
}

}  // namespace
}  // namespace zorvqi
