// The nine push services, each played by a loopback recorder that its "…地址" key points at:
// the request checked against the service's format, the reply judged by the service's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "notify/json_reply.h"
#include "notify/reminder_channels.h"
#include "notify/reminder_fixture.h"
#include "store/database.h"
#include "support/python_checks.h"
#include "support/raw_http_recorder.h"
#include "support/store_files.h"
#include "support/utf8_literal.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::RawHttpRecorder;
using testing::utf8;

// A member of a JSON text, following nested objects by name; "" when missing.
std::string jsonAt(const std::string& json, std::initializer_list<const char*> path) {
  // Each name narrows the text to that member's raw text. The expectations below show that strings
  // come back unquoted, while numbers and booleans come back as their literal text ("5", "true").
  std::string text = json;
  for (const char* name : path) {
    const auto members = jsonObjectMembers(text);
    if (!members || !members->count(name)) return {};
    text = members->at(name).text;
  }
  return text;
}

// Putting "&" in front lets the first field match in the same way as the later ones. Only %XX
// sequences are decoded, one byte each.
std::string formField(const std::string& body, const std::string& name) {
  const std::size_t at = ("&" + body).find("&" + name + "=");
  if (at == std::string::npos) return {};
  // The index `at` is taken in the prefixed text, so in `body` the name starts at `at` and the
  // value starts after the name and '='. For example, "title=x&desp=y" with "desp" gives at=8 and
  // start=13, which is 'y'.
  const std::size_t start = at + name.size() + 1;
  // When no '&' follows, find gives npos and substr takes the rest of the body.
  const std::string value = body.substr(start, body.find('&', start) - start);
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

// The name must match case for case; the first matching header line wins.
std::string header(const std::string& raw, const std::string& name) {
  for (const std::string& line : testing::headerLines(raw))
    if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
  return {};
}

// The description of one service: what the config holds for it, the two replies it can give, the
// request it must receive, and how to read the message text back out of that request.
struct ServiceCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> keys;  // section 推送, besides the address
  std::string addressKey;
  std::string okReply;
  // When this is empty, the service has no HTTP-200 failure to test, and the failure test stops
  // after the HTTP 500 round.
  std::string failReply;  // with HTTP 200
  std::string failCause;
  std::string path;  // the path asked for, query included
  PushFormat format;
  PushLimit limit;                                          // of the message text as `text` gives it
  std::function<std::string(const std::string& raw)> text;  // the message in the request
  std::function<void(const std::string& raw)> checkFields;
};

std::string bodyOf(const std::string& raw) {
  return testing::requestBody(raw);
}

