// The round end with its channels: the mail first, then the POST, each with its lines, against a
// real SMTP server and a loopback receiver.
#include "monitor/round_end_reminder.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "monitor/recording_view.h"
#include "notify/mail_sender.h"
#include "notify/post_channel.h"
#include "notify/reminder_channels.h"
#include "support/page_server.h"
#include "support/python_checks.h"
#include "support/raw_http_recorder.h"
#include "support/smtp_server.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::RecordingView;

// Each test gets a loopback SMTP server and a page server that stands in for the POST receiver.
// The mail and POST channels are built on state.reminderSettings, and each test publishes its
// settings there before it runs a round.
class RoundEndReminderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test here if the SMTP server did not come up, and prints the server's log so the
    // cause can be seen.
    ASSERT_TRUE(smtp.started()) << smtp.log();
    // The receiver answers the POST path with a fixed plain-text body.
    receiver.serve("/receive", "zorvqi_ok", "text/plain");
  }
  // Turns on both mail and POST. The mail server address points at the loopback SMTP server's
  // plain address and the POST address at the receiver, so both channels stay on this machine.
  ReminderSettings mailAndPost() {
    ReminderSettings s;
    s.mail = s.post = true;
    s.phoneCondition = 1;
    s.recipient = "you@example.org";
    s.senderAccount = "me";
    s.senderPassword = "secret";
    s.mailDomain = "163.com";
    s.mailServerAddress = smtp.clearAddress();
    s.postAddress = receiver.url("/receive");
    return s;
  }
  // The positions of the lines in the status box, in the order given; npos for a missing one.
  std::vector<std::size_t> positions(const std::vector<std::string>& lines) {
    std::vector<std::size_t> at;
    // A line counts only where it follows a CRLF and is itself followed by " - ". A phrase buried
    // inside another line therefore gives npos. For a status of "x\r\nA - …", looking up "A"
    // returns the index of that CRLF.
    for (const std::string& line : lines) at.push_back(view.status().find("\r\n" + line + " - "));
    return at;
  }

  testing::LoopbackSmtpServer smtp;
  testing::PageServer receiver;
  // The fixed clock makes every time the channels use the same on each run.
  FixedClock clock{LocalTime{2024, 3, 5, 10, 7, 0}};
  ProgramState state;
  MailSender mail{state.reminderSettings, clock};
  PostChannel post{state.reminderSettings};
  RecordingView view;
};

TEST_F(RoundEndReminderTest, MailThenPushThenTheClosingLine) {
  state.reminderSettings.publish(mailAndPost());
  // One article is stored with the reminding flag set, so the round has something to report.
  state.accumulators.recordStored({1, "演示", "标题", "http://a/1", "", "3/5 10:07", false}, true);
  // The senders are passed mail first and POST second. The positions checked below must follow
  // that order.
  roundEndReminder(state, view, {&mail, &post});

  const auto at =
      positions({"已发邮件通知（未加密）", "已发出邮件提醒指令", "已POST提醒",
                 "发现有新文章！单击托盘图标、左上角全部文章按钮或使用快捷键Alt+Q均可更新列表！"});
  for (std::size_t p : at) ASSERT_NE(p, std::string::npos) << view.status();
  // Sorted positions prove the order: the mail's two lines, then the POST line, then the closing
  // line.
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << view.status();
  EXPECT_EQ(smtp.received().size(), 1u);
  EXPECT_EQ(receiver.requests().size(), 1u);
  // The round takes the accumulated articles, so none are left for the next round.
  EXPECT_TRUE(state.accumulators.peek().articles.empty());
  EXPECT_TRUE(state.reminderPending.isSet());
}

// Only plans' first runs stored: no tray, sound, mail, push or closing line, and the digest is
// taken so the next round starts afresh.
TEST_F(RoundEndReminderTest, ARoundOfFirstRunsOnlyRemindsOfNothing) {
  ReminderSettings s = mailAndPost();
  s.sound = true;
  s.computerCondition = 1;
  state.reminderSettings.publish(s);
  // A first-run store is counted but brings no article. It is the only thing stored in this round.
  state.accumulators.recordStoredQuietly();
  roundEndReminder(state, view, {&mail, &post});
  // No view event at all, so there is no status line, tray, sound or popup.
  EXPECT_TRUE(view.events().empty()) << view.status();
  EXPECT_TRUE(smtp.received().empty());
  EXPECT_TRUE(receiver.requests().empty());
  EXPECT_FALSE(state.reminderPending.isSet());
  // The quiet count is reset to zero even though nothing was reminded.
  EXPECT_EQ(state.accumulators.peek().storedQuietly, 0);

  // Beside a reminded article, the round reminds as ever.
  state.accumulators.recordStoredQuietly();
  // Quiet stores mixed with a reminded article do not hold the reminder back.
  state.accumulators.recordStored({1, "演示", "标题", "http://a/1", "", "3/5 10:07", false}, true);
  roundEndReminder(state, view, {&mail, &post});
  EXPECT_EQ(smtp.received().size(), 1u);
  EXPECT_TRUE(state.reminderPending.isSet());
}

