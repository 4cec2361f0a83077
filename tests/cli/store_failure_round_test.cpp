// A round whose article store fails says so once, exits 1, and loses nothing: the next round
// stores the rest. Real processes on a real zorv.db, locked by another program meanwhile.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "cli/compare_id_directory.h"

namespace zorvqi {
namespace {

using testing::CliProcess;
using testing::runCli;

class StoreFailureRoundTest : public testing::CompareIdDirectory {};

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(StoreFailureRoundTest, ARoundThatCannotStoreExitsOneAndTheNextStoresTheRest) {
  CliProcess round(args({"round"}));
  ASSERT_TRUE(round.started());
  ASSERT_TRUE(waitUntilStored(5));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("zorv.db").c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 5000);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));  // past the store's 3 s wait
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  const auto failed = round.wait();
  EXPECT_EQ(failed.exitStatus, 1) << failed.out;
  EXPECT_EQ(countOf(failed.out, gbkToUtf8("文章入库失败：database is locked")), 1) << failed.out;
  const std::vector<long long> cut = stored();
  ASSERT_LT(cut.size(), static_cast<std::size_t>(kArticles));
  EXPECT_NE(failed.out.find(gbkToUtf8("新文章数：") + std::to_string(cut.size()) + "----"), std::string::npos)
      << failed.out;
  EXPECT_EQ(lastIdRow(), safeLastId(cut));

  const auto next = runCli(args({"round"}));
  EXPECT_EQ(next.exitStatus, 0) << next.out << next.err;
  expectEachStoredOnce();
  EXPECT_EQ(lastIdRow(), kStartLastId + kArticles);
}

}  // namespace
}  // namespace zorvqi
