/*
 * Keeps one mutex-guarded digest and two flags that plan workers fill during rounds and the round
 * end reads. Every update first checks the calling thread's cancel flag under the lock.
 */
#include "notify/round_accumulators.h"

#include "base/cancel_flag.h"

namespace zorvqi {

void RoundAccumulators::beginRound() {
  std::lock_guard lock(mutex_);
  // Only has-new is reset here; the count and the articles wait for takeAndReset.
  hasNew_ = false;
}

void RoundAccumulators::markKeyArticleSeen() {
  std::lock_guard lock(mutex_);
  if (threadCancelled()) return;
  keyArticleSeen_ = true;
}

void RoundAccumulators::recordStored(RoundArticle article, bool remindsByPhone) {
  std::lock_guard lock(mutex_);
  if (threadCancelled()) return;
  ++digest_.storedCount;
  hasNew_ = true;
  if (remindsByPhone) digest_.articles.push_back(std::move(article));
}

void RoundAccumulators::recordStoredQuietly() {
  std::lock_guard lock(mutex_);
  if (threadCancelled()) return;
  ++digest_.storedQuietly;
  hasNew_ = true;
}

bool RoundAccumulators::hasNew() const {
  std::lock_guard lock(mutex_);
  return hasNew_;
}

bool RoundAccumulators::keyArticleSeen() const {
  std::lock_guard lock(mutex_);
  return keyArticleSeen_;
}

RoundDigest RoundAccumulators::peek() const {
  std::lock_guard lock(mutex_);
  RoundDigest digest = digest_;
  digest.keyArticleSeen = keyArticleSeen_;
  return digest;
}

RoundDigest RoundAccumulators::takeAndReset() {
  std::lock_guard lock(mutex_);
  RoundDigest taken = std::move(digest_);
  // A moved-from vector has no guaranteed contents, so the digest is reset explicitly.
  digest_ = {};
  // The flag is copied and never cleared, so later rounds still see a key article seen earlier.
  taken.keyArticleSeen = keyArticleSeen_;
  return taken;
}

}  // namespace zorvqi