TEST_F(RoundEndReminderTest, APushNeedsNoMail) {
  ReminderSettings s = mailAndPost();
  s.mail = false;
  state.reminderSettings.publish(s);
  state.accumulators.recordStored({1, "演示", "标题", "http://a/1", "", "3/5 10:07", false}, true);
  roundEndReminder(state, view, {&mail, &post});

  // With mail off, the mail phrase appears nowhere in the status, so the round writes no mail line
  // at all.
  EXPECT_EQ(view.status().find("邮件"), std::string::npos) << view.status();
  EXPECT_NE(positions({"已POST提醒"})[0], std::string::npos) << view.status();
  EXPECT_TRUE(smtp.received().empty());
}

// The body of a request, a form's percent-encoding undone (ServerChan's).
std::string textOfRequest(const std::string& service, const std::string& raw) {
  // Only the serverchan body is percent-decoded; every other service's body is returned untouched.
  // For example, "%41" becomes 'A' and i skips both hex digits. A '%' without two following
  // characters is copied as it is.
  const std::string body = testing::requestBody(raw);
  if (service != "serverchan") return body;
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '%' && i + 2 < body.size()) {
      out += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += body[i];
    }
  }
  return out;
}

// Every push service on, each played by its own recorder: one round storing three articles
// sends exactly one well-formed request to each; DingTalk refuses it (errcode 310000), says so
// once and gets those articles with the next round's, then says it recovered.
TEST(RoundEndWithPushServices, OneRequestPerServiceAndAFailedOneCarriesIntoTheNextRound) {
  // Each entry gives the service's name, the settings key it is configured under, and the replies
  // its recorder sends in order. Only dingtalk has two replies: it refuses first and accepts
  // second.
  struct Service {
    const char* name;
    const char* key;
    std::vector<std::string> replies;
  };
  const std::vector<Service> services = {
      {"serverchan", "serverchan", {R"({"code":0})"}},
      {"pushplus", "pushplus", {R"({"code":200})"}},
      {"wecom", "企业微信", {R"({"errcode":0})"}},
      {"dingtalk", "钉钉", {R"({"errcode":310000,"errmsg":"keywords not in content"})", R"({"errcode":0})"}},
      {"feishu", "飞书", {R"({"code":0})"}},
      {"bark", "bark", {R"({"code":200})"}},
      {"ntfy", "ntfy", {R"({"id":"a"})"}},
      {"gotify", "gotify", {R"({"id":1})"}},
      {"telegram", "telegram", {R"({"ok":true})"}},
  };
  testing::TempDir dir;
  testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
  ProgramState state;
  ASSERT_TRUE(state.database.openStore(dir.file("zorv.db")));
  std::vector<std::unique_ptr<testing::RawHttpRecorder>> recorders;
  ReminderSettings s;
  for (const Service& service : services) {
    std::vector<std::string> responses;
    for (const std::string& reply : service.replies) responses.push_back(testing::okResponse(reply));
    recorders.push_back(std::make_unique<testing::RawHttpRecorder>(responses));
    // Each service gets the key "k1". An entry named after its key plus the address suffix points
    // that service at its own recorder.
    s.push.keys[service.key] = "k1";
    s.push.keys[std::string(service.key) + "地址"] = recorders.back()->url("");
  }
  // The telegram service also needs a chat entry before it sends.
  s.push.keys["telegram会话"] = "42";
  state.reminderSettings.publish(s);
  FixedClock clock{LocalTime{2024, 3, 5, 10, 7, 0}};
  const ReminderChannels channels(state.reminderSettings, clock, state.database);
  RecordingView view;

  for (const char* title : {"alpha", "beta", "gamma"})
    state.accumulators.recordStored(
        {1, "演示", title, std::string("http://a/") + title, "", "3/5 10:07", false}, true);
  // The senders come from the full channel list, so every configured service takes part in the
  // round.
  roundEndReminder(state, view, RoundEndSenders(channels.list()));
  for (std::size_t i = 0; i < services.size(); ++i) {
    const auto requests = recorders[i]->requests();
    ASSERT_EQ(requests.size(), 1u) << services[i].name;
    // Every body except serverchan's form body must parse as JSON in Python. Every body must carry
    // the addresses of all three articles.
    const std::string body = textOfRequest(services[i].name, requests[0]);
    if (std::string(services[i].name) != "serverchan") {
      EXPECT_TRUE(testing::pythonReadsJson(body)) << body;
    }
    for (const char* title : {"alpha", "beta", "gamma"})
      EXPECT_NE(body.find(std::string("http://a/") + title), std::string::npos) << services[i].name << body;
  }
  // The failure line quotes the refused reply's errcode and errmsg.
  const std::string failed = "推送失败（钉钉）：errcode 310000：keywords not in content";
  EXPECT_NE(view.status().find("\r\n" + failed + " - "), std::string::npos) << view.status();

  // The second round stores only delta. Any alpha in a request must therefore have been carried
  // over from the first round.
  state.accumulators.recordStored({1, "演示", "delta", "http://a/delta", "", "3/5 10:09", false}, true);
  roundEndReminder(state, view, RoundEndSenders(channels.list()));
  for (std::size_t i = 0; i < services.size(); ++i) {
    const auto requests = recorders[i]->requests();
    ASSERT_EQ(requests.size(), 2u) << services[i].name;
    const std::string body = textOfRequest(services[i].name, requests[1]);
    EXPECT_NE(body.find("http://a/delta"), std::string::npos) << services[i].name;
    // Only the service that failed in the first round resends the first round's articles. All the
    // others must not.
    const bool carried = std::string(services[i].name) == "dingtalk";
    EXPECT_EQ(body.find("http://a/alpha") != std::string::npos, carried) << services[i].name << body;
  }
  // find equal to rfind means the failure line was written exactly once.
  EXPECT_EQ(view.status().find(failed), view.status().rfind(failed));  // told once
  EXPECT_NE(view.status().find("\r\n推送已恢复（钉钉） - "), std::string::npos) << view.status();
}

