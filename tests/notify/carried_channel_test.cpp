// Nothing lost: a push service that fails gets the round's articles in its next message, tells
// the failure once and the recovery once, and keeps what it carries in zorv.db across a restart.
#include "notify/carried_channel.h"

#include <gtest/gtest.h>

#include <memory>

#include "notify/dingtalk_channel.h"
#include "notify/json_reply.h"
#include "notify/reminder_fixture.h"
#include "store/database.h"
#include "support/raw_http_recorder.h"
#include "support/store_files.h"
#include "support/utf8_literal.h"

namespace zorvqi {
namespace {

using testing::okResponse;
using testing::RawHttpRecorder;
using testing::utf8;

// This is an HTTP 200 reply whose nonzero errcode the channel treats as a failure. The second
// round below depends on it.
const std::string kOk = R"({"errcode":0,"errmsg":"ok"})";
const std::string kKeywordMissing = R"({"errcode":310000,"errmsg":"keywords not in content"})";

// A raw response written whole to the recorder's socket. "oops" is the 4-byte body.
std::string http500() {
  return "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\noops";
}

// The markdown text a request carried.
std::string textOf(const std::string& raw) {
  // Returns empty when the body is not a JSON object or has no "markdown" member. That member
  // comes back as composite source text, so it is parsed a second time to reach "text".
  const auto body = jsonObjectMembers(testing::requestBody(raw));
  if (!body || !body->count("markdown")) return {};
  return jsonObjectMembers(body->at("markdown").text)->at("text").text;
}

// The fixture adds a store file and a carrying channel wrapped around a DingTalk channel, with a
// fixed clock the tests can move.
class CarriedChannelTest : public testing::ReminderFixture {
 protected:
  void SetUp() override {
    // The carried articles and the failing state live in zorv.db, so every test starts from a
    // fresh file with the shipped schema.
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    ASSERT_TRUE(database.openStore(dir.file("zorv.db")));
  }
  // Points the DingTalk settings at the recorder's address, then calls load() so the slot picks
  // them up.
  void useRecorder(const RawHttpRecorder& recorder) {
    ASSERT_TRUE(file.write(kPushSection, "钉钉", "at1"));
    ASSERT_TRUE(file.write(kPushSection, "钉钉地址", recorder.url("")));
    load();
  }
  // A restart: the channel made anew on the same database file.
  void restart() {
    // The old channel is destroyed before its database closes. The new one then reads what was
    // kept from the reopened file.
    carried.reset();
    database.closeStore();
    ASSERT_TRUE(database.openStore(dir.file("zorv.db")));
    carried = std::make_unique<CarriedChannel>(service, database, clock, limits);
  }
  // One round storing the titles; its status lines.
  std::vector<std::string> roundOf(const std::vector<std::string>& titles) {
    RoundArticle article;
    for (const std::string& title : titles) {
      article.title = title;
      article.address = "http://a/" + title;
      // Every title is recorded as stored, with true as the second argument.
      round.recordStored(article, true);
    }
    // takeAndReset empties the round, so each call to roundOf gets only its own titles. Titles
    // from earlier rounds reach a message only through the channel's carry.
    const RoundDigest digest = round.takeAndReset();
    EXPECT_TRUE(carried->sends(*slot.current(), digest));
    return carried->deliver(digest).lines;
  }

