/*
 * Fetches a round's pages on threads of its own ahead of the plans that use them. `items_` holds
 * one `Item` per plan in round order, each going Queued, Running, Done or straight to Gone;
 * `head_` marks the first item not Gone and starts the `maxAhead` window that `nextToStart`
 * searches, and `hosts_` keeps per host the item fetching from it and its earliest next start.
 * Fetcher threads loop in `runFetches` under `mutex_`, starting items with `fetchItem` and
 * sleeping on `fetchersWake_`. `await`, `drop` and `keepOnly` move items to Gone through `forget`
 * and wake the fetchers; a fetch's cancel flag is set only outside the lock.
 */
#include "monitor/page_prefetch.h"

#include <algorithm>

namespace zorvqi {

namespace {

// With a zero limit `nextToStart` could never pick an item (and no fetch thread would start), so
// both limits are raised to at least 1.
PrefetchLimits atLeastOneFetch(PrefetchLimits limits) {
  limits.maxFetches = std::max<std::size_t>(limits.maxFetches, 1);
  limits.maxAhead = std::max<std::size_t>(limits.maxAhead, 1);
  return limits;
}

}  // namespace

PagePrefetch::PagePrefetch(std::vector<PlanAddress> plans, Fetch fetch, PrefetchLimits limits)
    : fetch_(std::move(fetch)),
      limits_(atLeastOneFetch(limits)),
      random_(std::random_device{}()),
      programStop_([this] { wakeFetchersOnStop(); }) {
  items_.reserve(plans.size());
  for (PlanAddress& plan : plans) {
    Item item;
    item.planId = plan.planId;
    item.host = std::move(plan.host);
    items_.push_back(std::move(item));
  }
  // No more threads than fetches allowed at once or than plans: 3 plans with `maxFetches` 16 start
  // 3 threads, and no plans start none.
  const std::size_t threads = std::min(limits_.maxFetches, items_.size());
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { runFetches(); });
}

PagePrefetch::~PagePrefetch() {
  std::vector<CancelFlagPtr> flags;
  {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // Flags are gathered under the lock and cancelled after it, the same order `drop` and
      // `keepOnly` keep.
      if (CancelFlagPtr flag = forget(i)) flags.push_back(std::move(flag));
    }
  }
  // `closing_` is each fetcher's thread flag, so cancelling it makes `threadWorkAbandoned` true
  // and, once woken, every fetch loop ends before the joins.
  closing_.cancel();
  wakeFetchers(Wake::All);
  for (const CancelFlagPtr& flag : flags) flag->cancel();
  for (std::thread& thread : threads_) thread.join();
}

std::optional<PlanPage> PagePrefetch::await(int planId) {
  std::size_t index = 0;
  {
    std::lock_guard lock(mutex_);
    const std::optional<std::size_t> found = indexOf(planId);
    if (!found) return std::nullopt;
    index = *found;
  }
  // `items_` is never resized, so the pointer stays valid after the lock is released.
  Item* item = &items_[index];
  const auto arrived = [this, item] {
    std::lock_guard lock(mutex_);
    return item->stage == Stage::Done || item->stage == Stage::Gone;
  };
  // With no deadline the wait ends only on Done, Gone, or the caller's cancel or the program's
  // stop; after an early end the stage may still be Queued or Running, the page stays empty and
  // `forget` drops the plan.
  threadPump().waitUntil(arrived, Deadline::max());
  std::optional<PlanPage> page;
  CancelFlagPtr cancelled;
  {
    std::lock_guard lock(mutex_);
    if (item->stage == Stage::Done) page = std::move(item->page);
    cancelled = forget(index);
  }
  if (cancelled) cancelled->cancel();
  // The plan left the window, so one more item may now be startable and one fetcher is woken to
  // look.
  wakeFetchers(Wake::One);
  return page;
}

void PagePrefetch::drop(int planId) {
  CancelFlagPtr cancelled;
  {
    std::lock_guard lock(mutex_);
    const std::optional<std::size_t> index = indexOf(planId);
    if (!index) return;  // handed over or dropped already: nothing changes
    cancelled = forget(*index);
  }
  if (cancelled) cancelled->cancel();
  noteDropped();
}

void PagePrefetch::keepOnly(int planId) {
  std::vector<CancelFlagPtr> flags;
  {
    std::lock_guard lock(mutex_);
    for (std::size_t i = head_; i < items_.size(); ++i) {
      // Skips the kept plan and plans already gone, from `head_` on since nothing before it
      // remains.
      if (items_[i].planId == planId || items_[i].stage == Stage::Gone) continue;
      if (CancelFlagPtr flag = forget(i)) flags.push_back(std::move(flag));
    }
  }
  for (const CancelFlagPtr& flag : flags) flag->cancel();
  noteDropped();
}

void PagePrefetch::runFetches() {
  // The destructor cancels `closing_`, which is what ends this loop.
  ScopedThreadCancelFlag scope(&closing_);
  std::unique_lock lock(mutex_);
  while (!threadWorkAbandoned()) {
    Deadline wakeAt = Deadline::max();
    // `wakeAt` starts at the far future and is lowered by `nextToStart` to the earliest host start
    // that held a queued item back.
    if (const std::optional<std::size_t> next = nextToStart(SteadyClock::now(), wakeAt)) {
      fetchItem(*next, lock);
      continue;
    }
    // With nothing queued nothing more can ever start, since items are never added, so the thread
    // ends.
    if (!anyQueued()) return;
    // The fetchers sleep apart from the program's other waits: a fetch that ends wakes its
    // awaiting worker, not every idle fetcher.
    fetchersWake_.wait_until(lock, std::min(wakeAt, SteadyClock::now() + kLongestUnwokenSleep));
  }
}

