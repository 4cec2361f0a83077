// A store that fails part way through a run: what was stored stays, nothing of the rest is
// lost or doubled, and the failure is said once, with SQLite's words.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "monitor/plan_worker_fixture.h"
#include "store/database.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

using testing::Item;
using testing::PlanWorkerTest;
using testing::RecordingView;

constexpr int kArticles = 300;  // three batches
constexpr std::int64_t kStartId = 100;

// Ids 101 up, newest on top as a forum lists them; titles long enough that a page of them
// does not fit in the few free pages of a new database.
std::string titleOf(std::int64_t id) {
  return "帖子" + decimalText(id) + std::string(200, '-');
}

std::vector<Item> forumItems(int count) {
  std::vector<Item> items;
  for (std::int64_t id = kStartId + count; id > kStartId; --id) {
    const std::string number = decimalText(id);
    items.push_back({"/t/" + number, titleOf(id), number});
  }
  return items;
}

int countOf(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class StoreFailureTest : public PlanWorkerTest {
 protected:
  void SetUp() override {
    PlanWorkerTest::SetUp();
    // A first run reminds here as any other, so every stored article is counted.
    ReminderSettings settings;
    settings.remindFirstRun = true;
    state.reminderSettings.publish(settings);
  }

  void useCompareId() {
    plan->detectMode = 8;
    plan->lastId = kStartId;
    ASSERT_TRUE(db.runStatement("update rule set lastid='100' where id=1"));
  }

  // The store moved to `path` (a copy of the fixture's zorv.db) and opened there.
  void moveStoreTo(const std::filesystem::path& path) {
    db.closeStore();
    std::filesystem::copy_file(dir.file("zorv.db"), path);
    ASSERT_TRUE(db.openStore(path.string()));
  }

  // Every article of the page stored exactly once, and nothing else.
  void expectEachStoredOnce(int count) {
    std::multiset<std::string> urls;
    for (const auto& row : stored()) urls.insert(row[1]);
    EXPECT_EQ(urls.size(), static_cast<std::size_t>(count));
    for (const Item& item : forumItems(count))
      EXPECT_EQ(urls.count("http://site" + item.href), 1u) << item.href;
  }

  std::int64_t lastIdRow() { return textToInt64(ruleRow()[3]); }

  // Checks the run that failed: its outcome, its cause, one line in the status box, and the
  // end line counting only what was stored.
  void expectFailedRun(const PlanRun& failed, std::string_view sqliteWords) {
    EXPECT_EQ(failed.outcome, PlanOutcome::StoreFailed);
    EXPECT_EQ(failed.health.verdict, RunVerdict::StoreFailed);
    EXPECT_EQ(verdictName(failed.health), "store-failed");
    EXPECT_TRUE(failed.health.cause.starts_with("文章入库失败：")) << failed.health.cause;
    EXPECT_NE(failed.health.cause.find(sqliteWords), std::string::npos) << failed.health.cause;
    EXPECT_EQ(countOf(view.status(), "文章入库失败："), 1) << view.status();
    const int storedNow = static_cast<int>(stored().size());
    EXPECT_NE(view.status().find("新文章数：" + decimalText(storedNow) + "----"), std::string::npos)
        << view.status();
    EXPECT_EQ(static_cast<int>(view.rows().size()), storedNow);
    EXPECT_EQ(state.accumulators.peek().storedCount, storedNow);
  }
};

// SQLite refuses to grow the file past max_page_count with the words a full disk gives: room
// for more than one batch of articles, not for all of them.
class FullStore : public StoreFailureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FullStore, StoresTheRestOnceThereIsRoom) {
  const bool compareId = GetParam();
  if (compareId) useCompareId();
  servePage(forumItems(kArticles));
  const std::int64_t pages = textToInt64(db.queryTable("PRAGMA page_count").rows.at(0).at(0));
  ASSERT_TRUE(db.execStatement("PRAGMA max_page_count=" + decimalText(pages + 14)));

  const PlanRun failed = run();
  expectFailedRun(failed, "full");
  const std::size_t storedFirst = stored().size();
  ASSERT_GT(storedFirst, 0u) << "the store should fail part way";
  ASSERT_LT(storedFirst, static_cast<std::size_t>(kArticles));
  if (compareId) {
    EXPECT_EQ(lastIdRow(), kStartId + static_cast<std::int64_t>(storedFirst));
    EXPECT_EQ(plan->lastId, lastIdRow());
  }
  EXPECT_EQ(ruleRow()[0], "");  // the latest article waits for a run that stored everything