  FixedClock clock{LocalTime{2024, 3, 5, 10, 0, 0}};
  Database database;
  CarryLimits limits;
  DingtalkChannel service{slot};
  // Declared after service, database, clock and limits, which it is constructed from. Member order
  // makes sure those exist first.
  std::unique_ptr<CarriedChannel> carried =
      std::make_unique<CarriedChannel>(service, database, clock, limits);
};

TEST_F(CarriedChannelTest, AFailingServiceGetsTheArticlesNextTimeAndIsToldOnceEachWay) {
  // The four replies answer the four rounds in order: a 500, an errcode failure, then two
  // successes.
  RawHttpRecorder recorder({http500(), okResponse(kKeywordMissing), okResponse(kOk), okResponse(kOk)});
  useRecorder(recorder);

  EXPECT_EQ(roundOf({"A", "B"}), std::vector<std::string>{"推送失败（钉钉）：HTTP 500"});
  EXPECT_TRUE(roundOf({"C"}).empty());  // still failing (errcode 310000): not told again
  EXPECT_EQ(roundOf({"D"}), std::vector<std::string>{"推送已恢复（钉钉）"});
  EXPECT_TRUE(roundOf({"E"}).empty());

  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 4u);
  // The second message carries A and B from the failed first round, newest first after C. The
  // header counts all 3.
  EXPECT_EQ(textOf(requests[1]),
            utf8(u8"#### 发现 3 篇新文章\n") + "- [C](http://a/C)\n- [B](http://a/B)\n- [A](http://a/A)");
  EXPECT_EQ(textOf(requests[2]),
            utf8(u8"#### 发现 4 篇新文章\n") +
                "- [D](http://a/D)\n- [C](http://a/C)\n- [B](http://a/B)\n- [A](http://a/A)");
  // After a success the carry is empty, so E goes alone.
  EXPECT_EQ(textOf(requests[3]), utf8(u8"#### 发现 1 篇新文章\n") + "- [E](http://a/E)");
}

TEST_F(CarriedChannelTest, WhatFailedSurvivesARestartAndSoDoesTheFailingState) {
  // The failing state is told before the first restart and is not told again after it. The
  // recovery line comes after the second restart, and the carry survives both.
  RawHttpRecorder recorder({okResponse(kKeywordMissing), okResponse(kKeywordMissing), okResponse(kOk)});
  useRecorder(recorder);
  EXPECT_EQ(roundOf({"A"}).size(), 1u);
  restart();
  EXPECT_TRUE(roundOf({"B"}).empty());  // the failure was told before the restart
  restart();
  EXPECT_EQ(roundOf({"C"}), std::vector<std::string>{"推送已恢复（钉钉）"});
  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(textOf(requests[2]),
            utf8(u8"#### 发现 3 篇新文章\n") + "- [C](http://a/C)\n- [B](http://a/B)\n- [A](http://a/A)");
  restart();
  // No line here: the previous round already reported the recovery, and this one succeeds too.
  EXPECT_EQ(roundOf({"D"}).size(), 0u);
  EXPECT_EQ(recorder.requests().size(), 4u);
  EXPECT_EQ(textOf(recorder.requests()[3]), utf8(u8"#### 发现 1 篇新文章\n") + "- [D](http://a/D)");
}

// Worked numbers: old1 and old2 age out, being over 24 hours old. n0 to n2 fall beyond the
// 500-article cap, so 5 are dropped in all. What remains is n3 to n502 (500 articles) plus "last",
// which gives 501.
TEST_F(CarriedChannelTest, TheCarryKeepsADayAndFiveHundredDroppingTheOldestWithALine) {
  RawHttpRecorder recorder(http500());
  useRecorder(recorder);
  roundOf({"old1", "old2"});
  clock.set(LocalTime{2024, 3, 6, 10, 0, 1});  // a day and a second later: both are too old
  std::vector<std::string> many;
  for (int i = 0; i < 503; ++i) many.push_back("n" + std::to_string(i));
  roundOf(many);  // 503 more: the oldest 3 go beyond 500
  roundOf({"last"});

  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 3u);
  const std::string text = textOf(requests[2]);
  EXPECT_NE(text.find(utf8(u8"\n（更早的 5 篇因推送一直失败已舍弃：超过 24 小时或 500 篇）\n- [last]")),
            std::string::npos)
      << text.substr(0, 300);
  EXPECT_EQ(text.find("old1"), std::string::npos);
  EXPECT_EQ(text.find("[n2]"), std::string::npos);
  EXPECT_NE(text.find("[n3](http://a/n3)"), std::string::npos);
  EXPECT_NE(text.find(utf8(u8"发现 501 篇新文章")), std::string::npos);
}

// A failing test message returns no status lines and does not mark the channel as failing. The
// later round therefore reports no recovery, and an empty digest is not sent at all.
TEST_F(CarriedChannelTest, ATestMessageNeitherCarriesNorTells) {
  RawHttpRecorder recorder({http500(), okResponse(kOk), okResponse(kOk)});
  useRecorder(recorder);
  const Delivery test = carried->deliver(testDigest());
  EXPECT_FALSE(test.outcome);
  EXPECT_TRUE(test.lines.empty());
  EXPECT_TRUE(carried->deliver(testDigest()).outcome);
  EXPECT_TRUE(roundOf({"A"}).empty());  // not failing: no recovery to tell
  EXPECT_FALSE(carried->sends(*slot.current(), RoundDigest{}));
}

}  // namespace
}  // namespace zorvqi
