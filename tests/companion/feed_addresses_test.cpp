/*
 * Tests the pure address helpers of the feed service: reading a request path into a format and
 * scope, rebuilding a path from them, reading the "n" count, and building the base addresses a
 * reader is given. Each table case either names the exact request a path asks for or marks it as
 * refused. Every valid feed path must come back unchanged through feedPath.
 */
#include "companion/feed_addresses.h"

#include <gtest/gtest.h>

#include "companion/feed_settings.h"

namespace zorvqi {
namespace {

// One expected outcome per path; format is compared only when valid is true, and kind and id only
// for formats other than OPML.
struct PathCase {
  const char* path;
  bool valid;
  FeedFormat format;
  FeedScopeKind kind;
  int id;
};

TEST(FeedPaths, ReadWhatEachPathAsksFor) {
  for (const PathCase& c : {
           PathCase{"/feed/all.xml", true, FeedFormat::Atom, FeedScopeKind::All, 0},
           PathCase{"/feed/all.json", true, FeedFormat::Json, FeedScopeKind::All, 0},
           PathCase{"/feed/plan/12.xml", true, FeedFormat::Atom, FeedScopeKind::Plan, 12},
           PathCase{"/feed/category/3.json", true, FeedFormat::Json, FeedScopeKind::Category, 3},
           PathCase{"/plans.opml", true, FeedFormat::Opml, FeedScopeKind::All, 0},
           PathCase{"/feed/all2.xml", false, {}, {}, 0},
           PathCase{"/feed/plan/.xml", false, {}, {}, 0},
           PathCase{"/feed/plan/1x.xml", false, {}, {}, 0},
           PathCase{"/feed/plan/+1.xml", false, {}, {}, 0},
           PathCase{"/feed/plan/1234567890.xml", false, {}, {}, 0},
           PathCase{"/feed/plan/1.rss", false, {}, {}, 0},
           PathCase{"/feed/plan/1", false, {}, {}, 0},
           PathCase{"/feed/plan/1.xml/", false, {}, {}, 0},
           PathCase{"/feed/category/1.1.xml", false, {}, {}, 0},
           PathCase{"/plans.opml/", false, {}, {}, 0},
           PathCase{"feed/all.xml", false, {}, {}, 0},
       }) {
    // Reading and then rebuilding with feedPath must give back the same text, so the parser
    // accepts only what the builder would write; a trailing slash, a sign, a dot in the id or a
    // missing leading slash each make reading fail.
    const auto request = parseFeedPath(c.path);
    ASSERT_EQ(request.has_value(), c.valid) << c.path;
    if (!request) continue;
    EXPECT_EQ(request->format, c.format) << c.path;
    // The OPML list has no scope, so its kind, id and rebuilt path are not checked.
    if (c.format == FeedFormat::Opml) continue;
    EXPECT_EQ(request->scope.kind, c.kind) << c.path;
    EXPECT_EQ(request->scope.id, c.id) << c.path;
    EXPECT_EQ(feedPath(request->scope, request->format), c.path);
  }
}

// Empty asks for the default; values past the maximum clamp to it, even ones too long for any
// integer; leading zeros are read as decimal, so "0000000000007" gives 7, while zero, all zeros,
// signs, spaces, exponents and hex are refused.
TEST(FeedPaths, CountIsBoundedAndNumeric) {
  EXPECT_EQ(feedCount(""), kDefaultFeedCount);
  EXPECT_EQ(feedCount("1"), 1);
  EXPECT_EQ(feedCount("1000"), 1000);
  EXPECT_EQ(feedCount("1001"), kMaxFeedCount);
  EXPECT_EQ(feedCount("99999999999999999999"), kMaxFeedCount);
  EXPECT_EQ(feedCount("0000000000007"), 7);
  for (const char* bad : {"0", "-5", "ten", "5 ", "1e3", "00000000000000", "+5", "0x10"})
    EXPECT_FALSE(feedCount(bad)) << bad;
}

TEST(FeedPaths, BaseAddressCarriesTheTokenOnlyWhenShared) {
  FeedSettings settings;
  settings.port = 18930;
  settings.token = "00112233445566778899aabbccddeeff";
  // Unshared, the base is loopback and the port; shared, "/s/" and the token are appended, and
  // every network address keeps that token path but never names loopback.
  EXPECT_EQ(feedBaseAddress(settings), "http://127.0.0.1:18930");
  settings.shared = true;
  EXPECT_EQ(feedBaseAddress(settings), "http://127.0.0.1:18930/s/00112233445566778899aabbccddeeff");
  for (const std::string& address : networkBaseAddresses(settings)) {
    EXPECT_EQ(address.rfind("http://", 0), 0u) << address;
    EXPECT_EQ(address.find("127.0.0.1"), std::string::npos) << address;
    EXPECT_NE(address.find(":18930/s/00112233445566778899aabbccddeeff"), std::string::npos) << address;
  }
}

}  // namespace
}  // namespace zorvqi
