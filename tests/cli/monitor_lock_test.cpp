// One monitor per database: the lock that round and watch take, as real processes.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "cli/compare_id_directory.h"
#include "support/time_scale.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::CliProcess;
using testing::runCli;

class MonitorLockTest : public testing::CompareIdDirectory {
 protected:
  // A second program directory whose zorv.db is a symbolic link to the first's.
  void linkSecondDirectory() {
    std::filesystem::create_symlink(dir.file("zorv.db"), linked.file("zorv.db"));
    std::filesystem::copy_file(dir.file("zorvqi.ini"), linked.file("zorvqi.ini"));
  }
  std::vector<std::string> linkedArgs(const std::vector<std::string>& command) const {
    std::vector<std::string> all = {"--dir", linked.path().string()};
    all.insert(all.end(), command.begin(), command.end());
    return all;
  }
  // A watch that has finished its first round and waits out its pause, holding the directory.
  void startIdleWatch(CliProcess& watch) {
    ASSERT_TRUE(watch.started());
    for (int i = 0; i < 3000 && watch.outputSoFar().find(gbkToUtf8("本轮执行完毕")) == std::string::npos; ++i)
      std::this_thread::sleep_for(10ms * testing::kTimeScale);
    ASSERT_NE(watch.outputSoFar().find(gbkToUtf8("本轮执行完毕")), std::string::npos) << watch.outputSoFar();
  }

  testing::TempDir linked;
};

TEST_F(MonitorLockTest, ASecondWatchIsRefusedWithItsMessage) {
  CliProcess first(args({"watch", "--interval", "600"}));
  startIdleWatch(first);
  CliProcess secondWatch(args({"watch", "--interval", "0"}));
  const std::optional<testing::CliResult> ended = secondWatch.waitFor(20s * testing::kTimeScale);
  ASSERT_TRUE(ended) << "the second watch ran beside the first";
  const testing::CliResult& second = *ended;
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_NE(second.err.find(gbkToUtf8("另一个监控正在使用这个目录")), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("zorvqi.lock"), std::string::npos) << second.err;
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(first.stop(SIGTERM).exitStatus, 0);
  EXPECT_EQ(stored().size(), static_cast<std::size_t>(kArticles));
}

// The lock belongs to the database, not to the directory that names it: whichever directory
// a watch runs on, a round on the other one is refused while the watch is still storing.
TEST_F(MonitorLockTest, TwoDirectoriesWithOneDatabaseRunOneMonitor) {
  linkSecondDirectory();
  const std::string lockFile = (std::filesystem::canonical(dir.path()) / "zorvqi.lock").string();
  const struct {
    const char* holderDir;
    std::vector<std::string> watch;
    std::vector<std::string> round;
  } cases[] = {
      {"real", args({"watch", "--interval", "600"}), linkedArgs({"round"})},
      {"linked", linkedArgs({"watch", "--interval", "600"}), args({"round"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holderDir);
    CliProcess watch(c.watch);
    ASSERT_TRUE(watch.started());
    for (int i = 0; i < 3000 && watch.outputSoFar().find(gbkToUtf8("开始提取")) == std::string::npos; ++i)
      std::this_thread::sleep_for(10ms * testing::kTimeScale);
    const auto refused = runCli(c.round);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find(gbkToUtf8("另一个监控正在使用这个目录：zorvqi-cli watch（进程 ")),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(gbkToUtf8("，本次不运行。 ") + lockFile + "\n"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(watch.stop(SIGTERM).exitStatus, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(linked.file("zorvqi.lock")));
  EXPECT_EQ(runCli(args({"round"})).exitStatus, 0);
  expectEachStoredOnce();
}

// A zorvqi.lock planted as a link to another file: the monitor does not run, says why, and
// the other file keeps its bytes.
TEST_F(MonitorLockTest, APlantedLockLinkLeavesItsTargetUntouched) {
  const std::string target = linked.file("someone-elses-file");
  const std::string bytes = "desktop 1\nthese bytes stay\n";
  testing::writeFileBytes(target, bytes);
  std::filesystem::create_symlink(target, dir.file("zorvqi.lock"));
  const auto refused = runCli(args({"round"}));
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_NE(refused.err.find(gbkToUtf8("无法锁定这个目录，本次不运行：the lock file is a symbolic link")),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(testing::readFileBytes(target), bytes);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("zorvqi.lock")));
  EXPECT_TRUE(stored().empty());
}

TEST_F(MonitorLockTest, ReadingCommandsRunWhileWatchHoldsTheDirectory) {
  CliProcess watch(args({"watch", "--interval", "600"}));
  startIdleWatch(watch);
  const auto articles = runCli(args({"articles"}));
  EXPECT_EQ(articles.exitStatus, 0) << articles.err;
  EXPECT_NE(articles.out.find(gbkToUtf8("帖子")), std::string::npos);
  EXPECT_EQ(runCli(args({"plans"})).exitStatus, 0);
  EXPECT_EQ(runCli(args({"sql"}), "select count(*) from info").exitStatus, 0);
  watch.stop(SIGTERM);
}

// The kernel drops the lock with its holder: a killed monitor leaves nothing stale behind.
TEST_F(MonitorLockTest, TheLockIsFreeAgainAfterTheHolderIsKilled) {
  CliProcess watch(args({"watch", "--interval", "600"}));
  startIdleWatch(watch);
  EXPECT_EQ(watch.stop(SIGKILL).exitStatus, 128 + SIGKILL);
  const auto round = runCli(args({"round"}));
  EXPECT_EQ(round.exitStatus, 0) << round.err;
  EXPECT_NE(round.out.find(gbkToUtf8("开始提取 方案1")), std::string::npos) << round.out;
}

}  // namespace
}  // namespace zorvqi
