// The cookie jar on a real zorv.db: saving over earlier cookies, expiry, which cookies go to
// a host, what a fetch's write-back deletes, and a cookies.txt read into it.
#include "store/cookie_jar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "store_test_db.h"

namespace zorvqi {
namespace {

constexpr std::int64_t kNow = 1700000000;

JarCookie cookie(std::string host, std::string name, std::string value, std::int64_t expiry = 0,
                 bool subdomains = false, std::string path = "/") {
  JarCookie made;
  made.host = std::move(host);
  made.name = std::move(name);
  made.value = std::move(value);
  made.expiry = expiry;
  made.includeSubdomains = subdomains;
  made.path = std::move(path);
  return made;
}

std::string names(const std::vector<JarCookie>& cookies) {
  std::string joined;
  for (const JarCookie& one : cookies)
    joined += (joined.empty() ? "" : ",") + one.host + ":" + one.name + "=" + one.value;
  return joined;
}

class CookieJarTest : public testing::StoreTest {
 protected:
  void SetUp() override { openWith(testing::shippedSchema()); }
};

TEST_F(CookieJarTest, ASavedCookieReplacesTheOneOfTheSameHostPathAndName) {
  JarCookie full = cookie("Forum.Example.com", "sid", "v1", kNow + 100, false, "/bbs");
  full.secure = true;
  full.httpOnly = true;
  ASSERT_TRUE(saveJarCookies(db, {full, cookie("forum.example.com", "sid", "root", 0)}, kNow));
  full.value = "v2";
  ASSERT_TRUE(saveJarCookies(db, {full}, kNow));
  const std::vector<JarCookie> listed = listJarCookies(db, "", nullptr, kNow);
  ASSERT_EQ(listed.size(), 2u);
  const JarCookie& bbs = listed[1];  // "/" sorts before "/bbs"
  EXPECT_EQ(bbs.host, "forum.example.com");
  EXPECT_EQ(bbs.path, "/bbs");
  EXPECT_EQ(bbs.value, "v2");
  EXPECT_EQ(bbs.expiry, kNow + 100);
  EXPECT_TRUE(bbs.secure);
  EXPECT_TRUE(bbs.httpOnly);
  EXPECT_FALSE(bbs.includeSubdomains);
  EXPECT_EQ(listed[0].value, "root");
}

// An expired cookie is never given out, never saved, and deletes the one it would replace;
// a session cookie (expiry 0) stays.
TEST_F(CookieJarTest, ExpiredCookiesAreDropped) {
  ASSERT_TRUE(saveJarCookies(db,
                             {cookie("a.com", "old", "1", kNow + 10), cookie("a.com", "gone", "1", kNow + 10),
                              cookie("a.com", "session", "1", 0)},
                             kNow));
  EXPECT_EQ(names(jarCookiesForHost(db, "a.com", nullptr, kNow + 10)), "a.com:session=1");
  ASSERT_TRUE(saveJarCookies(db, {cookie("a.com", "dead", "1", kNow - 1)}, kNow));
  EXPECT_EQ(scalar("select group_concat(name) from cookiejar"), "gone,old,session");
  ASSERT_TRUE(saveJarCookies(db, {cookie("a.com", "gone", "x", kNow - 1)}, kNow + 20));
  EXPECT_EQ(scalar("select group_concat(name) from cookiejar"), "session");
}

TEST_F(CookieJarTest, AHostGetsItsOwnCookiesAndThoseOfParentsThatIncludeSubdomains) {
  ASSERT_TRUE(saveJarCookies(
      db,
      {cookie("example.com", "wide", "1", 0, true), cookie("example.com", "narrow", "1", 0, false),
       cookie("bbs.example.com", "own", "1"), cookie("other.bbs.example.com", "child", "1", 0, true),
       cookie("badexample.com", "lookalike", "1", 0, true), cookie("com", "tld", "1", 0, false)},
      kNow));
  const struct {
    const char* host;
    const char* expected;
  } cases[] = {
      {"bbs.example.com", "bbs.example.com:own=1,example.com:wide=1"},
      {"BBS.Example.COM", "bbs.example.com:own=1,example.com:wide=1"},
      {"example.com", "example.com:narrow=1,example.com:wide=1"},
      {"x.other.bbs.example.com", "example.com:wide=1,other.bbs.example.com:child=1"},
      {"badexample.com", "badexample.com:lookalike=1"},
      {"unknown.org", ""},
      {"", ""},
  };
  for (const auto& one : cases) {
    Status status = Status::failure("unset");
    EXPECT_EQ(names(jarCookiesForHost(db, one.host, &status, kNow)), one.expected) << one.host;
    EXPECT_TRUE(status) << one.host;
  }
  EXPECT_EQ(names(listJarCookies(db, "bbs.example.com", nullptr, kNow)),
            "bbs.example.com:own=1,other.bbs.example.com:child=1");
}

// What a fetch sent and its cookie engine no longer holds, the site deleted; what the engine
// holds is saved; cookies of other hosts stay.
TEST_F(CookieJarTest, AWriteBackDeletesTheCookiesTheSiteDropped) {
  const std::vector<JarCookie> sent = {cookie("a.com", "sid", "1"), cookie("a.com", "theme", "dark")};
  ASSERT_TRUE(saveJarCookies(db, sent, kNow));
  ASSERT_TRUE(saveJarCookies(db, {cookie("b.com", "sid", "b")}, kNow));
  ASSERT_TRUE(
      writeBackJarCookies(db, sent, {cookie("a.com", "sid", "2"), cookie("a.com", "new", "n")}, kNow));
  EXPECT_EQ(names(listJarCookies(db, "", nullptr, kNow)), "a.com:new=n,a.com:sid=2,b.com:sid=b");
}

// A fetch that changed nothing writes nothing: the jar is left as it is, even a row changed
// behind its back.
TEST_F(CookieJarTest, AnUnchangedWriteBackWritesNothing) {
  const std::vector<JarCookie> sent = {cookie("a.com", "sid", "1", kNow + 50),
                                       cookie("a.com", "theme", "dark")};
  ASSERT_TRUE(saveJarCookies(db, sent, kNow));
  ASSERT_TRUE(db.runStatement("UPDATE cookiejar SET value='changed' WHERE name='theme'"));
  const std::vector<JarCookie> reordered = {sent[1], sent[0]};
  ASSERT_TRUE(writeBackJarCookies(db, sent, reordered, kNow));
  EXPECT_EQ(scalar("select value from cookiejar where name='theme'"), "changed");
  std::vector<JarCookie> renewed = reordered;
  renewed[1].expiry = kNow + 100;
  ASSERT_TRUE(writeBackJarCookies(db, sent, renewed, kNow));
  EXPECT_EQ(scalar("select value from cookiejar where name='theme'"), "dark");
  EXPECT_EQ(scalar("select expiry from cookiejar where name='sid'"), std::to_string(kNow + 100));
}

TEST_F(CookieJarTest, ACookiesTxtIsReadIntoTheJar) {
  const std::string text =
      "# Netscape HTTP Cookie File\r\n"
      "# This is a generated file!  Do not edit.\r\n"
      "\r\n"
      ".example.com\tTRUE\t/\tFALSE\t1900000000\twide\tw\r\n"
      "#HttpOnly_bbs.example.com\tFALSE\t/forum\tTRUE\t0\tsid\tabc=def\n"
      "bbs.example.com\tFALSE\t/\tFALSE\t0\tempty\n"
      "bbs.example.com\tFALSE\t/\tFALSE\tsoon\tbadexpiry\tx\n"
      "too\tfew\tfields\n"
      "\tFALSE\t/\tFALSE\t0\tnohost\tx\n"
      "bbs.example.com\tFALSE\t/\tFALSE\t0\t\tnoname\n";
  const std::vector<JarCookie> parsed = parseNetscapeCookies(text);
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[0].host, "example.com");
  EXPECT_TRUE(parsed[0].includeSubdomains);
  EXPECT_EQ(parsed[0].expiry, 1900000000);
  EXPECT_FALSE(parsed[0].httpOnly);
  EXPECT_EQ(parsed[1].host, "bbs.example.com");
  EXPECT_TRUE(parsed[1].httpOnly);
  EXPECT_TRUE(parsed[1].secure);
  EXPECT_EQ(parsed[1].path, "/forum");
  EXPECT_EQ(parsed[1].value, "abc=def");
  EXPECT_EQ(parsed[2].name, "empty");
  EXPECT_EQ(parsed[2].value, "");
  ASSERT_TRUE(saveJarCookies(db, parsed, kNow));
  EXPECT_EQ(names(jarCookiesForHost(db, "bbs.example.com", nullptr, kNow)),
            "bbs.example.com:empty=,bbs.example.com:sid=abc=def,example.com:wide=w");
  // The line form libcurl reads gives the same cookie back.
  for (const JarCookie& one : parsed) {
    const std::optional<JarCookie> again = parseNetscapeCookieLine(netscapeCookieLine(one));
    ASSERT_TRUE(again);
    EXPECT_EQ(netscapeCookieLine(*again), netscapeCookieLine(one));
  }
  EXPECT_EQ(netscapeCookieLine(parsed[1]), "#HttpOnly_bbs.example.com\tFALSE\t/forum\tTRUE\t0\tsid\tabc=def");
}

TEST_F(CookieJarTest, AStoreNotOpenFailsWithItsCause) {
  db.closeStore();
  Status status;
  EXPECT_TRUE(jarCookiesForHost(db, "a.com", &status, kNow).empty());
  EXPECT_FALSE(status);
  EXPECT_FALSE(saveJarCookies(db, {cookie("a.com", "x", "1")}, kNow));
}

}  // namespace
}  // namespace zorvqi
