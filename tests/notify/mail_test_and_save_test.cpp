// 测试并保存: the login test, the save, the message boxes and the test mail, against a real
// SMTP server (aiosmtpd) on loopback.
#include "notify/mail_test_and_save.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/clock.h"
#include "base/event_pump.h"
#include "notify/reminder_fixture.h"
#include "support/smtp_server.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackSmtpServer;
using testing::SmtpServerOptions;

// A pump that sleeps like the default one and counts the waits it was asked for, standing in
// for the UI thread's pump that runs window events meanwhile.
class CountingPump : public EventPump {
 public:
  WaitResult waitUntil(const std::function<bool()>& condition, Deadline deadline) override {
    ++waits;
    for (;;) {
      if (auto outcome = waitOutcome(condition, deadline)) return *outcome;
      sleepUntilWoken(5ms);
    }
  }
  std::atomic<int> waits{0};
};

class MailTestAndSaveTest : public testing::ReminderFixture {
 protected:
  // The settings in force: a working account on `server`, named to be sent to in clear,
  // recipient old@example.org.
  void loadWorkingAccount(const LoopbackSmtpServer& server) {
    ASSERT_TRUE(server.started()) << server.log();
    store("收件人账号", "old@example.org");
    store("发件人账号", "me");
    store("发件人密码", "secret");
    store("邮件标题", "旧标题");
    store("发件服务器地址", server.clearAddress());
    load();
  }
  MailAccountFields entered(const LoopbackSmtpServer& server, const std::string& password) {
    return {"new@example.org", "新标题", "me", password, 2, "@126.com", server.clearAddress(), ""};
  }
  std::string stored(const char* key) { return file.read(kConfigSection, key); }

  FixedClock clock{LocalTime{2024, 3, 5, 10, 7, 0}};
  MailSender sender{slot, clock};
  RecordingDialogs dialogs;
  MailTestAndSave operation{sender, file, dialogs, status, round};
};

TEST_F(MailTestAndSaveTest, ALoginSavesTheFieldsAndTheTestMailUsesTheLoadedSettings) {
  LoopbackSmtpServer server;
  loadWorkingAccount(server);
  CountingPump pump;
  setThreadPump(&pump);
  const MailTestResult result = operation.testAndSaveMail(entered(server, "secret"));
  setThreadPump(nullptr);

  EXPECT_EQ(result, MailTestResult::Saved);
  EXPECT_EQ(stored("收件人账号"), "new@example.org");
  EXPECT_EQ(stored("邮件标题"), "新标题");
  EXPECT_EQ(stored("发件人账号"), "me");
  EXPECT_EQ(stored("发件人密码"), "secret");
  EXPECT_EQ(stored("发件服务器"), "2");
  EXPECT_EQ(stored("发件服务器地址"), server.clearAddress());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "保存成功！");
  EXPECT_EQ(dialogs.shown()[0].title, kDefaultDialogTitle);

  // The login and the mail ran off this thread while it waited through its pump.
  EXPECT_EQ(pump.waits.load(), 2);
  EXPECT_EQ(status.lines(), std::vector<std::string>{"已发邮件通知（未加密）"});
  const auto mails = server.received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"old@example.org"});
  EXPECT_EQ(mails[0].subject, gbkToUtf8("发现 0 篇新文章 旧标题"));
  EXPECT_EQ(mails[0].body, "");
  EXPECT_EQ(server.events(), (std::vector<std::string>{"auth LOGIN me ok plain", "auth LOGIN me ok plain"}));
}

// A settings file that cannot be written is no "保存成功！": the box says what failed.
TEST_F(MailTestAndSaveTest, ASaveThatCannotBeWrittenSaysSo) {
  LoopbackSmtpServer server;
  loadWorkingAccount(server);
  const SettingsFile unwritable(dir.file("missing-folder/zorvqi.ini"));
  MailTestAndSave elsewhere{sender, unwritable, dialogs, status, round};
  EXPECT_EQ(elsewhere.testAndSaveMail(entered(server, "secret")), MailTestResult::NotSaved);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "保存失败：设置文件无法写入：" + unwritable.path());
  EXPECT_EQ(dialogs.shown()[0].title, "保存出错");
}

