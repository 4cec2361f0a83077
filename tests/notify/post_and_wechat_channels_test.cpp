// The POST and the WeChat push of a round, received by loopback HTTP servers.
#include "notify/post_channel.h"
#include "notify/wechat_channel.h"

#include <gtest/gtest.h>

#include <map>

#include "notify/channel_round.h"
#include "notify/reminder_fixture.h"
#include "support/page_server.h"
#include "support/raw_http_recorder.h"
#include "support/utf8_literal.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::PageServer;
using testing::utf8;

// The fields of an application/x-www-form-urlencoded body, decoded to their bytes.
std::map<std::string, std::string> formFields(const std::string& body) {
  // Each %XX becomes the byte with that hex value and each + becomes a space. A % without two
  // characters after it is copied as it is.
  const auto decode = [](const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i] == '+' ? ' ' : text[i];
      }
    }
    return out;
  };
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  // Using <= together with clamping the end to the size means the last pair is always read. For
  // example, "a=1&b" gives a=1 and b with an empty value, and an empty body yields one empty
  // field.
  while (start <= body.size()) {
    const std::size_t end = std::min(body.find('&', start), body.size());
    const std::string pair = body.substr(start, end - start);
    const std::size_t equals = pair.find('=');
    fields[decode(pair.substr(0, equals))] =
        equals == std::string::npos ? "" : decode(pair.substr(equals + 1));
    start = end + 1;
  }
  return fields;
}

class PushChannelsTest : public testing::ReminderFixture {
 protected:
  void usePost(const std::string& address) {
    store("提醒方式", "1010000");
    store("posturl", address);
    load();
  }
  void useWechat(const std::string& pushServer) {
    store("提醒方式", "1000001");
    store("wxkey", "k1");
    // With an empty argument the push server setting is left as the fixture holds it.
    if (!pushServer.empty()) store("推送服务器", pushServer);
    load();
  }
  void endRound() { endRound(round.takeAndReset()); }
  void endRound(const RoundDigest& taken) {
    // Both channels report to the same status box, and their lines appear with POST before WeChat.
    remindThroughChannels({&post, &wechat}, *slot.current(), taken, status);
  }

  // The one request the receiver got at that path.
  testing::ServedRequest sentTo(const std::string& path) const {
    testing::ServedRequest found;
    int count = 0;
    // The last matching request is kept. The count check fails the test when the path was hit zero
    // times or more than once.
    for (const testing::ServedRequest& request : receiver.requests())
      if (request.path == path) found = request, ++count;
    EXPECT_EQ(count, 1) << path;
    return found;
  }

  PageServer receiver;
  PostChannel post{slot};
  WechatChannel wechat{slot};
};

TEST_F(PushChannelsTest, PostSendsTheRoundsArticlesAsAJsonArrayInFieldData) {
  // The reply contains zorvqi_ok, which the POST channel needs before it counts a send as
  // successful.
  receiver.serve("/receive", "saved: zorvqi_ok", "text/plain");
  usePost(receiver.url("/receive"));
  // Quotes, backslashes, CR LF and tabs exercise the JSON escaping, and the Chinese title checks
  // that the data arrives as UTF-8.
  collect({"say \"hi\"", "back\\slash", "line\r\nbreak\ttab", "中文标题"});
  endRound();

  EXPECT_EQ(status.lines(), std::vector<std::string>{"已POST提醒"});
  const auto requests = receiver.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
  const auto fields = formFields(requests[0].body);
  // The data field is the only field. Each article becomes an object with t for its title and u
  // for its address, in the order collected.
  EXPECT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields.at("data"),
            utf8(u8R"([{"t":"say \"hi\"","u":"http://a/1"},{"t":"back\\slash","u":"http://a/2"},)"
                 u8R"({"t":"line\r\nbreak\ttab","u":"http://a/3"},{"t":"中文标题","u":"http://a/4"}])"));
}

TEST_F(PushChannelsTest, PostFailuresSayWhy) {
  receiver.serve("/quiet", "saved", "text/plain");
  const std::pair<std::string, std::string> cases[] = {
      {receiver.url("/quiet"), "POST提醒失败：回复中没有zorvqi_ok（HTTP 200）"},
      {receiver.url("/missing"), "POST提醒失败：回复中没有zorvqi_ok（HTTP 404）"},
  };
  for (const auto& [address, line] : cases) {
    usePost(address);
    collect({"标题"});
    endRound();
    EXPECT_EQ(status.lines().back(), line) << address;
  }

  // Nothing listens on this port, so the line only has to start with the failure words and carry
  // some cause after them.
  usePost("http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/");
  collect({"标题"});
  endRound();
  const std::string unreachable = status.lines().back();
  EXPECT_EQ(unreachable.rfind("POST提醒失败：", 0), 0u) << unreachable;
  EXPECT_GT(unreachable.size(), std::string("POST提醒失败：").size());

  store("posturl", " ");  // read back trimmed: empty
  load();
  collect({"标题"});
  endRound();
  EXPECT_EQ(status.lines().back(), "POST提醒失败：未设置接收数据的页面地址");
  // Four rounds ran and each one added exactly one line.
  EXPECT_EQ(status.lines().size(), 4u);
}