void PagePrefetch::fetchItem(std::size_t index, std::unique_lock<std::mutex>& lock) {
  // Another fetch may be startable too: one more fetcher looks, and so on down the line.
  fetchersWake_.notify_one();
  Item& item = items_[index];
  item.stage = Stage::Running;
  // Holding the host makes `nextToStart` skip every other item for it until `releaseHost` runs.
  hosts_[item.host].fetching = index;
  // Counts the fetch until it returns even if dropped meanwhile, so `maxFetches` bounds the
  // transfers really under way.
  ++running_;
  const CancelFlagPtr flag = item.flag;
  const int planId = item.planId;
  // The fetch runs unlocked under its own cancel flag, so a drop can cancel it while it transfers.
  lock.unlock();
  PlanPage page;
  {
    ScopedThreadCancelFlag fetching(flag.get());
    page = fetch_(planId);
  }
  lock.lock();
  --running_;
  // A fetch forgotten meanwhile is Gone: its page is discarded, and `forget` has already freed the
  // host.
  if (item.stage == Stage::Running) {
    item.stage = Stage::Done;
    item.page = std::move(page);
    releaseHost(index);
  }
  lock.unlock();
  // Wakes the awaiting worker outside the lock; the lock is taken again because `runFetches`
  // expects it held.
  wakeAllWaits();
  lock.lock();
}

std::optional<std::size_t> PagePrefetch::nextToStart(Deadline now, Deadline& wakeAt) {
  if (running_ >= limits_.maxFetches) return std::nullopt;
  // While the first plan waits for its fetch to start, one fetch stays free for it.
  const bool headWaits = head_ < items_.size() && items_[head_].stage == Stage::Queued;
  // With `maxFetches` 16 and 15 running while the head is still queued, 15 + 1 < 16 fails, so only
  // the head itself may start.
  const bool othersMayStart = !headWaits || running_ + 1 < limits_.maxFetches;
  const std::size_t end = std::min(items_.size(), head_ + limits_.maxAhead);
  for (std::size_t i = head_; i < end; ++i) {
    const Item& item = items_[i];
    if (item.stage != Stage::Queued || (i != head_ && !othersMayStart)) continue;
    const Host& host = hosts_[item.host];
    // Busy hosts are skipped without lowering `wakeAt`: their release wakes the fetchers anyway.
    if (host.fetching) continue;
    if (host.nextStart > now) {
      wakeAt = std::min(wakeAt, host.nextStart);
      continue;
    }
    return i;
  }
  return std::nullopt;
}

bool PagePrefetch::anyQueued() const {
  return std::any_of(items_.begin() + static_cast<std::ptrdiff_t>(head_), items_.end(),
                     [](const Item& item) { return item.stage == Stage::Queued; });
}

CancelFlagPtr PagePrefetch::forget(std::size_t index) {
  Item& item = items_[index];
  const Stage was = item.stage;
  item.stage = Stage::Gone;
  item.page.reset();
  while (head_ < items_.size() && items_[head_].stage == Stage::Gone) ++head_;
  // Only a running fetch needs cancelling and its host freed; a Done item freed the host in
  // `fetchItem`, and a Queued one never held it.
  if (was != Stage::Running) return nullptr;
  releaseHost(index);
  return item.flag;
}

void PagePrefetch::releaseHost(std::size_t index) {
  Host& host = hosts_[items_[index].host];
  // Does nothing unless this item holds the host, so a later item's hold is never freed by
  // mistake.
  if (host.fetching != index) return;
  host.fetching.reset();
  host.nextStart = SteadyClock::now() + gapWithJitter();
}

std::chrono::milliseconds PagePrefetch::gapWithJitter() {
  const auto gap = limits_.hostGap.count();
  // `hostGap` 1000 ms gives 1000 to 1200 ms, since the jitter reaches a fifth of the gap; a zero
  // or negative gap gives 0 with no jitter.
  if (gap <= 0) return std::chrono::milliseconds(0);
  std::uniform_int_distribution<long long> jitter(0, gap / 5);
  return std::chrono::milliseconds(gap + jitter(random_));
}

std::optional<std::size_t> PagePrefetch::indexOf(int planId) const {
  for (std::size_t i = head_; i < items_.size(); ++i) {
    // Gone items are skipped, so a plan handed over or dropped is not found again.
    if (items_[i].planId == planId && items_[i].stage != Stage::Gone) return i;
  }
  return std::nullopt;
}

void PagePrefetch::wakeFetchers(Wake which) {
  // Under the lock: a fetcher between its look and its sleep would miss the call otherwise.
  std::lock_guard lock(mutex_);
  if (which == Wake::All)
    fetchersWake_.notify_all();
  else
    fetchersWake_.notify_one();
}

void PagePrefetch::wakeFetchersOnStop() {
  // The hook may fire for any wake, so it acts only once the program is stopping.
  if (programStopping()) wakeFetchers(Wake::All);
}

// A dropped plan's await ends, and its host and place ahead may serve other plans.
void PagePrefetch::noteDropped() {
  wakeFetchers(Wake::All);
  wakeAllWaits();
}

}  // namespace zorvqi
