// The push services through the headless program: every key of section 推送 set against a
// recorder of its own, one round that stores three articles sends one well-formed request to
// each, DingTalk's refusal is told and kept in zorv.db, and notify-test reports each service.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "demo_site.h"
#include "store/settings_file.h"
#include "support/cli_process.h"
#include "support/python_checks.h"
#include "support/raw_http_recorder.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;

// One push service under test. key is its key in section 推送, and replies are answered to
// successive requests in order.
struct Service {
  const char* name;
  const char* key;
  std::vector<std::string> replies;
};

const std::vector<Service>& services() {
  // This order is also the order of recorders, so index i names the same service in both lists.
  // DingTalk's first reply refuses and its second accepts, which drives the retry and notify-test
  // cases.
  static const std::vector<Service> list = {
      {"serverchan", "serverchan", {R"({"code":0,"message":""})"}},
      {"pushplus", "pushplus", {R"({"code":200,"msg":"ok"})"}},
      {"wecom", "企业微信", {R"({"errcode":0,"errmsg":"ok"})"}},
      {"dingtalk", "钉钉", {R"({"errcode":310000,"errmsg":"keywords not in content"})", R"({"errcode":0})"}},
      {"feishu", "飞书", {R"({"code":0,"msg":"success"})"}},
      {"bark", "bark", {R"({"code":200,"message":"success"})"}},
      {"ntfy", "ntfy", {R"({"id":"a1"})"}},
      {"gotify", "gotify", {R"({"id":1})"}},
      {"telegram", "telegram", {R"({"ok":true})"}},
  };
  return list;
}

// Turns each %XX into its byte and copies every other character unchanged. A % within the last two
// characters is copied literally, and + is left as is.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Counts the undelivered rows kept for one channel, reading the file directly. It returns -1 when
// the file cannot be opened or the query fails, for example when the undelivered table does not
// exist.
int undeliveredRows(const std::string& file, const std::string& channel) {
  sqlite3* db = nullptr;
  int rows = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "select count(*) from undelivered where channel='" + channel + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      rows = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
  }
  // sqlite3_finalize and sqlite3_close both accept a null handle, so these calls run whether or
  // not the earlier steps succeeded.
  sqlite3_close(db);
  return rows;
}

class PushChannelsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The demo site starts first, because its base URL is written into the rule's list address and
    // completion prefix.
    ASSERT_TRUE(site.start());
    const std::string base = site.baseUrl();
    testing::createSqliteFile(
        dir.file("zorv.db"),
        testing::shippedSchema() +
            gbkToUtf8("INSERT INTO rule (class, code, name, url, ua, buquan, regular, before, after, tindex, "
                      "uindex, oindex, isdo, type) VALUES (1, '1', '论坛', '" +
                      base + "/forum/list.php', '', '" + base +
                      "[1]', '<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>', '<ul id=\"list\">', "
                      "'</ul>', 2, 3, '', 1, 8);"));
    const SettingsFile settings{dir.file("zorvqi.ini")};
    ASSERT_TRUE(settings.write(kConfigSection, "类别", "<演示>"));
    ASSERT_TRUE(settings.write(kConfigSection, "首次运行提醒", "1"));  // the plan's first run reminds
    // Each service gets its own recorder with its queued replies. The service key is set to "k1",
    // and the key name plus 地址 points the service at that recorder, so every request stays local.
    for (const Service& service : services()) {
      std::vector<std::string> responses;
      for (const std::string& reply : service.replies) responses.push_back(testing::okResponse(reply));
      recorders.push_back(std::make_unique<testing::RawHttpRecorder>(responses));
      ASSERT_TRUE(settings.write("推送", service.key, "k1"));
      ASSERT_TRUE(settings.write("推送", std::string(service.key) + "地址", recorders.back()->url("")));
    }
    // telegram also needs a session value besides its key.
    ASSERT_TRUE(settings.write("推送", "telegram会话", "42"));
  }
  testing::CliResult cli(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--dir", dir.path().string()};
    all.insert(all.end(), args.begin(), args.end());
    return testing::runCli(all);
  }

  demo::DemoSite site{demo::DemoSiteOptions{0, 3, std::chrono::seconds(0), 100ms}};
  testing::TempDir dir;
  std::vector<std::unique_ptr<testing::RawHttpRecorder>> recorders;
};