// The cases are built once, when first asked for, and shared by the parameterized suite and by
// serviceCase().
const std::vector<ServiceCase>& serviceCases() {
  static const std::vector<ServiceCase> cases = {
      {"serverchan",
       {{"serverchan", "SCT1"}},
       "serverchan地址",
       R"({"code":0,"message":"","data":{}})",
       R"({"code":40001,"message":"bad key"})",
       "code 40001：bad key",
       "/SCT1.send",
       PushFormat::Markdown,
       {20000},
       [](const std::string& raw) { return formField(bodyOf(raw), "desp"); },
       [](const std::string& raw) {
         // This is the one case sent as a form rather than JSON, which is why the JSON checks in
         // the first test skip it.
         EXPECT_EQ(header(raw, "Content-Type"), "application/x-www-form-urlencoded");
         EXPECT_EQ(formField(bodyOf(raw), "title"), utf8(u8"发现 3 篇新文章"));
       }},
      {"pushplus",
       {{"pushplus", "tok1"}},
       "pushplus地址",
       utf8(u8R"({"code":200,"msg":"请求成功","data":"x"})"),
       utf8(u8R"({"code":903,"msg":"无效的用户token"})"),
       "code 903：无效的用户token",
       "/send",
       PushFormat::Markdown,
       {20000},
       [](const std::string& raw) { return jsonAt(bodyOf(raw), {"content"}); },
       [](const std::string& raw) {
         EXPECT_EQ(jsonAt(bodyOf(raw), {"token"}), "tok1");
         EXPECT_EQ(jsonAt(bodyOf(raw), {"title"}), utf8(u8"发现 3 篇新文章"));
         EXPECT_EQ(jsonAt(bodyOf(raw), {"template"}), "markdown");
       }},
      {"wecom",
       {{"企业微信", "k-1"}},
       "企业微信地址",
       R"({"errcode":0,"errmsg":"ok"})",
       R"({"errcode":93000,"errmsg":"invalid webhook url"})",
       "errcode 93000：invalid webhook url",
       "/cgi-bin/webhook/send?key=k-1",
       PushFormat::Markdown,
       {4096},
       [](const std::string& raw) {
         return jsonAt(bodyOf(raw), {"markdown", "content"});
       },
       [](const std::string& raw) {
         EXPECT_EQ(jsonAt(bodyOf(raw), {"msgtype"}), "markdown");
         // rfind with position 0 is a prefix test: the content must start with the bold title
         // line.
         EXPECT_EQ(jsonAt(bodyOf(raw), {"markdown", "content"}).rfind(utf8(u8"**发现 3 篇新文章**\n"), 0),
                   0u);
       }},
      {"dingtalk",
       {{"钉钉", "at1"}},
       "钉钉地址",
       R"({"errcode":0,"errmsg":"ok"})",
       R"({"errcode":310000,"errmsg":"keywords not in content"})",
       "errcode 310000：keywords not in content",
       "/robot/send?access_token=at1",
       PushFormat::Markdown,
       {20000},
       [](const std::string& raw) {
         return jsonAt(bodyOf(raw), {"markdown", "text"});
       },
       [](const std::string& raw) {
         EXPECT_EQ(jsonAt(bodyOf(raw), {"msgtype"}), "markdown");
         EXPECT_EQ(jsonAt(bodyOf(raw), {"markdown", "title"}), utf8(u8"发现 3 篇新文章"));
       }},
      {"feishu",
       {{"飞书", "hook-1"}},
       "飞书地址",
       R"({"code":0,"msg":"success","data":{}})",
       R"({"code":19021,"msg":"sign match fail or timestamp is not within one hour from current time"})",
       "code 19021：sign match fail or timestamp is not within one hour from current time",
       "/open-apis/bot/v2/hook/hook-1",
       PushFormat::Plain,
       {20000},
       [](const std::string& raw) {
         return jsonAt(bodyOf(raw), {"content", "text"});
       },
       [](const std::string& raw) {
         EXPECT_EQ(jsonAt(bodyOf(raw), {"msg_type"}), "text");
         // No secret is written in these cases, so no signature is sent.
         EXPECT_EQ(jsonAt(bodyOf(raw), {"sign"}), "");  // no secret, no signature
       }},
      {"bark",
       {{"bark", "dev1"}},
       "bark地址",
       R"({"code":200,"message":"success","timestamp":1})",
       R"({"code":400,"message":"failed to get device token"})",
       "code 400：failed to get device token",
       "/push",
       PushFormat::Plain,
       {3500},
       [](const std::string& raw) { return jsonAt(bodyOf(raw), {"body"}); },
       [](const std::string& raw) {
         EXPECT_EQ(jsonAt(bodyOf(raw), {"device_key"}), "dev1");
         EXPECT_EQ(jsonAt(bodyOf(raw), {"group"}), "zorvqi");
         EXPECT_EQ(jsonAt(bodyOf(raw), {"url"}), "http://a/3");
       }},
      {"ntfy",
       {{"ntfy", "topic1"}, {"ntfy令牌", "tk_1"}},
       "ntfy地址",
       R"({"id":"x","event":"message"})",
       "",
       "",
       "/",
       PushFormat::Plain,
       {4096},
       [](const std::string& raw) { return jsonAt(bodyOf(raw), {"message"}); },
       [](const std::string& raw) {
         EXPECT_EQ(jsonAt(bodyOf(raw), {"topic"}), "topic1");
         EXPECT_EQ(jsonAt(bodyOf(raw), {"click"}), "http://a/3");
         EXPECT_EQ(header(raw, "Authorization"), "Bearer tk_1");
       }},
      {"gotify",
       {{"gotify", "AppTok"}},
       "gotify地址",
       R"({"id":1,"appid":1})",
       "",
       "",
       "/message",
       PushFormat::Plain,
       {20000},
       [](const std::string& raw) { return jsonAt(bodyOf(raw), {"message"}); },
       [](const std::string& raw) {
         EXPECT_EQ(header(raw, "X-Gotify-Key"), "AppTok");
         EXPECT_EQ(jsonAt(bodyOf(raw), {"priority"}), "5");
       }},
      {"telegram",
       {{"telegram", "123:ABC"}, {"telegram会话", "-1001"}},
       "telegram地址",
       R"({"ok":true,"result":{}})",
       R"({"ok":false,"error_code":400,"description":"Bad Request: chat not found"})",
       "error_code 400：Bad Request: chat not found",
       "/bot123:ABC/sendMessage",
       PushFormat::Plain,
       {4096, PushMeasure::Utf16Units},
       [](const std::string& raw) { return jsonAt(bodyOf(raw), {"text"}); },
       [](const std::string& raw) {
         EXPECT_EQ(jsonAt(bodyOf(raw), {"chat_id"}), "-1001");
         EXPECT_EQ(jsonAt(bodyOf(raw), {"disable_web_page_preview"}), "true");
         EXPECT_EQ(jsonAt(bodyOf(raw), {"text"}).rfind(utf8(u8"发现 3 篇新文章\n"), 0), 0u);
       }},
  };
  return cases;
}