TEST_F(MailTestAndSaveTest, AFailedLoginSavesNothingAndTheTestMailStillGoes) {
  LoopbackSmtpServer server;
  loadWorkingAccount(server);
  const MailTestResult result = operation.testAndSaveMail(entered(server, "wrong"));

  EXPECT_EQ(result, MailTestResult::NotSaved);
  EXPECT_EQ(stored("收件人账号"), "old@example.org");
  EXPECT_EQ(stored("发件人密码"), "secret");
  EXPECT_EQ(stored("发件服务器"), "");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text,
            "可能是账号密码不匹配导致的！\r\n原因：535 5.7.8 Authentication credentials invalid");
  EXPECT_EQ(dialogs.shown()[0].title, "保存出错");
  EXPECT_EQ(status.lines(), std::vector<std::string>{"已发邮件通知（未加密）"});
  EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(MailTestAndSaveTest, WithoutLoadedSettingsTheTestMailReportsTheFailedConnect) {
  LoopbackSmtpServer server;
  ASSERT_TRUE(server.started());
  EXPECT_EQ(operation.testAndSaveMail(entered(server, "secret")), MailTestResult::Saved);
  EXPECT_EQ(status.lines(), std::vector<std::string>{"邮件通知失败！请检查配置或网络！"});
  EXPECT_TRUE(server.received().empty());
}

// A server (or whoever answers for it) that refuses STARTTLS fails the login check before any
// password goes out, unless the user names it as one to send to in clear.
TEST_F(MailTestAndSaveTest, AServerRefusingTlsFailsTheLoginWithoutAPassword) {
  LoopbackSmtpServer server(SmtpServerOptions{.refuseStartTls = true});
  loadWorkingAccount(server);
  store("发件服务器地址", server.address());
  load();
  MailAccountFields fields = entered(server, "secret");
  fields.serverAddress = server.address();
  EXPECT_EQ(operation.testAndSaveMail(fields), MailTestResult::NotSaved);
  EXPECT_EQ(stored("发件服务器"), "");
  EXPECT_EQ(status.lines(), std::vector<std::string>{"邮件通知失败：服务器不支持加密连接"});
  EXPECT_TRUE(server.events().empty()) << server.events().front();
  EXPECT_TRUE(server.received().empty());
}

TEST_F(MailTestAndSaveTest, ASecondClickWhileTheTestRunsDoesNothing) {
  LoopbackSmtpServer silent(SmtpServerOptions{.silent = true});
  ASSERT_TRUE(silent.started());
  MailTestAndSave slow{sender, file, dialogs, status, round, SmtpLimits{1500ms, 3000ms}};
  MailTestResult first = MailTestResult::Busy;
  std::thread clicking([&] { first = slow.testAndSaveMail(entered(silent, "secret")); });
  // The first click's login is under way once the server holds its connection.
  for (int i = 0; i < 2000 && silent.events().empty(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(silent.events().empty());
  EXPECT_EQ(slow.testAndSaveMail(entered(silent, "secret")), MailTestResult::Busy);
  EXPECT_TRUE(dialogs.shown().empty());
  clicking.join();
  EXPECT_EQ(first, MailTestResult::NotSaved);
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(status.lines().size(), 1u);
}

TEST_F(MailTestAndSaveTest, SavingKeepsStoredValuesOfEmptyFieldsAndAnEmptyAddressGoesBackToThePresets) {
  store("收件人账号", "kept@example.org");
  store("邮件标题", "留着");
  store("发件服务器地址", "127.0.0.1:2525");
  store("发件服务器证书", "/etc/ssl/mine.pem");
  saveMailAccount(file, {"", "", "me", "secret", 0, "@qq.com", "", ""});
  EXPECT_EQ(stored("收件人账号"), "kept@example.org");
  EXPECT_EQ(stored("邮件标题"), "留着");
  EXPECT_EQ(stored("发件服务器"), "0");
  const std::string text = testing::readFileBytes(file.path());
  EXPECT_EQ(text.find("发件服务器地址"), std::string::npos) << text;
  EXPECT_EQ(text.find("发件服务器证书"), std::string::npos) << text;
  load();
  EXPECT_EQ(slot.current()->mailServerAddress, "");
  EXPECT_EQ(slot.current()->mailCertificateFile, "");
}

// The certificate box is the one the login test checks the server by, and saved with the rest.
TEST_F(MailTestAndSaveTest, TheEnteredCertificateChecksTheServerAndIsSavedOnlyWithALogin) {
  LoopbackSmtpServer server(SmtpServerOptions{.startTls = true});
  ASSERT_TRUE(server.started()) << server.log();
  MailAccountFields fields = entered(server, "secret");
  fields.serverAddress = server.address();
  EXPECT_EQ(operation.testAndSaveMail(fields), MailTestResult::NotSaved);  // the CA store knows it not
  EXPECT_EQ(stored("发件服务器证书"), "");

  fields.certificateFile = server.certificateFile();
  EXPECT_EQ(operation.testAndSaveMail(fields), MailTestResult::Saved);
  EXPECT_EQ(stored("发件服务器证书"), server.certificateFile());
  EXPECT_EQ(server.events(), std::vector<std::string>{"auth LOGIN me ok tls"});
}

}  // namespace
}  // namespace zorvqi
