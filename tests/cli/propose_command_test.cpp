/*
 * Exercises the propose command, which reads a page, finds its article list, and prints either the
 * best proposal's articles, the ranked candidates, or an export as SQL. The page is a generated
 * notice board given by --source with a --base address, or else fetched by its address from a
 * local server. One test feeds the export into the sql command of a fresh directory, then checks
 * that test-plan on the same page yields the same titles in the same order. tsvRows splits every
 * tab-separated output into rows of cells for these comparisons.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/cli_process.h"
#include "support/page_server.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/utf8_literal.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::runCli;
using testing::utf8;

// A notice board (UTF-8) whose links are relative to the page.
std::string noticePage() {
  // The menu's three links come before the notices list, so the proposer has to prefer the list of
  // four over the menu.
  std::string page = utf8(
      u8"<html><head><meta charset=\"utf-8\"><title>通知公告</title></head><body>\n"
      u8"<div class=\"menu\"><a href=\"/\">首页</a> <a href=\"/news/\">新闻</a> "
      u8"<a href=\"/about/\">关于</a></div>\n<ul class=\"notices\">\n");
  const char8_t* titles[] = {u8"关于寒假放假安排的通知", u8"图书馆开放时间调整", u8"2024 年春季运动会报名",
                             u8"食堂二楼装修期间的安排"};
  // The ids step down by 3 and each date's day is id − 490, giving 501→11, 498→8, 495→5 and 492→2.
  // The links stay relative, as show.php?id=….
  int id = 501;
  for (const char8_t* title : titles) {
    page += "<li><a href=\"show.php?id=" + std::to_string(id) + "\">" + utf8(title) + "</a> <span>2024-01-" +
            std::to_string(id - 490) + "</span></li>\n";
    id -= 3;
  }
  return page + "</ul>\n</body></html>\n";
}

// Parses tab-separated output into rows of cells; an empty line yields an empty row.
std::vector<std::vector<std::string>> tsvRows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    // getline with '\t' drops an empty last cell, so a line ending in a tab gets that cell added
    // back here.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    rows.push_back(cells);
  }
  return rows;
}

class ProposeCommand : public ::testing::Test {
 protected:
  // Each test gets a fresh copy of the notice page in its own temporary directory.
  void SetUp() override { testing::writeFileBytes(dir.path() / "notices.html", noticePage()); }
  std::string page() const { return dir.file("notices.html"); }

  testing::TempDir dir;
  // A saved page has no address of its own, so --base supplies the one its relative links resolve
  // against.
  const std::string base = "https://school.example.cn/notice/list.php";
};

TEST_F(ProposeCommand, PrintsTheArticlesOfTheBestProposal) {
  const auto result = runCli({"propose", "--source", page(), "--base", base});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto rows = tsvRows(result.out);
  ASSERT_EQ(rows.size(), 4U) << result.out;
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{utf8(u8"关于寒假放假安排的通知"),
                                      "https://school.example.cn/notice/show.php?id=501", "2024-01-11"}));
  EXPECT_EQ(rows[3][1], "https://school.example.cn/notice/show.php?id=492");
}

TEST_F(ProposeCommand, ListsTheCandidatesAndTheirPlans) {
  const auto result = runCli({"propose", "--candidates", "--source", page(), "--base", base});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto rows = tsvRows(result.out);
  ASSERT_FALSE(rows.empty());
  // Each candidate row carries 11 fields. The tests check only the rank, the item count, fields 7
  // and 9, and the first title.
  ASSERT_EQ(rows[0].size(), 11U) << result.out;
  EXPECT_EQ(rows[0][0], "1");
  EXPECT_EQ(rows[0][1], "4");
  EXPECT_EQ(rows[0][7], "8");  // every address carries a distinct number: ids are compared
  EXPECT_EQ(rows[0][9], "0");  // UTF-8
  EXPECT_EQ(rows[0][10], utf8(u8"关于寒假放假安排的通知"));
}

TEST_F(ProposeCommand, AnExportImportedIntoAnEmptyDirectoryTestsToTheSameArticles) {
  const auto proposed = runCli({"propose", "--source", page(), "--base", base});
  const auto candidates = runCli({"propose", "--candidates", "--source", page(), "--base", base});
  const auto exported = runCli({"propose", "--export", "--source", page(), "--base", base});
  ASSERT_EQ(exported.exitStatus, 0) << exported.err;
  testing::TempDir program;
  testing::createSqliteFile(program.file("zorv.db"), testing::shippedSchema());
  // The export is passed as the sql command's standard input, the way the program's SQL page would
  // run it.
  const auto imported = runCli({"--dir", program.path().string(), "sql"}, exported.out);
  ASSERT_EQ(imported.exitStatus, 0) << imported.out << imported.err;
  // Plan 1 is assumed to be the imported plan, because the rule table starts empty.
  const auto tested = runCli({"--dir", program.path().string(), "test-plan", "1", "--source", page()});
  ASSERT_EQ(tested.exitStatus, 0) << tested.err;

  // Candidate field 5 gives the position, among test-plan's tab-separated fields, where the title
  // lands.
  const std::size_t titleField = std::stoul(tsvRows(candidates.out)[0][5]);
  const auto matches = tsvRows(tested.out);
  const auto articles = tsvRows(proposed.out);
  ASSERT_EQ(matches.size(), articles.size());
  for (std::size_t i = 0; i < matches.size(); ++i) EXPECT_EQ(matches[i].at(titleField), articles[i][0]);
  const auto plans = tsvRows(runCli({"--dir", program.path().string(), "plans"}).out);
  ASSERT_EQ(plans.size(), 1U);
  // The imported plan takes its name from the page's <title> and keeps the base address as its
  // list address.
  EXPECT_EQ(plans[0][4], utf8(u8"通知公告"));
  EXPECT_EQ(plans[0][5], base);
}

TEST_F(ProposeCommand, APageWithoutAListFailsWithTheReason) {
  testing::writeFileBytes(dir.path() / "about.html",
                          utf8(u8"<html><body><h1>关于</h1><p>正文</p></body></html>"));
  const auto result = runCli({"propose", "--source", dir.file("about.html"), "--base", base});
  // A page with no list fails with status 1, prints nothing to stdout, and gives its reason on
  // stderr.
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(utf8(u8"页面中没有找到文章列表")), std::string::npos) << result.err;
}

TEST_F(ProposeCommand, MisuseIsAUsageError) {
  // The misuse cases are: --source without --base, no page at all, --candidates together with
  // --export, and an address given alongside --source. Each must give status 2.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"propose", "--source", page()},
           {"propose"},
           {"propose", "--candidates", "--export", "--source", page(), "--base", base},
           {"propose", "http://127.0.0.1:1/", "--source", page(), "--base", base}}) {
    EXPECT_EQ(runCli(args).exitStatus, 2) << args.size();
  }
}

TEST_F(ProposeCommand, FetchesAPageByItsAddressAndDetectsItsEncoding) {
  testing::PageServer server;
  // The served bytes are GBK while the page's meta tag still claims utf-8, and the content type
  // names no charset, so only detection on the bytes finds the encoding.
  server.serve("/gbk/list.html", utf8ToGbk(noticePage()), "text/html");
  const auto result = runCli({"propose", "--candidates", server.url("/gbk/list.html")});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto rows = tsvRows(result.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0][9], "1");  // the bytes are GBK, whatever the page says
  EXPECT_EQ(rows[0][10], utf8(u8"关于寒假放假安排的通知"));
  const auto articles = tsvRows(runCli({"propose", server.url("/gbk/list.html")}).out);
  ASSERT_FALSE(articles.empty());
  // Fetched by address, relative links resolve against the served URL itself, so no --base is
  // needed.
  EXPECT_EQ(articles[0][1], server.url("/gbk/show.php?id=501"));
}

}  // namespace
}  // namespace zorvqi
