// A round whose article store fails says so once, exits 1, and loses nothing: the next round
// stores the rest. Real processes on a real zorv.db. (A lock held past the store's busy wait
// is tested in the monitor's store-failure tests, where the timing is in the test's hands.)
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "cli/compare_id_directory.h"

namespace zorvqi {
namespace {

using testing::runCli;

class StoreFailureRoundTest : public testing::CompareIdDirectory {};

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

bool execute(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

// The store refuses every article once 5,000 are stored, as a full disk would: a failure in
// the middle of the run, the same on every machine however fast it stores.
TEST_F(StoreFailureRoundTest, ARoundWhoseStoreFailsPartWayExitsOneAndTheNextStoresTheRest) {
  ASSERT_TRUE(execute(dir.file("zorv.db"),
                      "CREATE TRIGGER refuse AFTER INSERT ON info WHEN (SELECT count(*) FROM info) > 5000 "
                      "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"));
  const auto failed = runCli(args({"round"}));
  EXPECT_EQ(failed.exitStatus, 1) << failed.out;
  EXPECT_EQ(countOf(failed.out, gbkToUtf8("文章入库失败：database or disk is full")), 1) << failed.out;
  const std::vector<long long> cut = stored();
  ASSERT_GT(cut.size(), 0u);
  ASSERT_LE(cut.size(), 5000u);
  EXPECT_NE(failed.out.find(gbkToUtf8("新文章数：") + std::to_string(cut.size()) + "----"), std::string::npos)
      << failed.out;
  EXPECT_EQ(lastIdRow(), safeLastId(cut));

  ASSERT_TRUE(execute(dir.file("zorv.db"), "DROP TRIGGER refuse;"));
  const auto next = runCli(args({"round"}));
  EXPECT_EQ(next.exitStatus, 0) << next.out << next.err;
  expectEachStoredOnce();
  EXPECT_EQ(lastIdRow(), kStartLastId + kArticles);
}

}  // namespace
}  // namespace zorvqi
