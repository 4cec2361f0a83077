/*
 * Tests how feed settings are read from and written to an ini file through SettingsFile. It covers
 * the default port, the sharing switch, and a 32-character token that is made and saved on first
 * read. It also covers renewing the token, replacing a stored token of the wrong length, and what
 * is reported when the file cannot be written.
 */
#include "companion/feed_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/settings_file.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

// An empty settings file gives the default port, sharing off and a new 32-character token. The
// token is written back, so tokenKept is true and a second read returns the same token.
TEST(FeedSettings, ATokenIsMadeOnFirstUseAndKept) {
  testing::TempDir dir;
  const SettingsFile settings(dir.file("zorvqi.ini"));
  const FeedSettings first = readFeedSettings(settings);
  EXPECT_EQ(first.port, kDefaultFeedPort);
  EXPECT_FALSE(first.shared);
  ASSERT_EQ(first.token.size(), 32u);
  EXPECT_TRUE(first.tokenKept);
  EXPECT_EQ(readFeedSettings(settings).token, first.token);

  // renewFeedToken hands the new token out through its string argument, and the next read returns
  // that same token from the file.
  std::string renewed;
  ASSERT_TRUE(renewFeedToken(settings, renewed));
  EXPECT_NE(renewed, first.token);
  EXPECT_EQ(readFeedSettings(settings).token, renewed);
  // Two calls in a row give different tokens.
  EXPECT_NE(newFeedToken(), newFeedToken());
}

TEST(FeedSettings, ReadsPortAndSwitchAndReplacesAMalformedToken) {
  testing::TempDir dir;
  const SettingsFile settings(dir.file("zorvqi.ini"));
  struct Case {
    const char* port;
    int expected;
  };
  // 20000 and the upper edge 65535 are kept. 0, 65536 and text that is not a number all fall back
  // to kDefaultFeedPort.
  for (const Case& c : {Case{"20000", 20000}, Case{"0", kDefaultFeedPort}, Case{"65536", kDefaultFeedPort},
                        Case{"abc", kDefaultFeedPort}, Case{"65535", 65535}}) {
    ASSERT_TRUE(settings.write(kConfigSection, "订阅端口", c.port));
    EXPECT_EQ(readFeedSettings(settings).port, c.expected) << c.port;
  }
  ASSERT_TRUE(writeFeedSharing(settings, true));
  EXPECT_TRUE(readFeedSettings(settings).shared);
  ASSERT_TRUE(writeFeedSharing(settings, false));
  EXPECT_FALSE(readFeedSettings(settings).shared);
  // A stored token that is not 32 characters long is replaced on read, and the replacement is
  // written back under the same key.
  ASSERT_TRUE(settings.write(kConfigSection, "订阅令牌", "short"));
  const FeedSettings replaced = readFeedSettings(settings);
  EXPECT_EQ(replaced.token.size(), 32u);
  EXPECT_EQ(settings.read(kConfigSection, "订阅令牌"), replaced.token);
}

TEST(FeedSettings, ATokenThatCannotBeKeptStillServesAndSaysSo) {
  testing::TempDir dir;
  // The ini path lies inside a folder that does not exist, so every write fails.
  const SettingsFile settings((dir.path() / "missing" / "zorvqi.ini").string());
  // A token is still made for this run, but tokenKept reports that it could not be saved.
  const FeedSettings feed = readFeedSettings(settings);
  EXPECT_EQ(feed.token.size(), 32u);
  EXPECT_FALSE(feed.tokenKept);
  std::string token = "unchanged";
  // When saving fails, the renewal reports failure and leaves the caller's string as it was.
  const Status renewed = renewFeedToken(settings, token);
  EXPECT_FALSE(renewed);
  EXPECT_EQ(token, "unchanged");
}

}  // namespace
}  // namespace zorvqi