// Builds a complete raw response whose Content-Length is the byte size of the body, closing the
// connection after it.
std::string failedResponse(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) +
         " Failed\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

class PushServiceFixture : public testing::ReminderFixture {
 protected:
  void SetUp() override {
    // The store file is created from the shipped schema before it is opened, so openStore finds an
    // existing database.
    testing::createSqliteFile(dir.file("zorv.db"), testing::shippedSchema());
    ASSERT_TRUE(database.openStore(dir.file("zorv.db")));
  }
  // The keys must be written before load(), which publishes the file into the slot that the
  // channels read; the address key points the service at the recorder.
  void useService(const RawHttpRecorder& recorder, const ServiceCase& c) {
    for (const auto& [key, value] : c.keys) ASSERT_TRUE(file.write(kPushSection, key, value));
    ASSERT_TRUE(file.write(kPushSection, c.addressKey, recorder.url("")));
    load();
  }
  // An unknown name throws, which fails the test instead of returning a dangling reference.
  const ReminderChannel& channel(const std::string& name) {
    for (const ReminderChannel* c : channels.list())
      if (c->name() == name) return *c;
    throw std::logic_error("no channel " + name);
  }
  Delivery endRound(const std::string& name) {
    // Taking the digest also resets the accumulators, so a later collect starts a new round; the
    // failure test depends on this for its second round.
    const RoundDigest digest = round.takeAndReset();
    return channel(name).deliver(digest);
  }

  FixedClock clock{LocalTime{2024, 3, 5, 10, 7, 0}};
  Database database;
  ReminderChannels channels{slot, clock, database};
};

class PushServices : public PushServiceFixture, public ::testing::WithParamInterface<ServiceCase> {
 protected:
  void useService(const RawHttpRecorder& recorder) { PushServiceFixture::useService(recorder, GetParam()); }
  Delivery endRound() { return PushServiceFixture::endRound(GetParam().name); }
};

