/*
 * Runs the headless program's plan commands (test-plan, export, plans --health) as a child process
 * against a temporary directory. Its zorv.db is built from the shipped schema, and each test
 * inserts rule rows straight through a Database opened on that same file before calling the
 * program with --dir. test-plan reads its page from a local PageServer, a self-signed HTTPS
 * server, or a saved file given by --source. Across these tests, exit status 0 means success, 1
 * means a refusal or an empty result, and 2 means malformed arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "extract/rule_syntax.h"
#include "store/database.h"
#include "store/plan_health_store.h"
#include "support/cli_process.h"
#include "support/page_server.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

using testing::runCli;

// Two list items. The second title is partly percent-escaped, and the expected output shows it
// decoded. The rule's before and after markers, '<ul id="list">' and '</ul>', cut exactly this
// block out of the page.
const std::string kListPage =
    "<ul id=\"list\">\n<li><a href=\"/t/1\">第一篇</a><span>11</span></li>\n"
    "<li><a href=\"/t/2\">%D6%D0文</a><span>12</span></li>\n</ul>";

// A program directory whose zorv.db holds plan 3 on the given list address.
class PlanCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file must exist with the real tables before openStore, so that rule inserts and health
    // writes find their tables.
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    ASSERT_TRUE(db.openStore(dir.file("zorv.db")));
  }
  // Inserts one rule row whose three-group regular matches each <li> of kListPage. extra is
  // spliced raw into a quoted SQL literal, so a caller wanting a quote must double it itself, as
  // "''s" does, which stores the name 论坛's.
  void addPlan(int id, const std::string& url, const std::string& extra = "") {
    ASSERT_TRUE(db.runStatement(
        "insert into "
        "rule(id,class,code,name,url,ua,buquan,regular,before,after,tindex,uindex,oindex,isdo,type,"
        "postinfo,tcode) values(" +
        std::to_string(id) + ",1,'1','论坛" + extra + "','" + url +
        "','User-Agent: t','http://x[1]','<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>','<ul "
        "id=\"list\">',"
        "'</ul>',2,3,'',1,8,'','3')"));
  }
  testing::CliResult run(std::vector<std::string> args) {
    // Prefixing --dir makes every command act on this fixture's directory. args is taken by value,
    // so the caller's vector is left unchanged.
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return runCli(args);
  }
  // Expected texts are written in the source's GBK bytes, and the program prints UTF-8, so they
  // are converted before comparing.
  static std::string shown(const std::string& gbk) { return gbkToUtf8(gbk); }

  testing::TempDir dir;
  Database db;
};

TEST_F(PlanCommands, TestPlanFetchesThePageAndPrintsEveryFieldWithTheTitleDecoded) {
  testing::PageServer server;
  server.serve("/list", kListPage, "text/html; charset=gbk");
  addPlan(3, server.url("/list"));
  const auto result = run({"test-plan", "3"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // Each match prints as one line: the matched fragment, then each captured group, separated by
  // tabs.
  EXPECT_EQ(result.out, shown("<li><a href=\"/t/1\">第一篇</a><span>11</span></li>\t/t/1\t第一篇\t11\n"
                              "<li><a href=\"/t/2\">%D6%D0文</a><span>12</span></li>\t/t/2\t中文\t12\n"));
  ASSERT_EQ(server.requests().size(), 1u);
  // The rule's ua column "User-Agent: t" reaches the server as a header whose value is just "t".
  EXPECT_EQ(server.requests()[0].header("User-Agent"), "t");
}

TEST_F(PlanCommands, TestPlanReadsASelfSignedPageOnlyFromAHostTheDirectoryTrusts) {
  testing::PageServer secure(testing::PageServer::Scheme::HttpsSelfSigned);
  secure.serve("/list", kListPage, "text/html; charset=gbk");
  addPlan(3, secure.url("/list"));
  // Without trust, the run fails and no request is ever recorded, because the self-signed
  // certificate is rejected before any HTTP request is sent.
  const auto refused = run({"test-plan", "3"});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_TRUE(secure.requests().empty());
  testing::writeFileBytes(dir.file("zorvqi.ini"), "[配置]\r\n信任证书主机=<127.0.0.1>\r\n");
  const auto read = run({"test-plan", "3"});
  ASSERT_EQ(read.exitStatus, 0) << read.err;
  EXPECT_EQ(std::count(read.out.begin(), read.out.end(), '\n'), 2);
}

TEST_F(PlanCommands, TestPlanReadsASavedPageInThePlansEncodingWithoutARequest) {
  // Port 1 on localhost is unreachable, so a success here proves the page came from --source
  // alone.
  addPlan(3, "http://127.0.0.1:1/never");
  testing::writeFileBytes(dir.file("page.html"), kListPage);
  const auto result = run({"test-plan", "3", "--source", dir.file("page.html")});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2);
}

TEST_F(PlanCommands, TestPlanSaysWhyItFoundNothing) {
  addPlan(3, "http://127.0.0.1:1/never");
  testing::writeFileBytes(dir.file("other.html"), "<ul id=\"list\"><li>nothing</li></ul>");
  testing::writeFileBytes(dir.file("empty.html"), "");
  // A page that has the list markers but no matching item fails with the exact zero-match message.
  auto result = run({"test-plan", "3", "--source", dir.file("other.html")});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, shown("匹配结果为0,请检查匹配规则!\n"));
  result = run({"test-plan", "3", "--source", dir.file("empty.html")});
  EXPECT_EQ(result.exitStatus, 1);
  // The empty-source message continues after a \r, so only its first part, up to that \r, is
  // compared.
  EXPECT_EQ(result.err.substr(0, result.err.find('\r')), shown("出错！截取源码为空，可能原因是："));
  result = run({"test-plan", "4"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.err, "zorvqi-cli: no plan 4\n");
  // A missing or non-numeric plan id is a usage error with status 2, unlike an unknown id, which
  // gives 1.
  EXPECT_EQ(run({"test-plan"}).exitStatus, 2);
  EXPECT_EQ(run({"test-plan", "x"}).exitStatus, 2);
}

TEST_F(PlanCommands, ExportPrintsTheChosenPlansInListOrder) {
  addPlan(3, "http://a/3");
  addPlan(5, "http://a/5", "''s");
  addPlan(4, "http://a/4");
  const auto all = run({"export"});
  ASSERT_EQ(all.exitStatus, 0) << all.err;
  const std::string header =
      "下面为导出的方案对应SQL语句，软件的‘选项设置→数据库维护→执行该SQL命令’，可快速新建本方案！\r\n\r\n";
  EXPECT_EQ(all.out.substr(0, shown(header).size()), shown(header));
  // The header adds 2 line ends and each of the 3 plans adds 2, so 2 + 3 * 2 = 8.
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 2 + 3 * 2);
  const auto chosen = run({"export", "5", "3"});
  ASSERT_EQ(chosen.exitStatus, 0) << chosen.err;
  const std::string three = "'http://a/3'";
  const std::string five = "'http://a/5'";
  ASSERT_NE(chosen.out.find(three), std::string::npos);
  // The ids were given as 5 then 3, but plan 3 still prints first: output follows list order, not
  // argument order.
  EXPECT_LT(chosen.out.find(three), chosen.out.find(five));
  EXPECT_EQ(chosen.out.find("'http://a/4'"), std::string::npos);
  EXPECT_NE(chosen.out.find(shown("'论坛''s'")), std::string::npos);
  // In the export, the regular's capture groups appear as [var] and [int] placeholders.
  EXPECT_NE(chosen.out.find("'<li><a href=\"[var]\">[var]</a><span>[int]</span></li>'"), std::string::npos);

  // Imported again the way the SQL page runs an export, each plan comes back whole.
  const std::string text = utf8ToGbk(chosen.out);
  ASSERT_TRUE(db.runStatement("delete from rule"));
  std::size_t from = 0;
  int imported = 0;
  // Each statement starts with the 13-character word insert_zorvqi and ends at ")\r\n". The word
  // is swapped for "insert", and from moves to that end so the search continues after this
  // statement.
  while ((from = text.find("insert_zorvqi", from)) != std::string::npos) {
    const std::size_t end = text.find(")\r\n", from);
    ASSERT_TRUE(db.runStatement(toExpression("insert" + text.substr(from + 13, end - from - 13) + ")")));
    ++imported;
    from = end;
  }
  // Only the two chosen plans were exported, so exactly two statements are replayed.
  EXPECT_EQ(imported, 2);
  EXPECT_EQ(db.queryTable("select name, regular from rule where url='http://a/5'").rows,
            (std::vector<std::vector<std::string>>{
                {"论坛's", "<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>"}}));

  const auto missing = run({"export", "9"});
  // An unknown id exports nothing and fails with 1, while a non-numeric id is a usage error.
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_TRUE(missing.out.empty());
  EXPECT_EQ(run({"export", "x"}).exitStatus, 2);
}

TEST_F(PlanCommands, PlansHealthNamesEachPlansOutcomeAndCause) {
  addPlan(1, "http://127.0.0.1:1/a");
  addPlan(2, "http://127.0.0.1:1/b", "乙");
  addPlan(3, "http://127.0.0.1:1/c", "丙");
  // The health table must exist before writePlanHealth can store records.
  ASSERT_TRUE(ensurePlanHealthTable(db));
  ASSERT_TRUE(writePlanHealth(db, {1, "http-404", "HTTP 404", "2024-3-5 10:7:0", 3, "2024-3-4 9:0:0", 0}));
  // a wait far ahead of any clock: the plan reads as waiting
  ASSERT_TRUE(writePlanHealth(
      db, {2, "http-429", "HTTP 429，Retry-After: 60", "2024-3-5 10:7:0", 1, "", 9'000'000'000}));
  const auto result = run({"plans", "--health"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  // Plan 2's stored wait lies in the future, so its state column reads "waiting" instead of its
  // code. Plan 3 has no record, so it shows "-", a count of 0, and empty fields.
  EXPECT_EQ(result.out, shown("1\t论坛\thttp-404\t3\t2024-3-5 10:7:0\t2024-3-4 9:0:0\tHTTP 404\n"
                              "2\t论坛乙\twaiting\t1\t2024-3-5 10:7:0\t\tHTTP 429，Retry-After: 60\n"
                              "3\t论坛丙\t-\t0\t\t\t\n"));
}

}  // namespace
}  // namespace zorvqi
