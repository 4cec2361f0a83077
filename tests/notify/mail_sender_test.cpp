// The reminder mail of a round, sent to a real SMTP server (aiosmtpd) on loopback.
#include "notify/mail_sender.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "notify/reminder_fixture.h"
#include "support/smtp_server.h"
#include "support/utf8_literal.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::LoopbackSmtpServer;
using testing::SmtpServerOptions;

// Refusal lines are compared against these two by prefix. A failed connect or login adds its cause
// after the first one.
const char* const kConnectFailed = "邮件通知失败！请检查配置或网络！";
const char* const kNoTls = "邮件通知失败：服务器不支持加密连接";

class MailSenderTest : public testing::ReminderFixture {
 protected:
  // Mail on, an account at the second preset, the server reached through its address, named
  // as one to send to in clear unless `overTls`.
  void useServer(const LoopbackSmtpServer& server, const std::string& password = "secret",
                 bool overTls = false) {
    ASSERT_TRUE(server.started());
    store("提醒方式", "1000100");
    store("收件人账号", "you@example.org");
    store("发件人账号", "me");
    store("发件人密码", password);
    store("邮件标题", "提醒");
    store("发件服务器", "1");
    // server.address() asks for TLS, while clearAddress() is the form named to be sent to in
    // clear. That is why the success line below carries the unencrypted mark.
    store("发件服务器地址", overTls ? server.address() : server.clearAddress());
    load();
  }
  // The round end: the mail rule, then the mail with what the round collected.
  void endRound() {
    // takeAndReset empties the round, so each endRound sends only what was collected since the
    // previous one. The mail goes out only when roundMailRuleHolds accepts the digest.
    const RoundDigest taken = round.takeAndReset();
    if (roundMailRuleHolds(taken)) report(sender.sendReminderMail(taken));
  }

  // A fixed clock keeps the Date and Message-ID headers predictable for the header checks.
  FixedClock clock{LocalTime{2024, 3, 5, 10, 7, 0}};
  MailSender sender{slot, clock};
};

TEST_F(MailSenderTest, TwoQualifyingArticlesMakeOneMailWithTwoLines) {
  LoopbackSmtpServer server;
  useServer(server);
  std::string subject;
  for (int i = 0; i < 12; ++i) subject += "每日提醒";  // long enough to be folded
  store("邮件标题", subject);
  load();
  collect({"第一篇", "第二篇"});
  endRound();

  EXPECT_EQ(status.lines(), std::vector<std::string>{"已发邮件通知（未加密）"});
  const auto mails = server.received();
  ASSERT_EQ(mails.size(), 1u);
  // The subject is the count prefix followed by the stored title. It arrives as UTF-8 once the
  // server decodes the GBK encoded words.
  EXPECT_EQ(mails[0].subject, gbkToUtf8("发现 2 篇新文章 " + subject));
  EXPECT_EQ(mails[0].body, "\r\n第一篇：http://a/1\r\n第二篇：http://a/2");
  EXPECT_EQ(mails[0].from, "me@163.com");
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"you@example.org"});
  for (const char* header :
       {"\r\nFrom: me@163.com\r\n", "\r\nTo: you@example.org\r\n", "\r\nDate: Tue, 05 Mar 2024 10:07:00 ",
        "\r\nMessage-ID: <20240305100700.", "\r\nContent-Type: text/plain; charset=GBK\r\n",
        "\r\nContent-Transfer-Encoding: base64\r\n"})
    EXPECT_NE(("\r\n" + mails[0].raw).find(header), std::string::npos) << header;
  // One login with the LOGIN mechanism as user me, over a connection without TLS.
  EXPECT_EQ(server.events(), std::vector<std::string>{"auth LOGIN me ok plain"});
}

// Titles with characters GBK lacks (an emoji, a supplementary ideograph, a no-break space, ẞ,
// 䶮) and a mail subject with one: the mail goes in UTF-8 and every character arrives.
TEST_F(MailSenderTest, CharactersBeyondGbkArriveInAUtf8Mail) {
  LoopbackSmtpServer server;
  useServer(server);
  store("邮件标题", "提醒😀");
  load();
  collect({"热帖🔥", "𠮷野家", "Bleve –\u00a0Aẞ䶮"});
  endRound();

  EXPECT_EQ(status.lines(), std::vector<std::string>{"已发邮件通知（未加密）"});
  const auto mails = server.received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, testing::utf8(u8"发现 3 篇新文章 提醒😀"));
  EXPECT_EQ(mails[0].body, testing::utf8(u8"\r\n热帖🔥：http://a/1\r\n𠮷野家：http://a/2\r\n"
                                         u8"Bleve –\u00a0Aẞ䶮：http://a/3"));
  EXPECT_NE(mails[0].raw.find("\r\nContent-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
}

TEST_F(MailSenderTest, KeyOnlyMailsTheKeyArticleButCountsEveryStoredOne) {
  LoopbackSmtpServer server;
  useServer(server);
  store("条件通知手机", "真");
  store("关键词1", "<招聘>");
  load();
  // Only the third title contains the keyword, so it alone forms the body, while the subject still
  // counts all five.
  collect({"一", "二", "诚聘招聘三", "四", "五"});
  endRound();

  const auto mails = server.received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, gbkToUtf8("发现 5 篇新文章 提醒"));
  EXPECT_EQ(mails[0].body, "\r\n诚聘招聘三：http://a/3");
}