  ASSERT_TRUE(db.execStatement("PRAGMA max_page_count=1073741823"));
  EXPECT_EQ(run().outcome, PlanOutcome::Read);
  expectEachStoredOnce(kArticles);
  EXPECT_EQ(ruleRow()[0], titleOf(kStartId + kArticles));
  if (compareId) {
    EXPECT_EQ(lastIdRow(), kStartId + kArticles);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FullStore, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CompareId" : "LookUp"; });

// Another program holds the file exclusively for longer than the store waits.
class LockingView : public RecordingView {
 public:
  LockingView(std::string path, int onArticle) : path_(std::move(path)), onArticle_(onArticle) {}
  ~LockingView() override { release(); }

  void showNewArticle(const NewArticle& article) override {
    RecordingView::showNewArticle(article);
    if (++shown_ == onArticle_) holdExclusively();
  }
  void release() {
    if (holder_.joinable()) holder_.join();
  }

 private:
  void holdExclusively() {
    sqlite3_open(path_.c_str(), &other_);
    ASSERT_EQ(sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    holder_ = std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(4500));  // past the store's 3 s wait
      sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other_);
    });
  }

  std::string path_;
  int onArticle_;
  int shown_ = 0;
  sqlite3* other_ = nullptr;
  std::thread holder_;
};

// Locked as the first batch reaches the list: the second batch fails whole.
TEST_F(StoreFailureTest, AFileLockedByAnotherProgramLosesNothingOverTwoRuns) {
  useCompareId();
  servePage(forumItems(250));
  LockingView locking(dir.file("zorv.db"), 1);
  const PlanRun failed = runPlanWorker(plan, state, locking, kNoPacing);
  locking.release();
  EXPECT_EQ(failed.outcome, PlanOutcome::StoreFailed);
  EXPECT_NE(failed.health.cause.find("database is locked"), std::string::npos) << failed.health.cause;
  EXPECT_EQ(countOf(locking.status(), "文章入库失败："), 1) << locking.status();
  const std::size_t storedFirst = stored().size();
  ASSERT_GT(storedFirst, 0u);
  ASSERT_LT(storedFirst, 250u);
  EXPECT_NE(
      locking.status().find("新文章数：" + decimalText(static_cast<std::int64_t>(storedFirst)) + "----"),
      std::string::npos)
      << locking.status();
  EXPECT_EQ(lastIdRow(), kStartId + static_cast<std::int64_t>(storedFirst));

  EXPECT_EQ(run().outcome, PlanOutcome::Read);
  expectEachStoredOnce(250);
  EXPECT_EQ(lastIdRow(), 350);
  EXPECT_EQ(countOf(view.status(), "文章入库失败："), 0);
}

// A tmpfs of our own, where the test may mount one (as root, say); skipped elsewhere.
class MountedStoreTest : public StoreFailureTest {
 protected:
  void SetUp() override {
    StoreFailureTest::SetUp();
    mountPoint_ = dir.path() / "mnt";
    std::filesystem::create_directory(mountPoint_);
    if (mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=1m") != 0)
      GTEST_SKIP() << "cannot mount a small filesystem here: " << std::strerror(errno);
    mounted_ = true;
    moveStoreTo(mountPoint_ / "zorv.db");
  }
  void TearDown() override {
    db.closeStore();
    if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
  }

  // Writes a filler file until the filesystem is full, then frees `spare` bytes of it.
  void fillLeaving(std::size_t spare) {
    const std::string chunk(4096, 'x');
    std::ofstream filler(fillerPath(), std::ios::binary);
    std::size_t written = 0;
    while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && filler.flush())
      written += chunk.size();
    filler.close();
    std::filesystem::resize_file(fillerPath(), written > spare ? written - spare : 0);
  }
  std::filesystem::path fillerPath() const { return mountPoint_ / "filler"; }

  std::filesystem::path mountPoint_;
  bool mounted_ = false;
};

TEST_F(MountedStoreTest, AFullDiskLosesNothingOnceSpaceIsFreed) {
  useCompareId();
  servePage(forumItems(kArticles));
  fillLeaving(3 * 4096);

  expectFailedRun(run(), "full");
  ASSERT_LT(stored().size(), static_cast<std::size_t>(kArticles));

  std::filesystem::remove(fillerPath());
  EXPECT_EQ(run().outcome, PlanOutcome::Read);
  expectEachStoredOnce(kArticles);
  EXPECT_EQ(lastIdRow(), kStartId + kArticles);
}

TEST_F(MountedStoreTest, AReadOnlyStoreSaysSoAndStoresNothing) {
  db.closeStore();
  ASSERT_EQ(mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  ASSERT_TRUE(db.openStore((mountPoint_ / "zorv.db").string()));
  servePage(forumItems(20));

  expectFailedRun(run(), "readonly");
  EXPECT_TRUE(stored().empty());
}

}  // namespace
}  // namespace zorvqi
