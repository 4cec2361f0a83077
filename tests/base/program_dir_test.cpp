/*
 * Tests where the program keeps its files. `installedDirsFor` derives the data, module and shipped
 * directories from the executable's directory and the XDG_DATA_HOME and HOME values.
 * `runsFromOwnDir` and `ownDirVerdict` decide whether the executable's own directory is used for
 * data. `fillDataDir` copies missing shipped files into an owner-only data directory and never
 * overwrites the user's files. `setProgramDirs` and `setProgramDir` choose where `programFile` and
 * `moduleFile` resolve names.
 */
#include "base/program_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace zorvqi {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

struct DirsCase {
  const char* what;
  // Null stands for an unset variable; the empty string is a separate case.
  const char* xdgDataHome;
  const char* home;
  const char* data;
};

TEST(InstalledDirs, DataFollowsXdgDataHomeModulesAndShippedFileFollowTheExecutable) {
  // A trailing slash is dropped from either value. An unset, empty or relative XDG_DATA_HOME falls
  // back to `.local/share` under home.
  const DirsCase cases[] = {
      {"XDG_DATA_HOME set", "/srv/data", "/home/wu", "/srv/data/zorvqi"},
      {"XDG_DATA_HOME with slash", "/srv/data/", "/home/wu", "/srv/data/zorvqi"},
      {"XDG_DATA_HOME unset", nullptr, "/home/wu", "/home/wu/.local/share/zorvqi"},
      {"XDG_DATA_HOME empty", "", "/home/wu/", "/home/wu/.local/share/zorvqi"},
      {"XDG_DATA_HOME relative", "data", "/home/wu", "/home/wu/.local/share/zorvqi"},
  };
  for (const DirsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const InstalledDirs dirs = installedDirsFor("/opt/zq/bin", c.xdgDataHome, c.home);
    EXPECT_EQ(dirs.data, c.data);
    // Modules and shipped files sit beside the executable's directory: /opt/zq/bin gives
    // /opt/zq/lib/zorvqi and /opt/zq/share/zorvqi.
    EXPECT_EQ(dirs.modules, "/opt/zq/lib/zorvqi");
    EXPECT_EQ(dirs.shipped, "/opt/zq/share/zorvqi");
  }
}

TEST(InstalledDirs, OwnDirectoryIsOneWithZorvDb) {
  TempDir dir;
  // A writable directory without zorv.db is not the program's own directory. Adding an empty
  // zorv.db makes it one.
  EXPECT_FALSE(runsFromOwnDir(dir.path().string()));
  EXPECT_EQ(ownDirVerdict(dir.path().string()), DataDirReason::NoDatabaseBesideExecutable);
  writeFileBytes(dir.path() / "zorv.db", "");
  EXPECT_TRUE(runsFromOwnDir(dir.path().string()));
  EXPECT_EQ(ownDirVerdict(dir.path().string()), DataDirReason::ExecutableDir);
}

TEST(InstalledDirs, AReadOnlyDirectoryWithZorvDbIsNoOwnDirectory) {
  // Root can write into a 0555 directory, so the verdict could not be tested as root.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  TempDir dir;
  writeFileBytes(dir.path() / "zorv.db", "");
  ::chmod(dir.path().c_str(), 0555);
  // Write permission is taken off by the chmod above and put back afterwards so the temporary
  // directory can be removed. With it off, zorv.db is present but the directory does not qualify.
  EXPECT_FALSE(runsFromOwnDir(dir.path().string()));
  EXPECT_EQ(ownDirVerdict(dir.path().string()), DataDirReason::ExecutableDirNotWritable);
  ::chmod(dir.path().c_str(), 0755);
}

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

constexpr fs::perms kShippedMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read;  // 0644, as an install leaves them

// The shipped files live under root/share/zorvqi. The data directory,
// root/home/.local/share/zorvqi, does not exist until a test or `fillDataDir` creates it.
class FillDataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(shipped());
    writeFileBytes(shipped() / "zorv.db", "shipped db");
    writeFileBytes(shipped() / "zorvqi.ini", "[\xC5\xE4\xD6\xC3]\r\n");
    // Setting the mode explicitly makes the shipped files 0644 whatever the umask is.
    for (const char* name : {"zorv.db", "zorvqi.ini"}) fs::permissions(shipped() / name, kShippedMode);
  }
  fs::path shipped() const { return root.path() / "share/zorvqi"; }
  fs::path data() const { return root.path() / "home/.local/share/zorvqi"; }
  InstalledDirs dirs() const {
    return {data().string(), (root.path() / "lib/zorvqi").string(), shipped().string()};
  }

  TempDir root;
};