// Quotes, backslashes, line breaks and markdown characters in titles: each format keeps them
// readable and the request stays well-formed.
TEST_P(PushServices, OneRequestListsTheRoundNewestFirstInTheServicesFormat) {
  const ServiceCase& c = GetParam();
  RawHttpRecorder recorder(testing::okResponse(c.okReply));
  useService(recorder);
  // Collected in the order 1, 2, 3; the services must list them 3, 2, 1.
  collect({"say \"hi\"", "a\\b [x] *y* _z_", "line\r\nbreak"});
  const Delivery delivery = endRound();

  EXPECT_TRUE(delivery.outcome) << delivery.outcome.cause();
  // A successful delivery adds no status lines.
  EXPECT_TRUE(delivery.lines.empty());  // a delivered message says nothing in the status box
  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(testing::requestLine(requests[0]), "POST " + c.path + " HTTP/1.1");
  // Every case except serverchan must send a JSON body that Python can parse.
  if (std::string(c.name) != "serverchan") {
    EXPECT_EQ(header(requests[0], "Content-Type"), "application/json");
    EXPECT_TRUE(testing::pythonReadsJson(bodyOf(requests[0]))) << requests[0];
  }
  c.checkFields(requests[0]);
  const std::string text = c.text(requests[0]);
  const std::vector<std::string> lines =
      c.format == PushFormat::Markdown
          ? std::vector<std::string>{"- [line  break](http://a/3)",
                                     "- [a\\\\b \\[x\\] \\*y\\* \\_z\\_](http://a/2)",
                                     "- [say \"hi\"](http://a/1)"}
          : std::vector<std::string>{"line  break http://a/3", "a\\b [x] *y* _z_ http://a/2",
                                     "say \"hi\" http://a/1"};
  // Each expected line must be found after the end of the previous one, so the order is checked as
  // well as the presence.
  std::size_t at = 0;
  for (const std::string& line : lines) {
    // Every line but the last must end with '\n'; the address comparison tells which line is the
    // last.
    const std::size_t found = text.find(line + (&line == &lines.back() ? "" : "\n"), at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << text;
    at = found + line.size();
  }
}

TEST_P(PushServices, ALongRoundIsCutAtTheServicesLimit) {
  const ServiceCase& c = GetParam();
  RawHttpRecorder recorder(testing::okResponse(c.okReply));
  useService(recorder);
  std::vector<std::string> titles;
  for (int i = 0; i < 400; ++i)
    titles.push_back("很长的一篇新文章标题，足够把消息撑过限度 🔥 " + std::to_string(i));
  collect(titles);
  ASSERT_TRUE(endRound().outcome);

  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string text = c.text(requests[0]);
  EXPECT_LE(measuredSize(text, c.limit.measure), c.limit.size);
  // If the text has no '\n', rfind gives npos and npos + 1 wraps to 0, so `last` is the whole
  // text.
  const std::string last = text.substr(text.rfind('\n') + 1);
  EXPECT_EQ(last.rfind(utf8(u8"……另有 "), 0), 0u) << last;
  int listed = 0;
  for (std::size_t at = text.find("http://a/"); at != std::string::npos; at = text.find("http://a/", at + 1))
    ++listed;
  EXPECT_EQ(last, utf8(u8"……另有 ") + std::to_string(400 - listed) + utf8(u8" 篇"));
}

TEST_P(PushServices, AnswersOtherThanSuccessAreFailuresWithTheServicesWords) {
  const ServiceCase& c = GetParam();
  // The recorder gives the HTTP 500 answer to the first round and, when there is one, the HTTP-200
  // failure reply to the second.
  std::vector<std::string> responses{failedResponse(500, R"({"error":"boom"})")};
  if (!c.failReply.empty()) responses.push_back(testing::okResponse(c.failReply));
  RawHttpRecorder recorder(responses);
  useService(recorder);
  collect({"标题"});
  const Delivery first = endRound();
  EXPECT_FALSE(first.outcome);
  // The cause starts with the HTTP status, whatever the body says.
  EXPECT_EQ(first.outcome.cause().rfind("HTTP 500", 0), 0u) << first.outcome.cause();
  if (c.failReply.empty()) return;
  collect({"标题"});
  const Delivery second = endRound();
  EXPECT_FALSE(second.outcome);
  EXPECT_EQ(second.outcome.cause(), c.failCause);
}

const ServiceCase& serviceCase(const std::string& name) {
  for (const ServiceCase& c : serviceCases())
    if (c.name == name) return c;
  throw std::logic_error("no case " + name);
}

// Only "&name=" is searched, so a parameter that comes first, right after '?', is not found. start
// skips the '&', the name and the '='.
std::string queryValue(const std::string& path, const std::string& name) {
  const std::size_t at = path.find("&" + name + "=");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 2;
  return path.substr(start, path.find('&', start) - start);
}

// The characters + / = in Base64 become %2B %2F %3D, so the expected signature compares with its
// form in the query.
std::string queryEncoded(const std::string& base64) {
  std::string out;
  for (char c : base64) out += c == '+' ? "%2B" : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
  return out;
}

// An empty text counts as not all digits.
bool allDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The signature is checked as the robot checks it: recomputed from the request's timestamp and
// the secret, by Python's own HMAC.
TEST_F(PushServiceFixture, DingtalkSignsTheAddressWithItsSecret) {
  const ServiceCase& c = serviceCase("dingtalk");
  RawHttpRecorder recorder(testing::okResponse(c.okReply));
  useService(recorder, c);
  // The secret contains + / =, so the signature check also covers their encoding. It is written
  // after useService, so load() runs again.
  ASSERT_TRUE(file.write(kPushSection, "钉钉密钥", "SEC0a+/="));
  load();
  collect({"标题"});
  ASSERT_TRUE(endRound("dingtalk").outcome);

  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string line = testing::requestLine(requests[0]);
  // The request line is "POST <path> HTTP/1.1": skip the five characters of "POST " and stop at
  // the last space.
  const std::string path = line.substr(5, line.rfind(' ') - 5);
  EXPECT_EQ(path.rfind("/robot/send?access_token=at1&timestamp=", 0), 0u) << path;
  const std::string timestamp = queryValue(path, "timestamp");
  ASSERT_TRUE(allDigits(timestamp)) << path;
  EXPECT_EQ(timestamp.size(), 13u);  // milliseconds
  EXPECT_EQ(queryValue(path, "sign"),
            queryEncoded(testing::pythonHmacBase64("SEC0a+/=", timestamp + "\nSEC0a+/=")));
}

TEST_F(PushServiceFixture, FeishuSignsTheBodyWithItsSecret) {
  const ServiceCase& c = serviceCase("feishu");
  RawHttpRecorder recorder(testing::okResponse(c.okReply));
  useService(recorder, c);
  ASSERT_TRUE(file.write(kPushSection, "飞书密钥", "fs-secret"));
  load();
  collect({"标题"});
  ASSERT_TRUE(endRound("feishu").outcome);

  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string body = testing::requestBody(requests[0]);
  EXPECT_TRUE(testing::pythonReadsJson(body)) << body;
  const std::string timestamp = jsonAt(body, {"timestamp"});
  ASSERT_TRUE(allDigits(timestamp)) << body;
  // This timestamp is in seconds, while the one in the address above is in milliseconds.
  EXPECT_EQ(timestamp.size(), 10u);  // seconds
  // Here the timestamp, a newline and the secret go to the helper as its first argument, with an
  // empty second one.
  EXPECT_EQ(jsonAt(body, {"sign"}), testing::pythonHmacBase64(timestamp + "\nfs-secret", ""));
  EXPECT_EQ(jsonAt(body, {"msg_type"}), "text");
}

// Only the token is written, no address, so no request is sent and the cause names the missing
// key.
TEST_F(PushServiceFixture, GotifyWithoutItsServerSendsNothingAndSaysWhy) {
  ASSERT_TRUE(file.write(kPushSection, "gotify", "AppTok"));
  load();
  collect({"标题"});
  const Delivery delivery = endRound("gotify");
  EXPECT_FALSE(delivery.outcome);
  EXPECT_EQ(delivery.outcome.cause(), "未设置gotify地址");
}

// Each instance is named after its case, so a failure shows which service it came from.
INSTANTIATE_TEST_SUITE_P(Services, PushServices, ::testing::ValuesIn(serviceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvqi
