// Taking the group and other permission bits off real files and directories.
#include "base/owner_only.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/process_settings.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

using testing::TempDir;
using testing::writeFileBytes;

// Masking with 07777 drops the file type bits, leaving the permission, setuid, setgid and sticky
// bits to compare.
mode_t modeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

struct ModeCase {
  mode_t before;
  mode_t after;
};

TEST(KeepToOwner, TakesOffGroupAndOtherBitsAndNeverAddsOne) {
  // Group and other bits go, while the owner's bits stay as they were. For example, 0444 becomes
  // 0400, not 0600, and 0000 stays 0000. An empty result from `keepToOwner` means success.
  const ModeCase cases[] = {{0644, 0600}, {0666, 0600}, {0640, 0600}, {0604, 0600},
                            {0600, 0600}, {0400, 0400}, {0444, 0400}, {0000, 0000}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.before);
    TempDir dir;
    writeFileBytes(dir.file("zorvqi.ini"), "[a]\r\n");
    ASSERT_EQ(::chmod(dir.file("zorvqi.ini").c_str(), c.before), 0);
    EXPECT_EQ(keepToOwner(dir.file("zorvqi.ini")), "");
    EXPECT_EQ(modeOf(dir.file("zorvqi.ini")), c.after);
  }
}

TEST(KeepToOwner, ADirectoryKeepsItsOwnersBits) {
  TempDir dir;
  const std::string data = dir.file("data");
  std::filesystem::create_directory(data);
  ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
  EXPECT_EQ(keepToOwner(data), "");
  // 0755 becomes 0700, so the owner keeps the execute bit needed to enter the directory.
  EXPECT_EQ(modeOf(data), 0700u);
}

TEST(KeepToOwner, AMissingPathIsLeftAloneAndAnUnreadableOneGivesItsCause) {
  TempDir dir;
  // A missing path gives an empty result, not a failure.
  EXPECT_EQ(keepToOwner(dir.file("missing")), "");
  writeFileBytes(dir.file("file"), "");
  // A path below a regular file fails with the system's "Not a directory", and the message
  // includes the path.
  const std::string failure = keepToOwner(dir.file("file") + "/below");
  EXPECT_NE(failure.find(dir.file("file") + "/below"), std::string::npos) << failure;
  EXPECT_NE(failure.find("Not a directory"), std::string::npos) << failure;
}

TEST(KeepToOwner, TheProgramFilesAreTheDatabaseAndTheSettings) {
  TempDir dir;
  const testing::ScopedProgramDir programDir(dir.path().string());
  // All three files start at 0644 in the directory set by `ScopedProgramDir`. Only zorv.db and
  // zorvqi.ini are narrowed; tips.wmv keeps 0644.
  for (const char* name : {"zorv.db", "zorvqi.ini", "tips.wmv"}) {
    writeFileBytes(dir.file(name), "");
    ASSERT_EQ(::chmod(dir.file(name).c_str(), 0644), 0);
  }
  EXPECT_EQ(keepProgramFilesToOwner(), "");
  EXPECT_EQ(modeOf(dir.file("zorv.db")), 0600u);
  EXPECT_EQ(modeOf(dir.file("zorvqi.ini")), 0600u);
  EXPECT_EQ(modeOf(dir.file("tips.wmv")), 0644u);
}

}  // namespace
}  // namespace zorvqi