// What a push service refused goes out with the next round even when that round reminds of
// nothing of its own: a round without news, or one of first runs only. Nothing else is said.
TEST(RoundEndWithPushServices, ARoundWithoutNewsDeliversWhatWasRefused) {
  testing::TempDir dir;
  testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
  ProgramState state;
  ASSERT_TRUE(state.database.openStore(dir.file("zorv.db")));
  testing::RawHttpRecorder dingtalk({testing::okResponse(R"({"errcode":310000,"errmsg":"busy"})"),
                                     testing::okResponse(R"({"errcode":0})")});
  ReminderSettings s;
  s.push.keys["钉钉"] = "k1";
  s.push.keys["钉钉地址"] = dingtalk.url("");
  state.reminderSettings.publish(s);
  FixedClock clock{LocalTime{2024, 3, 5, 10, 7, 0}};
  const ReminderChannels channels(state.reminderSettings, clock, state.database);
  const RoundEndSenders senders(channels.list());
  RecordingView view;

  // With nothing refused yet, carrying sends no request.
  carriedReminder(state, view, senders);
  EXPECT_TRUE(dingtalk.requests().empty());  // nothing carried, nothing sent

  state.accumulators.recordStored({1, "演示", "alpha", "http://a/alpha", "", "3/5 10:07", false}, true);
  // dingtalk's first reply refuses, so alpha is kept to be carried over.
  roundEndReminder(state, view, senders);
  ASSERT_EQ(dingtalk.requests().size(), 1u);
  EXPECT_NE(view.status().find("推送失败（钉钉）：errcode 310000：busy"), std::string::npos) << view.status();

  const std::string closing = "发现有新文章！";
  state.accumulators.recordStoredQuietly();
  // This round has only a quiet store, yet the refused articles still go out. The body holds alpha
  // and a count of 1.
  roundEndReminder(state, view, senders);
  const auto requests = dingtalk.requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string body = testing::requestBody(requests[1]);
  EXPECT_NE(body.find("[alpha](http://a/alpha)"), std::string::npos) << body;
  // The literal is passed through gbkToUtf8 because the request body is matched as UTF-8.
  EXPECT_NE(body.find(gbkToUtf8("发现 1 篇新文章")), std::string::npos) << body;
  EXPECT_NE(view.status().find("推送已恢复（钉钉）"), std::string::npos) << view.status();
  // Only the first round's closing line is present. Delivering carried articles adds no closing
  // line of its own.
  EXPECT_EQ(view.status().find(closing), view.status().rfind(closing)) << "the first round's alone";

  carriedReminder(state, view, senders);
  // After the delivery succeeds, carrying again sends nothing more.
  EXPECT_EQ(dingtalk.requests().size(), 2u);  // delivered: nothing left to carry
}

}  // namespace
}  // namespace zorvqi
