// Control bytes from pages and servers never reach the terminal raw: a loopback list page
// whose titles hold terminal escapes, a busy server whose Retry-After holds one, and the
// commands that print what they brought (round's status lines, articles, test-plan, plans
// --health), each run as a real process.
#include <gtest/gtest.h>

#include <string>

#include "store/settings_file.h"
#include "support/cli_process.h"
#include "support/page_server.h"
#include "support/raw_http_recorder.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

// Titles as a hostile page writes them: clear screen, set the window title, ring the bell.
const char* const kListPage =
    "<ul>"
    "<li><a href=\"/a/1\">Clear\x1b[2Jscreen</a></li>"
    "<li><a href=\"/a/2\">Title\x1b]0;owned\x07"
    "bell</a></li>"
    "<li><a href=\"/a/3\">Low\x01\x1f and DEL\x7f</a></li>"
    "</ul>";

// The bytes of `out` below 0x20 other than the line feeds and TABs of the format, and DEL.
std::string rawControls(const std::string& out) {
  std::string found;
  for (const char c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) found.push_back(c);
  }
  return found;
}

class ControlBytes : public ::testing::Test {
 protected:
  void SetUp() override {
    page.serve("/list", kListPage, "text/html; charset=utf-8");
    // The plan names are as an imported export may bring them.
    testing::createSqliteFile(
        dir.file("zorv.db"),
        testing::shippedSchema() +
            "INSERT INTO rule (class, code, name, url, ua, buquan, regular, before, after, tindex, uindex, "
            "oindex, isdo, type) VALUES "
            "(1, '0', 'list', '" +
            page.url("/list") + "', '', '" + page.url("") +
            "[1]', '<li><a href=\"(.*?)\">(.*?)</a></li>', '<ul>', '</ul>', 2, 0, '', 1, 5),"
            "(1, '0', 'busy' || char(27) || '[5m', '" +
            busy.url("/list") + "', '', 'x[1]', '<a>(.*?)</a>', '<ul>', '</ul>', 1, 0, '', 1, 5);");
    SettingsFile settings{dir.file("zorvqi.ini")};
    ASSERT_TRUE(settings.write(kConfigSection, "类别", "<站点>"));
    ASSERT_TRUE(settings.write(kConfigSection, "失败提醒轮数", "1"));
  }
  testing::CliResult run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return testing::runCli(args);
  }

  testing::PageServer page;
  testing::RawHttpRecorder busy{
      "HTTP/1.1 503 Service Unavailable\r\nRetry-After: \x1b[31m60\r\nContent-Length: 0\r\nConnection: "
      "close\r\n\r\n"};
  testing::TempDir dir;
};

TEST_F(ControlBytes, ReachNoTerminalOutput) {
  const auto round = run({"round"});
  EXPECT_EQ(rawControls(round.out + round.err), "") << round.out << round.err;
  // The busy plan's failure line names the plan with its escape shown, and no Retry-After.
  EXPECT_NE(round.out.find("busy\\x1B[5m"), std::string::npos) << round.out;
  EXPECT_EQ(round.out.find("Retry-After"), std::string::npos) << round.out;

  const auto articles = run({"articles"});
  ASSERT_EQ(articles.exitStatus, 0) << articles.err;
  EXPECT_EQ(rawControls(articles.out), "") << articles.out;
  for (const char* shown :
       {"\tClear\\x1B[2Jscreen\t", "\tTitle\\x1B]0;owned\\x07bell\t", "\tLow\\x01\\x1F and DEL\\x7F\t"})
    EXPECT_NE(articles.out.find(shown), std::string::npos) << shown << "\n" << articles.out;

  const auto tested = run({"test-plan", "1"});
  ASSERT_EQ(tested.exitStatus, 0) << tested.err;
  EXPECT_EQ(rawControls(tested.out + tested.err), "") << tested.out;
  EXPECT_NE(tested.out.find("/a/2\tTitle\\x1B]0;owned\\x07bell"), std::string::npos) << tested.out;

  const auto health = run({"plans", "--health"});
  ASSERT_EQ(health.exitStatus, 0) << health.err;
  EXPECT_EQ(rawControls(health.out), "") << health.out;
  EXPECT_NE(health.out.find("\tbusy\\x1B[5m\thttp-503\t1\t"), std::string::npos) << health.out;
  EXPECT_EQ(health.out.find("Retry-After"), std::string::npos) << health.out;
}

}  // namespace
}  // namespace zorvqi
