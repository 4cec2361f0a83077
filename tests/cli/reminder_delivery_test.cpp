// A headless round that finds new articles mails them and posts them: a real SMTP server
// (aiosmtpd) named in "发件服务器地址" and a loopback receiver in "posturl".
#include <gtest/gtest.h>

#include "demo_site.h"
#include "store/settings_file.h"
#include "support/cli_process.h"
#include "support/page_server.h"
#include "support/smtp_server.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;

// Builds the result byte by byte: each "%XY" becomes the single byte with hex value XY, and every
// other character, '+' included, is copied unchanged. A '%' with fewer than two characters after
// it is copied as it stands.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      // std::stoi in base 16 reads the two characters after the '%', so "%3A" gives 0x3A, ':'.
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      // Moves past the two hex digits; the loop's own ++i then steps past the last of them.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST(ReminderDelivery, ARoundWithNewArticlesMailsAndPostsThem) {
  demo::DemoSite site{demo::DemoSiteOptions{0, 3, std::chrono::seconds(0), 100ms}};
  ASSERT_TRUE(site.start());
  testing::LoopbackSmtpServer smtp;
  ASSERT_TRUE(smtp.started()) << smtp.log();
  testing::PageServer receiver;
  // The receiver answers every POST to "/receive" with a short plain-text body and keeps the
  // requests for the checks at the end.
  receiver.serve("/receive", "zorvqi_ok", "text/plain");

  testing::TempDir dir;
  const std::string base = site.baseUrl();
  // The database holds the shipped schema and one rule row pointing at the demo site's list page.
  // The whole statement, Chinese plan name included, is converted from GBK to UTF-8 before it
  // reaches the file.
  testing::createSqliteFile(
      dir.file("zorv.db"),
      testing::shippedSchema() +
          gbkToUtf8(
              "INSERT INTO rule (class, code, name, url, ua, buquan, regular, before, after, tindex, uindex, "
              "oindex, isdo, type) VALUES (1, '1', '论坛', '" +
              base + "/forum/list.php', '', '" + base +
              "[1]', '<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>', '<ul id=\"list\">', '</ul>', "
              "2, 3, '', 1, 8);"));
  const SettingsFile settings{dir.file("zorvqi.ini")};
  // The mail server address sends mail to the loopback SMTP server and "posturl" sends the POST to
  // the receiver, so both channels can be checked.
  const std::pair<const char*, std::string> keys[] = {{"类别", "<演示>"},
                                                      {"提醒方式", "1010100"},
                                                      {"收件人账号", "you@example.org"},
                                                      {"发件人账号", "me"},
                                                      {"发件人密码", "secret"},
                                                      {"邮件标题", "提醒"},
                                                      {"发件服务器", "1"},
                                                      {"发件服务器地址", smtp.clearAddress()},
                                                      {"posturl", receiver.url("/receive")},
                                                      // the plan's first run, reminded like any other
                                                      {"首次运行提醒", "1"}};
  // ASSERT stops the test at the first key that can't be written, before the round starts.
  for (const auto& [key, value] : keys) ASSERT_TRUE(settings.write(kConfigSection, key, value));

  const auto round = testing::runCli({"--dir", dir.path().string(), "round"});
  EXPECT_EQ(round.exitStatus, 0) << round.err;
  // Each of the three lines must appear in standard output; a failure prints the missing line and
  // the whole output.
  for (const char* line : {"已发邮件通知（未加密）", "已发出邮件提醒指令", "已POST提醒"})
    EXPECT_NE(round.out.find(gbkToUtf8(line)), std::string::npos) << line << "\n" << round.out;

  const auto mails = smtp.received();
  ASSERT_EQ(mails.size(), 1u);
  // The subject joins the count of new articles, 3, with the configured mail title.
  EXPECT_EQ(mails[0].subject, gbkToUtf8("发现 3 篇新文章 提醒"));
  EXPECT_EQ(mails[0].from, "me@163.com");

  // The mail's lines, "\r\n" + title + "：" + address each, and the posted JSON name the same
  // articles in the same order.
  std::string expectedJson = "[";
  std::size_t lines = 0;
  const std::string separator = "：";
  // Each line is the text after one "\r\n", up to the next "\r\n" or to the end of the body, so
  // anything before the first line break is skipped. For the body "H\r\nA：u1\r\nB：u2", at is 1, so
  // the lines are "A：u1" and then "B：u2". The last line is taken with length npos, and at then
  // becomes npos and ends the loop.
  for (std::size_t at = mails[0].body.find("\r\n"); at != std::string::npos; ++lines) {
    const std::size_t next = mails[0].body.find("\r\n", at + 2);
    const std::string line = mails[0].body.substr(at + 2, next == std::string::npos ? next : next - at - 2);
    const std::size_t cut = line.rfind(separator);  // a title may hold "：" itself
    ASSERT_NE(cut, std::string::npos) << line;
    EXPECT_EQ(line.rfind("第", 0), 0u) << line;
    if (lines > 0) expectedJson += ",";
    // The mail lines are GBK, so each title is converted before it is compared with the UTF-8
    // JSON, while the address is copied as is. Each object is written as {"t":title,"u":address}
    // with no spaces.
    expectedJson += "{\"t\":\"" + gbkToUtf8(line.substr(0, cut)) + "\",\"u\":\"" +
                    line.substr(cut + separator.size()) + "\"}";
    at = next;
  }
  EXPECT_EQ(lines, 3u);
  const auto posted = receiver.requests();
  ASSERT_EQ(posted.size(), 1u);
  // The body must be one form field, "data=", whose percent-decoded value is the JSON array built
  // above, in the mail's order.
  ASSERT_EQ(posted[0].body.rfind("data=", 0), 0u);
  EXPECT_EQ(percentDecoded(posted[0].body.substr(5)), expectedJson + "]");
}

}  // namespace
}  // namespace zorvqi
