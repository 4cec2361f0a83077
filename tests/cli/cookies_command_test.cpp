// zorvqi-cli cookies, run as a process on a real zorv.db: a cookies.txt read into the jar,
// the jar listed without its values.
#include <gtest/gtest.h>

#include "store/cookie_jar.h"
#include "store/database.h"
#include "support/cli_process.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::runCli;

// An export as a browser extension writes it: comments, a blank line, an http-only line,
// a line that is no cookie and a cookie that has expired.
constexpr const char* kCookiesTxt =
    "# Netscape HTTP Cookie File\n"
    "# https://curl.se/docs/http-cookies.html\n"
    "\n"
    ".example.com\tTRUE\t/\tFALSE\t4118083200\twide\tw-secret\n"
    "#HttpOnly_bbs.example.com\tFALSE\t/forum\tTRUE\t0\tsid\ts-secret\n"
    "not a cookie line\n"
    "old.example.com\tFALSE\t/\tFALSE\t1000\tgone\tg-secret\n";

class CookiesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    testing::writeFileBytes(dir.file("cookies.txt"), kCookiesTxt);
  }
  testing::CliResult run(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return runCli(args, input);
  }

  // What the program prints for a GBK text.
  static std::string shown(const std::string& gbk) { return gbkToUtf8(gbk); }

  testing::TempDir dir;
};

TEST_F(CookiesCommand, AnImportTakesTheUnexpiredCookiesAndTheListNeverShowsValues) {
  const auto imported = run({"cookies", "import", dir.file("cookies.txt")});
  ASSERT_EQ(imported.exitStatus, 0) << imported.err;
  EXPECT_EQ(imported.out, shown("已导入 2 个 Cookie\n"));

  const auto all = run({"cookies", "list"});
  ASSERT_EQ(all.exitStatus, 0) << all.err;
  const std::string sessionLine = shown("bbs.example.com\t/forum\tsid\t会话\t1\n");
  ASSERT_TRUE(all.out.starts_with(sessionLine)) << all.out;
  const std::string wideLine = all.out.substr(sessionLine.size());
  EXPECT_TRUE(wideLine.starts_with("example.com\t/\twide\t2100-0")) << wideLine;  // mid-2100, local time
  EXPECT_TRUE(wideLine.ends_with(":00\t0\n")) << wideLine;
  EXPECT_EQ(all.out.find("secret"), std::string::npos);

  const auto one = run({"cookies", "list", "bbs.example.com"});
  EXPECT_EQ(one.out, sessionLine);
  EXPECT_EQ(run({"cookies", "list", "other.org"}).out, "");

  Database db;
  ASSERT_TRUE(db.openStore(dir.file("zorv.db")));
  const std::vector<JarCookie> sent = jarCookiesForHost(db, "bbs.example.com");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].httpOnly);
  EXPECT_EQ(sent[0].value, "s-secret");
}

TEST_F(CookiesCommand, AFileWithoutCookiesOrAMisuseFails) {
  testing::writeFileBytes(dir.file("empty.txt"), "# Netscape HTTP Cookie File\n\nnothing here\n");
  const auto none = run({"cookies", "import", dir.file("empty.txt")});
  EXPECT_EQ(none.exitStatus, 1);
  EXPECT_NE(none.err.find(shown("没有可导入的 Cookie")), std::string::npos) << none.err;
  EXPECT_EQ(run({"cookies", "import", dir.file("missing.txt")}).exitStatus, 2);
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"cookies"}, {"cookies", "eat"}, {"cookies", "import"}})
    EXPECT_EQ(run(args).exitStatus, 2);
  const auto fromInput = run({"cookies", "import", "-"}, kCookiesTxt);
  EXPECT_EQ(fromInput.exitStatus, 0) << fromInput.err;
}

}  // namespace
}  // namespace zorvqi
