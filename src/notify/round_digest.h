// What a round hands its reminder channels: the articles it stored for the phone channels,
// with their plan, title, address, extra info, time and key flag, and the counts.
//
// Contract: a digest is a value; each channel formats its own message from it. `articles`
// holds the stored articles the phone rule let through (keyword_rules.h `remindsByPhone`), in
// the order the workers stored them; `storedCount` counts every article the round stored,
// whether it reminds by phone or not, but those stored quietly. A digest with a `notice` is a test message:
// the channel sends that text instead of articles. Thread safety: a value type.
#pragma once

#include <string>
#include <vector>

namespace zorvqi {

struct RoundArticle {
  int planId = 0;
  std::string planName;
  std::string title;
  std::string address;
  std::string extra;
  std::string time;  // short time text of the store
  bool key = false;
  bool operator==(const RoundArticle&) const = default;
};

struct RoundDigest {
  int storedCount = 0;
  int storedQuietly = 0;        // articles stored without a reminder (a plan's first run), not in storedCount
  bool keyArticleSeen = false;  // the program's key-article-seen flag when the round ended
  std::vector<RoundArticle> articles;
  // Articles of earlier failed deliveries that were dropped past the carry's limits, oldest first.
  int droppedEarlier = 0;
  std::string notice;
};

// The test message of every channel.
inline constexpr const char* kTestNotice = "zorvqi 测试消息";

inline RoundDigest testDigest() {
  RoundDigest digest;
  digest.notice = kTestNotice;
  return digest;
}

}  // namespace zorvqi
