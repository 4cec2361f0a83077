// Titles that hold characters GBK lacks, from a UTF-8 page and from a GB18030 page that says it
// is gb2312, through the plan worker: into table `info` as their exact UTF-8, onto the article
// list and the popup, into the round's reminder texts, and past the keyword rules.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "monitor/plan_worker_fixture.h"
#include "notify/mail_sender.h"
#include "support/gb18030_bytes.h"
#include "support/utf8_literal.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::Item;
using testing::utf8;

// An emoji, a supplementary-plane ideograph, a no-break space, ẞ, a CJK extension A ideograph
// that only GB18030's two-byte table holds, Hangul: none of them is in GBK.
const std::vector<std::string>& utf8Titles() {
  static const std::vector<std::string> titles = {
      utf8(u8"热帖🔥 置顶"), utf8(u8"𠮷野家"), utf8(u8"Bleve –\u00a0A modern text indexing library"),
      utf8(u8"ẞ Straße"),   utf8(u8"刘䶮 😀"), utf8(u8"랳😀 뉴스")};
  return titles;
}

// Table `info`'s titles in storing order, as the bytes SQLite holds.
std::vector<std::string> storedUtf8Titles(const std::string& file) {
  sqlite3* db = nullptr;
  std::vector<std::string> titles;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select title from info order by id", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      titles.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return titles;
}

struct PageCase {
  const char* name;
  bool gbk;
  const char* contentType;
};

class BeyondGbkTitles : public testing::PlanWorkerTest, public ::testing::WithParamInterface<PageCase> {
 protected:
  void servePageOf(const std::vector<std::string>& titles) {
    std::vector<Item> items;
    for (std::size_t i = 0; i < titles.size(); ++i)
      items.push_back({"/" + std::to_string(i + 1), titles[i], std::to_string(i + 1)});
    const std::string page = testing::listPage(items);
    server.serve("/list", GetParam().gbk ? testing::gb18030Bytes(page) : page, GetParam().contentType);
    plan->gbk = GetParam().gbk;
  }
};

TEST_P(BeyondGbkTitles, KeepEveryCharacterFromPageToReminder) {
  ReminderSettings s;
  s.remindFirstRun = true;  // the plan's first run, reminded like any other
  s.keyKeywordText = "<热帖>";
  s.keyKeywords = {"热帖"};  // next to a four-byte character
  // "Ţ" (81 30 94 39) is spelled by the bytes where "랳" (83 30 81 30) meets "😀" (94 39 FC 36);
  // "9" is a byte inside 🔥 (94 39 E6 37). Neither is a character of the titles.
  s.excludeKeywordText = "<Ţ><9>";
  s.excludeKeywords = {"Ţ", "9"};
  s.popup = true;
  s.mail = true;
  s.computerCondition = 1;
  s.phoneCondition = 1;
  state.reminderSettings.publish(s);
  servePageOf(utf8Titles());
  run();

  std::vector<std::string> expected = utf8Titles();
  std::reverse(expected.begin(), expected.end());  // the last match is stored first
  EXPECT_EQ(storedUtf8Titles(dir.file("zorv.db")), expected);

  const auto rows = view.rows();
  ASSERT_EQ(rows.size(), utf8Titles().size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(gbkToUtf8(rows[i].title), utf8Titles()[i]);
    EXPECT_EQ(rows[i].key, i == 0) << i;
    EXPECT_EQ(view.count("popup:" + rows[i].title + "|http://site/" + std::to_string(i + 1) +
                         (i == 0 ? "|key" : "")),
              1)
        << utf8Titles()[i];
  }
  EXPECT_EQ(gbkToUtf8(ruleRow()[0]), utf8Titles().front());
  const std::string mailText = gbkToUtf8(zorvqi::mailText(state.accumulators.peek()));
  for (const std::string& title : utf8Titles())
    EXPECT_NE(mailText.find(title + utf8(u8"：http://site/")), std::string::npos) << title;
}

INSTANTIATE_TEST_SUITE_P(Pages, BeyondGbkTitles,
                         ::testing::Values(PageCase{"Utf8", false, "text/html; charset=utf-8"},
                                           PageCase{"Gb18030SaysGb2312", true, "text/html; charset=gb2312"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Titles the site writes as escapes decode to any character, a surrogate pair included.
using EscapedTitles = testing::PlanWorkerTest;

TEST_F(EscapedTitles, DecodeBeyondGbk) {
  plan->decodeMode = 1;
  servePage({{"/1", "\\ud83d\\ude00\\u4e2d\\u00a0\\ud842\\udfb7", "1"}});
  run();
  ASSERT_EQ(storedUtf8Titles(dir.file("zorv.db")).size(), 1u);
  EXPECT_EQ(storedUtf8Titles(dir.file("zorv.db"))[0], utf8(u8"😀中\u00a0𠮷"));
}

}  // namespace
}  // namespace zorvqi
