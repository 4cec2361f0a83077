// Titles beyond GBK through the headless program: a round over a UTF-8 page and a GB18030 page
// that says it is gb2312, then `articles` prints every title as the page wrote it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/settings_file.h"
#include "support/cli_process.h"
#include "support/gb18030_bytes.h"
#include "support/page_server.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "support/utf8_literal.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::runCli;
using testing::utf8;

// An emoji, a supplementary-plane ideograph, a no-break space, ẞ, an extension A ideograph that
// only GB18030's two-byte table holds, and Hangul next to an emoji.
const std::vector<std::string>& titles() {
  static const std::vector<std::string> list = {
      utf8(u8"热帖🔥 置顶"), utf8(u8"𠮷野家"), utf8(u8"Bleve –\u00a0A modern…"),
      utf8(u8"ẞ Straße"),   utf8(u8"刘䶮"),   utf8(u8"랳😀 뉴스")};
  return list;
}

std::string listPage() {
  std::string page = "<html><body><ul id=\"list\">";
  for (std::size_t i = 0; i < titles().size(); ++i)
    page += "<li><a href=\"/a/" + std::to_string(i + 1) + "\">" + titles()[i] + "</a></li>\r\n";
  return page + "</ul></body></html>";
}

// Plan 1 reads the UTF-8 page, plan 2 (GBK switch on) the GB18030 one; both checked, each
// with addresses of its own.
class BeyondGbkRound : public ::testing::Test {
 protected:
  void SetUp() override {
    server.serve("/utf8", listPage(), "text/html; charset=utf-8");
    server.serve("/gb", testing::gb18030Bytes(listPage()), "text/html; charset=gb2312");
    std::string rows;
    for (const auto& [id, code, path] : {std::tuple{1, "0", "/utf8"}, std::tuple{2, "1", "/gb"}}) {
      if (!rows.empty()) rows += ",";
      rows += "(" + std::to_string(id) + ", 1, '" + code + "', 'p" + std::to_string(id) + "', '" +
              server.url(path) + "', '', '" + server.url(path) +
              "[1]', '<li><a href=\"(.*?)\">(.*?)</a></li>', '<ul id=\"list\">', '</ul>', 2, 0, '', 1, 5)";
    }
    testing::createSqliteFile(dir.file("zorv.db"),
                              testing::shippedSchema() +
                                  "INSERT INTO rule (id, class, code, name, url, ua, buquan, regular, "
                                  "before, after, tindex, uindex, oindex, isdo, type) VALUES " +
                                  rows + ";");
    ASSERT_TRUE(SettingsFile(dir.file("zorvqi.ini")).write(kConfigSection, "类别", "<演示>"));
  }
  testing::CliResult run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", dir.path().string()});
    return runCli(args);
  }
  static std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  testing::TempDir dir;
  testing::PageServer server;
};

TEST_F(BeyondGbkRound, ArticlesPrintsEveryTitleAsThePageWroteIt) {
  const auto round = run({"round"});
  ASSERT_EQ(round.exitStatus, 0) << round.err << round.out;

  const auto articles = run({"articles"});
  ASSERT_EQ(articles.exitStatus, 0) << articles.err;
  EXPECT_EQ(countOf(articles.out, "\n"), 2 * titles().size()) << articles.out;
  for (const std::string& title : titles())
    EXPECT_EQ(countOf(articles.out, "\t" + title + "\t"), 2u) << title << "\n" << articles.out;
  EXPECT_EQ(articles.out.find('?'), std::string::npos) << articles.out;

  // A search by a GBK word next to a four-byte character, and by the character itself.
  for (const std::string& keyword : {utf8(u8"热帖"), utf8(u8"🔥"), utf8(u8"\u00a0")}) {
    const auto found = run({"articles", "--search", keyword});
    EXPECT_EQ(countOf(found.out, "\n"), 2u) << keyword << "\n" << found.out;
  }
}

}  // namespace
}  // namespace zorvqi
