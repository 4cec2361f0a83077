/*
 * Wraps a push service so failed deliveries are carried. The carry is read lazily from the store
 * under the channel's mutex and put ahead of each round's articles. It is emptied on success, or
 * grown, aged and capped on failure, and written back after every delivery.
 */
#include "notify/carried_channel.h"

#include "base/clock_seconds.h"

namespace zorvqi {
namespace {

RoundArticle roundArticleOf(const CarriedArticle& a) {
  return RoundArticle{a.planId, a.planName, a.title, a.url, a.other, a.addTime, a.key};
}

CarriedArticle carriedArticleOf(const RoundArticle& a, std::int64_t failedAt) {
  return CarriedArticle{failedAt, a.planId, a.planName, a.title, a.address, a.extra, a.time, a.key};
}

}  // namespace

ChannelCarry& CarriedChannel::carry() const {
  // Read only on the first use; later calls return the same carry, which deliver changes in place.
  if (!carry_) {
    ensureUndeliveredTables(database_);
    carry_ = readCarry(database_, name());
  }
  return *carry_;
}

bool CarriedChannel::sends(const ReminderSettings& settings, const RoundDigest& digest) const {
  if (service_.sends(settings, digest)) return true;
  std::lock_guard lock(mutex_);
  return !carry().articles.empty();
}

RoundDigest CarriedChannel::withCarried(const RoundDigest& digest, const ChannelCarry& carried) const {
  RoundDigest merged = digest;
  merged.articles.clear();
  for (const CarriedArticle& article : carried.articles) merged.articles.push_back(roundArticleOf(article));
  merged.articles.insert(merged.articles.end(), digest.articles.begin(), digest.articles.end());
  // storedCount adds the carried articles so the message counts both; for example, 3 new and 2
  // carried give 5.
  merged.storedCount = digest.storedCount + static_cast<int>(carried.articles.size());
  merged.droppedEarlier = carried.dropped;
  return merged;
}

void CarriedChannel::keepFailed(ChannelCarry& kept, const RoundDigest& digest) const {
  const std::int64_t now = clockSeconds(clock_.now());
  for (const RoundArticle& article : digest.articles) kept.articles.push_back(carriedArticleOf(article, now));
  std::size_t drop = 0;
  while (drop < kept.articles.size() && now - kept.articles[drop].failedAt > limits_.maxAgeSeconds) ++drop;
  if (kept.articles.size() - drop > limits_.maxArticles) drop = kept.articles.size() - limits_.maxArticles;
  kept.articles.erase(kept.articles.begin(), kept.articles.begin() + static_cast<std::ptrdiff_t>(drop));
  kept.dropped += static_cast<int>(drop);
}

Delivery CarriedChannel::deliver(const RoundDigest& digest) const {
  if (!digest.notice.empty()) return service_.deliver(digest);
  std::lock_guard lock(mutex_);
  ChannelCarry& kept = carry();
  Delivery delivery = service_.deliver(withCarried(digest, kept));
  const std::string label = service_.label();
  if (delivery.outcome) {
    if (kept.failing) delivery.lines.push_back("推送已恢复（" + label + "）");
    // Resetting to an empty carry clears the articles, the dropped count and the failing flag
    // together.
    kept = {};
  } else {
    if (!kept.failing) delivery.lines.push_back("推送失败（" + label + "）：" + delivery.outcome.cause());
    kept.failing = true;
    keepFailed(kept, digest);
  }
  writeCarry(database_, name(), kept);
  return delivery;
}

}  // namespace zorvqi
