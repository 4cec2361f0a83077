// The files that hold secrets are their owner's alone once the headless program has opened
// them: zorv.db (the plans' login cookies) and zorvqi.ini (the mail password), without ever
// opening a file up that its user had closed further.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/cli_process.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

using testing::runCli;

mode_t modeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

struct ModesCase {
  const char* what;
  mode_t database;
  mode_t settings;
  mode_t databaseAfter;
  mode_t settingsAfter;
};

TEST(PrivateFiles, RoundLeavesTheDatabaseAndTheSettingsToTheirOwner) {
  const ModesCase cases[] = {
      {"open to everyone", 0644, 0644, 0600, 0600},
      {"open to the group", 0660, 0640, 0600, 0600},
      {"closed further by the user", 0600, 0400, 0600, 0400},
  };
  for (const ModesCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    testing::writeFileBytes(dir.file("zorvqi.ini"),
                            "[配置]\r\n发件人账号=me@example.com\r\n发件人密码=secret\r\n");
    ASSERT_EQ(::chmod(dir.file("zorv.db").c_str(), c.database), 0);
    ASSERT_EQ(::chmod(dir.file("zorvqi.ini").c_str(), c.settings), 0);
    const auto result = runCli({"--dir", dir.path().string(), "round"});
    EXPECT_EQ(result.err.find(testing::utf8(u8"未能把文件改为仅本人可读写")), std::string::npos)
        << result.err;
    EXPECT_EQ(modeOf(dir.file("zorv.db")), c.databaseAfter);
    EXPECT_EQ(modeOf(dir.file("zorvqi.ini")), c.settingsAfter);
  }
}

}  // namespace
}  // namespace zorvqi
