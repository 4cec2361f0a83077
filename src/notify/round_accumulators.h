// What the rounds collect for their reminders: the stored count, the has-new flag, the
// key-article-seen flag and the stored articles that remind by phone. The count holds only
// the articles that remind; those stored quietly are counted apart.
//
// Contract: one set per program (in its `ProgramState`), filled by the plan workers of every
// round that runs and read at round end. Each part is reset at its own point: the
// has-new flag when a round starts (`beginRound`), the count and the articles at the round-end
// reminder (`takeAndReset`, which reads and resets in one step, so an article recorded
// meanwhile is never lost between the read and the reset), the key-article-seen flag never (it
// lasts for the program's life). Every update of one article is made under one lock. A worker
// abandoned by its round (its thread's cancel flag is set, base/cancel_flag.h) records nothing:
// the flag is checked under the lock, so an article it was still handling when its round gave
// up on it is neither counted nor reminded. Thread safety: every member may be called from any
// thread.
#pragma once

#include <mutex>

#include "notify/round_digest.h"

namespace zorvqi {

class RoundAccumulators {
 public:
  void beginRound();
  void markKeyArticleSeen();
  // One stored article: count + 1, has-new set, and the article kept for the phone channels
  // when the phone rule lets it through.
  void recordStored(RoundArticle article, bool remindsByPhone);
  // One article stored without a reminder (a plan's quiet first run): has-new set and
  // `storedQuietly` + 1, the count and the articles untouched.
  void recordStoredQuietly();

  bool hasNew() const;
  bool keyArticleSeen() const;
  // The digest so far (`keyArticleSeen` filled in), without resetting it.
  RoundDigest peek() const;
  RoundDigest takeAndReset();

 private:
  mutable std::mutex mutex_;
  RoundDigest digest_;
  bool hasNew_ = false;
  bool keyArticleSeen_ = false;
};

}  // namespace zorvqi
