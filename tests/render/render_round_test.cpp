// A headless round over a plan whose list a script builds after the load: read as it comes
// from the server it holds no article; with the plan's render option on, the real renderer
// runs the script and the round stores what it wrote. A render plan whose page hangs the
// renderer times out, and the round goes on to the next plan.
#include <gtest/gtest.h>

#include "support/cli_process.h"
#include "support/page_server.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/utf8_literal.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::PageServer;
using testing::runCli;
using testing::utf8;

// An empty list in the HTML, filled from a JSON request a moment after the load.
const std::string kScriptedList = utf8(
    u8R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>栏目</title></head>
<body><ul id="list"></ul>
<script>
setTimeout(function () {
  fetch('/articles.json').then(function (r) { return r.json(); }).then(function (items) {
    var list = document.getElementById('list');
    items.forEach(function (item) {
      var li = document.createElement('li');
      var a = document.createElement('a');
      a.href = item.url;
      a.textContent = item.title;
      li.appendChild(a);
      list.appendChild(li);
    });
  });
}, 300);
</script></body></html>)");

const std::string kArticles =
    utf8(u8R"([{"title":"脚本写的第一篇","url":"/a/1"},{"title":"脚本写的第二篇","url":"/a/2"}])");

class RenderRound : public ::testing::Test {
 protected:
  void SetUp() override {
    server.serve("/list", kScriptedList, "text/html; charset=utf-8");
    server.serve("/articles.json", kArticles, "application/json");
    testing::createSqliteFile(
        dir.file("zorv.db"),
        testing::shippedSchema() +
            utf8(
                u8"INSERT INTO rule (id, class, code, name, url, ua, buquan, regular, before, after, tindex, "
                u8"uindex, oindex, isdo, type) VALUES (1, 1, '0', '栏目', '") +
            server.url("/list") + "', '', '" + server.url("") +
            "[1]', '<li><a href=\"(.*?)\">(.*?)</a></li>', '<ul id=\"list\">', '</ul>', 2, 0, '', 1, 5);");
    // zorvqi.ini is GBK, as are this file's plain literals.
    testing::writeFileBytes(dir.file("zorvqi.ini"), "[配置]\r\n类别=<栏目>\r\n");
  }
  testing::CliResult run(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return runCli(args, input);
  }

  PageServer server;
  testing::TempDir dir;
};

TEST_F(RenderRound, AScriptBuiltListIsStoredWithRenderOnAndEmptyWithout) {
  const auto fetched = run({"round"});
  EXPECT_EQ(fetched.exitStatus, 1) << fetched.out << fetched.err;
  EXPECT_EQ(run({"sql"}, "select count(*) from info").out, "0\n");
  EXPECT_NE(run({"plans", "--health"}).out.find("\tempty-region\t1\t"), std::string::npos);

  ASSERT_EQ(
      run({"sql"}, "insert into planoptions (planid, name, value) values (1, 'render', '1')").exitStatus, 0);
  const auto rendered = run({"round"});
  EXPECT_EQ(rendered.exitStatus, 0) << rendered.out << rendered.err;
  EXPECT_NE(rendered.out.find(gbkToUtf8("取到 2 篇文章")), std::string::npos) << rendered.out;
  const auto stored = run({"articles"});
  EXPECT_NE(stored.out.find(utf8(u8"脚本写的第一篇\t") + server.url("/a/1")), std::string::npos)
      << stored.out;
  EXPECT_NE(stored.out.find(utf8(u8"脚本写的第二篇\t") + server.url("/a/2")), std::string::npos)
      << stored.out;
  EXPECT_NE(run({"plans", "--health"}).out.find("\tok\t0\t"), std::string::npos);
}

TEST_F(RenderRound, ARenderThatHangsTimesOutItsPlanAndTheRoundGoesOn) {
  server.serve("/hang", "<html><body><ul id=\"list\"></ul><script>while (true) {}</script></body></html>");
  server.serve("/static",
               "<html><body><ul id=\"list\"><li><a href=\"/s/1\">static one</a></li></ul></body></html>");
  const std::string plans =
      "update rule set url='" + server.url("/hang") +
      "' where id=1; insert into rule (id, class, code, name, url, ua, buquan, regular, before, after, "
      "tindex, "
      "uindex, oindex, isdo, type) select 2, class, code, 'static', '" +
      server.url("/static") +
      "', ua, buquan, regular, before, after, tindex, uindex, oindex, isdo, type from rule "
      "where id=1";
  for (const std::string& statement :
       {plans.substr(0, plans.find(';')), plans.substr(plans.find(';') + 2),
        std::string("insert into planoptions (planid, name, value) values (1, 'render', '1')")})
    ASSERT_EQ(run({"sql"}, statement).exitStatus, 0) << statement;

  const auto round = run({"round"});
  EXPECT_EQ(round.exitStatus, 0) << round.out << round.err;
  EXPECT_NE(run({"articles"}).out.find("static one\t" + server.url("/s/1")), std::string::npos);
  const std::string health = run({"plans", "--health"}).out;
  EXPECT_NE(health.find("1\t" + utf8(u8"栏目") + "\ttimeout\t1\t"), std::string::npos) << health;
  EXPECT_NE(health.find("2\tstatic\tok\t0\t"), std::string::npos) << health;
}

}  // namespace
}  // namespace zorvqi
