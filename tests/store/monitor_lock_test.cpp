/*
 * Tests MonitorLock, a lock file that admits one holder at a time and tells a refused caller which
 * kind of monitor and which process hold it. A lock is built on a path: take claims it for a kind,
 * release gives it up, and holder reads the kind and pid written in the file. monitorLockPathFor
 * places the lock beside the resolved database file, and holderWords turns a holder into a line
 * naming the command and the pid.
 */
#include "store/monitor_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

// Passed to posix_spawnp so the child starts with this process's environment.
extern char** environ;

namespace zorvqi {
namespace {

namespace fs = std::filesystem;

class MonitorLockTest : public ::testing::Test {
 protected:
  std::string lockFile() const { return dir.file("zorvqi.lock"); }
  testing::TempDir dir;
};

TEST_F(MonitorLockTest, OneHolderAtATimeAndTheRefusedLearnWho) {
  const struct {
    MonitorKind kind;
  } holders[] = {{MonitorKind::Desktop}, {MonitorKind::Round}, {MonitorKind::Watch}};
  for (const auto& h : holders) {
    // Two lock objects in one process still exclude each other, which is why the refused one sees
    // this test's own pid as the holder.
    MonitorLock first(lockFile());
    ASSERT_EQ(first.take(h.kind), MonitorLockStatus::Taken);
    EXPECT_EQ(first.take(h.kind), MonitorLockStatus::Taken);  // already held by this one
    MonitorLock second(lockFile());
    EXPECT_EQ(second.take(MonitorKind::Round), MonitorLockStatus::HeldElsewhere);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.holder().kind, h.kind);
    EXPECT_EQ(second.holder().pid, getpid());
    first.release();
    // Once first releases, the same path is free at once to the object that was just refused.
    EXPECT_EQ(second.take(MonitorKind::Round), MonitorLockStatus::Taken);
  }
}

// The lock file is not inherited: a child started while the lock is held does not keep it
// once its parent lets go.
TEST_F(MonitorLockTest, AChildProcessDoesNotKeepTheLock) {
  // A unique_ptr lets the test destroy the holder while the spawned child is still running.
  auto holder = std::make_unique<MonitorLock>(lockFile());
  ASSERT_EQ(holder->take(MonitorKind::Desktop), MonitorLockStatus::Taken);
  pid_t child = -1;
  char sleepWord[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleepWord, seconds, nullptr};
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  holder.reset();
  MonitorLock next(lockFile());
  EXPECT_EQ(next.take(MonitorKind::Watch), MonitorLockStatus::Taken);
  // The child is killed and reaped so that no sleep process outlives the test.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST_F(MonitorLockTest, ADirectoryThatCannotHoldTheFileFailsWithTheOperatingSystemsWords) {
  // The parent directory does not exist, so taking fails and failure() carries the system's
  // message for a missing path.
  MonitorLock lock(dir.file("missing/zorvqi.lock"));
  EXPECT_EQ(lock.take(MonitorKind::Round), MonitorLockStatus::Failed);
  EXPECT_EQ(lock.failure(), "No such file or directory");
  EXPECT_FALSE(lock.held());
}

// A holder that died left its words in the file; they name nobody now.
TEST_F(MonitorLockTest, TheWordsOfAHolderThatIsGoneNameNobody) {
  // No live process has a pid this large, so the file reads as held by Unknown and the lock can be
  // taken.
  testing::writeFileBytes(lockFile(), "desktop 999999999\n");
  MonitorLock reader(lockFile());
  EXPECT_EQ(reader.holder().kind, MonitorKind::Unknown);
  EXPECT_EQ(reader.take(MonitorKind::Round), MonitorLockStatus::Taken);
}

// Whatever names the database, the lock lies beside the file that holds it.
TEST_F(MonitorLockTest, TheLockLiesBesideTheRealDatabaseFile) {
  testing::TempDir data;
  testing::writeFileBytes(data.file("zorv.db"), "");
  fs::create_symlink(data.file("zorv.db"), dir.file("zorv.db"));
  fs::create_symlink(data.path(), dir.file("linked-dir"));
  // The expected path is canonical so that it matches how monitorLockPathFor resolves links. For
  // the missing file nothing can be resolved, and the lock goes beside the path as given.
  const std::string beside = (fs::canonical(data.path()) / "zorvqi.lock").string();
  const struct {
    const char* how;
    std::string database;
    std::string lock;
  } cases[] = {
      {"the real file", data.file("zorv.db"), beside},
      {"a link to the file", dir.file("zorv.db"), beside},
      {"a file in a linked directory", dir.file("linked-dir/zorv.db"), beside},
      {"a missing file", dir.file("missing/zorv.db"), dir.file("missing/zorvqi.lock")},
  };
  for (const auto& c : cases) EXPECT_EQ(monitorLockPathFor(c.database), c.lock) << c.how;
}

TEST_F(MonitorLockTest, TwoDirectoriesSharingOneDatabaseShareOneLock) {
  testing::TempDir other;
  testing::writeFileBytes(dir.file("zorv.db"), "");
  fs::create_symlink(dir.file("zorv.db"), other.file("zorv.db"));
  // Two names for one database file resolve to one lock path, so a monitor started through the
  // other directory is refused and is told who holds the lock.
  MonitorLock first(monitorLockPathFor(dir.file("zorv.db")));
  ASSERT_EQ(first.take(MonitorKind::Watch), MonitorLockStatus::Taken);
  MonitorLock second(monitorLockPathFor(other.file("zorv.db")));
  EXPECT_EQ(second.take(MonitorKind::Round), MonitorLockStatus::HeldElsewhere);
  EXPECT_EQ(holderWords(second.holder()), "zorvqi-cli watch（进程 " + std::to_string(getpid()) + "）");
}

// Something planted in the lock file's place: taking the lock fails with the cause, at once,
// and changes nothing; the holder's words are not read through it either.
TEST_F(MonitorLockTest, APlantedLockFileIsNeitherFollowedNorChanged) {
  const std::string target = dir.file("someone-elses-file");
  // The bytes name this live process as a desktop holder. If they were read through the link,
  // holder() would give Desktop instead of Unknown.
  const std::string bytes = "desktop " + std::to_string(getpid()) + "\nthese bytes stay\n";
  const struct {
    const char* what;
    std::function<void()> plant;
    std::string failure;
  } cases[] = {
      {"a link to a file",
       [&] {
         testing::writeFileBytes(target, bytes);
         fs::create_symlink(target, lockFile());
       },
       "the lock file is a symbolic link"},
      {"a dangling link", [&] { fs::create_symlink(target, lockFile()); },
       "the lock file is a symbolic link"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(lockFile().c_str(), 0644), 0); },
       "the lock file is not a regular file"},
      {"a directory", [&] { fs::create_directory(lockFile()); }, "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all is used because an earlier case may have left a directory in the lock file's
    // place.
    fs::remove_all(lockFile());
    fs::remove(target);
    c.plant();
    const bool targetExisted = fs::exists(target);
    MonitorLock lock(lockFile());
    EXPECT_EQ(lock.holder().kind, MonitorKind::Unknown);
    EXPECT_EQ(lock.take(MonitorKind::Desktop), MonitorLockStatus::Failed);
    EXPECT_EQ(lock.failure(), c.failure);
    EXPECT_FALSE(lock.held());
    // The target's existence and bytes stay as planted, showing that take did not create, truncate
    // or write through the link.
    EXPECT_EQ(fs::exists(target), targetExisted);
    if (targetExisted) {
      EXPECT_EQ(testing::readFileBytes(target), bytes);
    }
  }
}

}  // namespace
}  // namespace zorvqi