TEST_F(FillDataDir, FirstStartCreatesTheDirectoryWithTheShippedFilesByteForByte) {
  EXPECT_EQ(fillDataDir(dirs()), "");
  EXPECT_EQ(readFileBytes(data() / "zorv.db"), "shipped db");
  EXPECT_EQ(readFileBytes(data() / "zorvqi.ini"), "[\xC5\xE4\xD6\xC3]\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(data()), fs::directory_iterator()), 2)
      << "no partial copy left";
}

// `fillDataDir` runs twice. The first run adds only the missing ini. The second keeps the ini the
// user has since written.
TEST_F(FillDataDir, UsersFilesAreNeverOverwrittenAndMissingOnesAreAdded) {
  fs::create_directories(data());
  writeFileBytes(data() / "zorv.db", "user's db");
  EXPECT_EQ(fillDataDir(dirs()), "");
  EXPECT_EQ(readFileBytes(data() / "zorv.db"), "user's db");
  EXPECT_EQ(readFileBytes(data() / "zorvqi.ini"), "[\xC5\xE4\xD6\xC3]\r\n");
  writeFileBytes(data() / "zorvqi.ini", "user's ini");
  EXPECT_EQ(fillDataDir(dirs()), "");
  EXPECT_EQ(readFileBytes(data() / "zorvqi.ini"), "user's ini");
}

TEST_F(FillDataDir, TheDirectoryAndTheCopiesAreTheOwnersAlone) {
  EXPECT_EQ(fillDataDir(dirs()), "");
  EXPECT_EQ(modeOf(data()), 0700u);
  EXPECT_EQ(modeOf(data() / "zorv.db"), 0600u);
  EXPECT_EQ(modeOf(data() / "zorvqi.ini"), 0600u);
  EXPECT_EQ(modeOf(shipped() / "zorv.db"), 0644u) << "the shipped file stays as installed";
}

// The existing directory is narrowed from 0755 to 0700. The user's 0400 ini keeps its mode, and
// only the newly copied zorv.db gets 0600.
TEST_F(FillDataDir, ADirectoryLeftOpenIsClosedWhileTheUsersFilesKeepTheirModes) {
  fs::create_directories(data());
  ASSERT_EQ(::chmod(data().c_str(), 0755), 0);
  writeFileBytes(data() / "zorvqi.ini", "user's ini");
  ASSERT_EQ(::chmod((data() / "zorvqi.ini").c_str(), 0400), 0);
  EXPECT_EQ(fillDataDir(dirs()), "");
  EXPECT_EQ(modeOf(data()), 0700u);
  EXPECT_EQ(modeOf(data() / "zorvqi.ini"), 0400u);
  EXPECT_EQ(modeOf(data() / "zorv.db"), 0600u);
}

TEST_F(FillDataDir, AMissingShippedFileIsSkipped) {
  // With no shipped zorv.db, the fill still succeeds and just copies the ini.
  fs::remove(shipped() / "zorv.db");
  EXPECT_EQ(fillDataDir(dirs()), "");
  EXPECT_FALSE(fs::exists(data() / "zorv.db"));
  EXPECT_TRUE(fs::exists(data() / "zorvqi.ini"));
}

TEST_F(FillDataDir, ADirectoryThatCannotBeMadeNamesItsPathAndCause) {
  // A regular file at root/home makes creating the data directory fail with "Not a directory", and
  // the message names the data path.
  writeFileBytes(root.path() / "home", "a file where the home directory should be");
  const std::string failure = fillDataDir(dirs());
  EXPECT_NE(failure.find(data().string()), std::string::npos) << failure;
  EXPECT_NE(failure.find("Not a directory"), std::string::npos) << failure;
}

TEST(ProgramDirs, ModuleFilesAndDataFilesComeFromTheirOwnDirectories) {
  // Extra slashes collapse: "/data/" gives /data/zorv.db and "/modules//" gives /modules/gzip.dll.
  // `setProgramDir` then points both lookups at one directory.
  setProgramDirs("/data/", "/modules//");
  EXPECT_EQ(programFile("zorv.db"), "/data/zorv.db");
  EXPECT_EQ(moduleFile("gzip.dll"), "/modules/gzip.dll");
  setProgramDir("/one/");
  EXPECT_EQ(programFile("zorv.db"), "/one/zorv.db");
  EXPECT_EQ(moduleFile("ewe.dll"), "/one/ewe.dll");
  // Put back so that later tests in this process do not resolve files under /one/.
  setProgramDir(executableDir());
}

}  // namespace
}  // namespace zorvqi