TEST_F(PushChannelsCli, ARoundOfThreeArticlesSendsOneWellFormedRequestToEachService) {
  const auto round = cli({"round"});
  EXPECT_EQ(round.exitStatus, 0) << round.err;
  const std::string failed = gbkToUtf8("推送失败（钉钉）：errcode 310000：keywords not in content");
  EXPECT_NE(round.out.find(failed), std::string::npos) << round.out;
  // find equal to rfind means the DingTalk failure is reported exactly once.
  EXPECT_EQ(round.out.find(failed), round.out.rfind(failed));
  for (std::size_t i = 0; i < services().size(); ++i) {
    const auto requests = recorders[i]->requests();
    ASSERT_EQ(requests.size(), 1u) << services()[i].name;
    const std::string body = testing::requestBody(requests[0]);
    // serverchan sends a percent-encoded form body and is decoded before searching; every other
    // body must parse as JSON in Python.
    const bool form = std::string(services()[i].name) == "serverchan";
    if (!form) {
      EXPECT_TRUE(testing::pythonReadsJson(body)) << body;
    }
    const std::string text = form ? percentDecoded(body) : body;
    int addresses = 0;
    for (std::size_t at = text.find(site.baseUrl()); at != std::string::npos;
         at = text.find(site.baseUrl(), at + 1))
      ++addresses;
    // At least three occurrences of the site's base URL means each of the three new articles is
    // linked.
    EXPECT_GE(addresses, 3) << services()[i].name << "\n" << text;
    EXPECT_NE(text.find(gbkToUtf8("发现 3 篇新文章")), std::string::npos) << services()[i].name;
  }
  // kept for the next round, in zorv.db, whatever happens to this process
  EXPECT_EQ(undeliveredRows(dir.file("zorv.db"), "dingtalk"), 3);
  EXPECT_EQ(undeliveredRows(dir.file("zorv.db"), "bark"), 0);
}

// The next round delivers what DingTalk refused, though the site has nothing new: a quiet site
// must not leave the carry to lapse after a day.
TEST_F(PushChannelsCli, TheNextRoundDeliversTheRefusedArticlesAndSaysSoOnce) {
  // The first round leaves DingTalk's three refused articles in zorv.db. Its recorder's second
  // reply accepts them.
  ASSERT_EQ(cli({"round"}).exitStatus, 0);
  const auto next = cli({"round"});
  EXPECT_EQ(next.exitStatus, 0) << next.err;
  const std::string recovered = gbkToUtf8("推送已恢复（钉钉）");
  EXPECT_NE(next.out.find(recovered), std::string::npos) << next.out;
  EXPECT_EQ(next.out.find(recovered), next.out.rfind(recovered));
  EXPECT_EQ(next.out.find(gbkToUtf8("推送失败")), std::string::npos) << next.out;
  for (std::size_t i = 0; i < services().size(); ++i) {
    const bool dingtalk = std::string(services()[i].name) == "dingtalk";
    const auto requests = recorders[i]->requests();
    // Only DingTalk is sent anything in the second round, because the site has nothing new for the
    // others.
    ASSERT_EQ(requests.size(), dingtalk ? 2u : 1u) << services()[i].name;
    if (!dingtalk) continue;
    const std::string body = testing::requestBody(requests[1]);
    EXPECT_TRUE(testing::pythonReadsJson(body)) << body;
    EXPECT_NE(body.find(gbkToUtf8("发现 3 篇新文章")), std::string::npos) << body;
    const std::string refused = testing::requestBody(requests[0]);
    // The delivered list, from the first "- [" onward, matches the refused one exactly.
    EXPECT_EQ(body.substr(body.find("- [")), refused.substr(refused.find("- [")));  // the same list
  }
  EXPECT_EQ(undeliveredRows(dir.file("zorv.db"), "dingtalk"), 0);

  const auto quiet = cli({"round"});
  EXPECT_EQ(quiet.out.find(recovered), std::string::npos) << quiet.out;
  // By the third round the carry is empty, so DingTalk gets no third request and no second
  // recovery notice.
  EXPECT_EQ(recorders[3]->requests().size(), 2u);
}

TEST_F(PushChannelsCli, NotifyTestReportsEachServicesAnswer) {
  const auto all = cli({"notify-test"});
  EXPECT_EQ(all.exitStatus, 1) << all.err;  // DingTalk refuses the first message
  std::vector<std::string> rows;
  for (std::size_t start = 0, end; (end = all.out.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(all.out.substr(start, end - start));
  // One row per service, in the same order as services().
  ASSERT_EQ(rows.size(), services().size()) << all.out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string name = services()[i].name;
    const std::string expected =
        name == "dingtalk" ? name + "\tfailed\terrcode 310000" + gbkToUtf8("：") + "keywords not in content"
                           : name + "\tok\t" + services()[i].replies.back();
    EXPECT_EQ(rows[i], expected);
    ASSERT_EQ(recorders[i]->requests().size(), 1u);
    // The whole raw request is decoded, so the test message is found whether it sits in a form or
    // in JSON.
    EXPECT_NE(percentDecoded(recorders[i]->requests()[0]).find(gbkToUtf8("zorvqi 测试消息")),
              std::string::npos)
        << name;
  }

  const auto one = cli({"notify-test", "dingtalk"});
  // Run again alone, DingTalk gets its second, accepting reply, so the status is 0.
  EXPECT_EQ(one.exitStatus, 0) << one.err;
  EXPECT_EQ(one.out, "dingtalk\tok\t{\"errcode\":0}\n");
  EXPECT_EQ(recorders[0]->requests().size(), 1u);  // the others are not asked again
  // LE 0 accepts both 0 rows and the -1 returned when the undelivered table does not exist.
  EXPECT_LE(undeliveredRows(dir.file("zorv.db"), "dingtalk"),
            0);  // a test carries nothing (no table, no row)

  const auto unknown = cli({"notify-test", "pager"});
  // An unknown service name is a usage error with status 2.
  EXPECT_EQ(unknown.exitStatus, 2);
}

}  // namespace
}  // namespace zorvqi