TEST_F(PushChannelsTest, WechatPostsTitleAndContentToTheKeysAddress) {
  receiver.serve("/k1.send", "{}", "application/json");
  // The push goes to the server address plus /<key>.send, so key k1 gives the path /k1.send.
  useWechat("http://127.0.0.1:" + std::to_string(receiver.port()));
  collect({"第一篇", "第二篇"});
  const RoundDigest taken = round.takeAndReset();
  endRound(taken);

  EXPECT_EQ(status.lines(), std::vector<std::string>{"已发微信提醒"});
  const auto requests = receiver.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/k1.send");
  const auto fields = formFields(requests[0].body);
  EXPECT_EQ(fields.at("title"), gbkToUtf8("发现 2 篇新文章"));
  EXPECT_EQ(fields.at("content"), gbkToUtf8(wechatText(taken)));
  // Each article becomes CR LF, an asterisk, then its title and address wrapped in the %[ %] and
  // %( %) markers.
  EXPECT_EQ(fields.at("content"), utf8(u8"\r\n* %[第一篇%]%(http://a/1%)\r\n* %[第二篇%]%(http://a/2%)"));
}

TEST_F(PushChannelsTest, WechatFailsOnAnythingButSuccessAndSendsNothingWithoutAServer) {
  // No /k1.send route is served yet, so the receiver answers 404 and the channel reports that
  // code.
  useWechat("http://127.0.0.1:" + std::to_string(receiver.port()));
  collect({"标题"});
  endRound();
  EXPECT_EQ(status.lines(), std::vector<std::string>{"微信提醒失败：HTTP 404"});

  store("推送服务器", " ");
  load();
  collect({"标题"});
  endRound();
  EXPECT_EQ(status.lines().back(), "微信提醒未发送：未设置推送服务器");
  // The count stays at one because a blank push server sends nothing.
  EXPECT_EQ(receiver.requests().size(), 1u);
}

// Titles with an emoji, a supplementary ideograph, ẞ, a no-break space and 䶮 (GBK has none of
// them) reach both receivers as the characters they are.
TEST_F(PushChannelsTest, CharactersBeyondGbkArriveInBothPushes) {
  receiver.serve("/receive", "zorvqi_ok", "text/plain");
  receiver.serve("/k1.send", "{}", "application/json");
  store("提醒方式", "1010001");
  store("posturl", receiver.url("/receive"));
  store("wxkey", "k1");
  store("推送服务器", "http://127.0.0.1:" + std::to_string(receiver.port()));
  load();
  collect({"热帖🔥", "𠮷野家 ẞ\u00a0䶮"});
  endRound();

  EXPECT_EQ(status.lines(), (std::vector<std::string>{"已POST提醒", "已发微信提醒"}));
  ASSERT_EQ(receiver.requests().size(), 2u);
  EXPECT_EQ(
      formFields(sentTo("/receive").body).at("data"),
      utf8(u8"[{\"t\":\"热帖🔥\",\"u\":\"http://a/1\"},{\"t\":\"𠮷野家 ẞ\u00a0䶮\",\"u\":\"http://a/2\"}]"));
  EXPECT_EQ(formFields(sentTo("/k1.send").body).at("content"),
            utf8(u8"\r\n* %[热帖🔥%]%(http://a/1%)\r\n* %[𠮷野家 ẞ\u00a0䶮%]%(http://a/2%)"));
}

// The two go out at once; the status box tells of the POST first.
TEST_F(PushChannelsTest, BothPushesGoOutPostToldFirstAndAnEmptyRoundSendsNothing) {
  receiver.serve("/receive", "zorvqi_ok", "text/plain");
  receiver.serve("/k1.send", "{}", "application/json");
  store("提醒方式", "1010001");
  store("posturl", receiver.url("/receive"));
  store("wxkey", "k1");
  // A trailing slash on the push server still produces the path /k1.send, as sentTo checks below.
  store("推送服务器", "http://127.0.0.1:" + std::to_string(receiver.port()) + "/");
  load();
  // A round with nothing collected makes no request on either channel.
  endRound();
  EXPECT_TRUE(receiver.requests().empty());

  collect({"标题"});
  endRound();
  EXPECT_EQ(status.lines(), (std::vector<std::string>{"已POST提醒", "已发微信提醒"}));
  ASSERT_EQ(receiver.requests().size(), 2u);
  EXPECT_EQ(sentTo("/receive").method, "POST");
  EXPECT_EQ(sentTo("/k1.send").method, "POST");
}

}  // namespace
}  // namespace zorvqi
