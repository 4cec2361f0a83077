// A program folder copied without zorv.db: the program moves to the user data directory, and
// the missing database's message says which directory it looked in and why.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/cli_process.h"
#include "support/temp_dir.h"
#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

namespace fs = std::filesystem;
using testing::utf8;

TEST(CopiedProgramFolder, AMissingDatabaseSaysWhereItWasLookedForAndWhy) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "copy";
  const fs::path home = dir.path() / "home";
  fs::create_directories(folder);
  fs::create_directories(home);
  fs::copy_file(fs::path(ZORVQI_BIN_DIR) / "zorvqi-cli", folder / "zorvqi-cli");
  const testing::CliResult result = testing::runProgram((folder / "zorvqi-cli").string(), {"plans"},
                                                        {"HOME=" + home.string(), "XDG_DATA_HOME="});
  EXPECT_EQ(result.exitStatus, 2);
  const std::string data = (home / ".local/share/zorvqi").string();
  EXPECT_NE(result.err.find(utf8(u8"查找位置：") + data + "/zorv.db"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(utf8(u8"程序所在目录 ") + folder.string() +
                            utf8(u8" 中没有 zorv.db，因此改用用户数据目录（可用 --dir 目录 指定程序目录）")),
            std::string::npos)
      << result.err;
}

// With --dir the directory is the user's choice: the message names it and gives no reason.
TEST(CopiedProgramFolder, AGivenDirectoryWithoutTheDatabaseIsNamedWithoutAReason) {
  testing::TempDir dir;
  const testing::CliResult result = testing::runProgram(std::string(ZORVQI_BIN_DIR) + "/zorvqi-cli",
                                                        {"--dir", dir.path().string(), "plans"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.err.find(utf8(u8"查找位置：") + dir.file("zorv.db")), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(utf8(u8"程序所在目录")), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zorvqi