struct RefusalCase {
  const char* name;
  SmtpServerOptions server;
  const char* password;
  const char* recipient;
  const char* line;
  // Set for the rows whose address asks for TLS. Those rows also require that no login event
  // reached the server.
  bool overTls = false;
};

class MailRefusals : public MailSenderTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MailRefusals, ReportTheirLineAndDeliverNothing) {
  const RefusalCase& c = GetParam();
  LoopbackSmtpServer server(c.server);
  useServer(server, c.password, c.overTls);
  store("收件人账号", c.recipient);
  load();
  collect({"标题"});
  endRound();
  // A failed connection or login says why after the line's own words.
  ASSERT_EQ(status.lines().size(), 1u) << c.name;
  const std::string line = status.lines()[0];
  EXPECT_TRUE(line.starts_with(c.line)) << c.name << ": " << line;
  if (std::string_view(c.line) == kConnectFailed) {
    // A connect failure only has to carry more than a few bytes of cause after its words. Every
    // other row must match its line exactly.
    EXPECT_GT(line.size(), std::string_view(kConnectFailed).size() + 3) << c.name << ": no cause";
  } else {
    EXPECT_EQ(line, c.line) << c.name;
  }
  EXPECT_TRUE(server.received().empty()) << c.name;
  if (c.overTls) {
    EXPECT_TRUE(server.events().empty()) << c.name << ": a password went out";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MailRefusals,
    ::testing::Values(
        RefusalCase{"WrongPassword", {}, "wrong", "you@example.org", kConnectFailed},
        RefusalCase{"NoAuthOffered", {.offerAuth = false}, "secret", "you@example.org", kConnectFailed},
        RefusalCase{"CertificateTheSystemDoesNotKnow",
                    {.startTls = true},
                    "secret",
                    "you@example.org",
                    kConnectFailed,
                    true},
        RefusalCase{"StartTlsNotOffered", {}, "secret", "you@example.org", kNoTls, true},
        RefusalCase{
            "StartTlsAnswered454", {.refuseStartTls = true}, "secret", "you@example.org", kNoTls, true},
        RefusalCase{"RecipientRefused",
                    {.refuseRecipient = "nobody@example.org"},
                    "secret",
                    "nobody@example.org",
                    "邮件通知失败：550 5.1.1 <nobody@example.org>: Recipient address rejected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailSenderTest, StartTlsWithTheCertificateOfTheSettingLogsInOverTls) {
  LoopbackSmtpServer server(SmtpServerOptions{.startTls = true});
  useServer(server, "secret", true);
  // Naming the server's own certificate file lets the handshake that fails in the refusal rows
  // succeed.
  store("发件服务器证书", server.certificateFile());
  load();
  collect({"标题"});
  endRound();
  EXPECT_EQ(status.lines(), std::vector<std::string>{"已发邮件通知"});
  // The single login event ends in tls, which shows the password went out only over the encrypted
  // connection.
  EXPECT_EQ(server.events(), std::vector<std::string>{"auth LOGIN me ok tls"});
  EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(MailSenderTest, AnAccountWithAnAtSignIsLoginAndSenderWhole) {
  // The server expects the whole address as its user name, so the login succeeds only when the
  // account is used unsplit.
  LoopbackSmtpServer server(SmtpServerOptions{.user = "me@example.org"});
  useServer(server);
  store("发件人账号", "me@example.org");
  load();
  collect({"标题"});
  endRound();
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].from, "me@example.org");
}

TEST_F(MailSenderTest, AnEmptySenderAccountAttemptsNoMail) {
  LoopbackSmtpServer server;
  useServer(server);
  store("发件人账号", " ");  // read back trimmed: empty
  load();
  // The blank account switches mail off in the loaded settings, so the round end below sends
  // nothing and prints no line.
  EXPECT_FALSE(slot.current()->mail);
  collect({"标题"});
  endRound();
  EXPECT_TRUE(status.lines().empty());

  // Asked directly (the test mail of the options does), it fails without connecting.
  report(sender.sendReminderMail({}));
  EXPECT_EQ(status.lines(), std::vector<std::string>{kConnectFailed});
  EXPECT_TRUE(server.events().empty());
  EXPECT_TRUE(server.received().empty());
}

TEST_F(MailSenderTest, AMalformedServerAddressIsAFailedConnect) {
  LoopbackSmtpServer server;
  useServer(server);
  // An address that cannot be parsed is reported with the same line as an unreachable server, and
  // the server is never contacted.
  store("发件服务器地址", "127.0.0.1:notaport");
  load();
  collect({"标题"});
  endRound();
  EXPECT_EQ(status.lines(), std::vector<std::string>{kConnectFailed});
  EXPECT_TRUE(server.events().empty());
}

}  // namespace
}  // namespace zorvqi
