// A round's pages fetched ahead: while the round runs its plans one after the other, the
// pages of the plans after the current one are already being fetched, politely.
//
// Contract: a `PagePrefetch` is given the round's plans in the round's order, each with the
// host of its page, and the fetch of one plan's page. It fetches them on threads of its own,
// in that order as far as these rules let it: at most `maxFetches` fetches at once; never two
// at once to one host; after a fetch from a host ends or is dropped, the next one to that host waits
// `hostGap` and a random part of up to a fifth of it; only the `maxAhead` plans from the first
// one not yet handed over or dropped are fetched (a slow round holds a bounded number of
// pages); and while that first plan waits for its fetch to start, the others leave one fetch
// free for it.
// - `await` waits for the plan's page through the calling thread's wait (event_pump.h) and
//   hands it over, once. It gives nothing for a plan it was not given or that was handed over
//   or dropped, and when the wait ends early (the caller was cancelled, the program stops),
//   which also drops the plan.
// - `drop` forgets a plan: a fetch of it not yet started never starts, one under way is
//   cancelled, its page is let go. `keepOnly` drops every plan but one (a stopped round whose
//   current plan still runs).
// - Each fetch runs under a cancel flag of its own as its thread's flag (cancel_flag.h), so
//   a dropped fetch ends at its next step; the fetch function is called on the prefetch's
//   threads, several at once for different hosts.
// - The destructor drops every plan and joins the threads; once the program stops, no new
//   fetch starts.
// - Idle fetch threads sleep on the prefetch's own condition, so the end of a fetch wakes the
//   plan's awaiting worker and not them; a drop, an await and the program's stop wake them.
// Thread safety: every member may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/cancel_flag.h"
#include "base/event_pump.h"
#include "monitor/plan_page_fetch.h"

namespace zorvqi {

struct PrefetchLimits {
  std::size_t maxFetches = 16;
  std::size_t maxAhead = 16;
  std::chrono::milliseconds hostGap{1000};
};

struct PlanAddress {
  int planId = 0;
  std::string host;
};

class PagePrefetch {
 public:
  using Fetch = std::function<PlanPage(int planId)>;

  PagePrefetch(std::vector<PlanAddress> plans, Fetch fetch, PrefetchLimits limits = {});
  ~PagePrefetch();
  PagePrefetch(const PagePrefetch&) = delete;
  PagePrefetch& operator=(const PagePrefetch&) = delete;

  std::optional<PlanPage> await(int planId);
  void drop(int planId);
  void keepOnly(int planId);

 private:
  enum class Stage { Queued, Running, Done, Gone };
  enum class Wake { One, All };
  struct Item {
    int planId = 0;
    std::string host;
    Stage stage = Stage::Queued;
    CancelFlagPtr flag = std::make_shared<CancelFlag>();
    std::optional<PlanPage> page;
  };
  struct Host {
    std::optional<std::size_t> fetching;  // the item whose fetch holds the host
    Deadline nextStart{};
  };

  void runFetches();
  void fetchItem(std::size_t index, std::unique_lock<std::mutex>& lock);
  std::optional<std::size_t> nextToStart(Deadline now, Deadline& wakeAt);
  bool anyQueued() const;
  // Under the lock: marks the item gone and hands back its flag when a fetch is to be
  // cancelled; the host is free again at once (after its gap), not when the transfer notices.
  CancelFlagPtr forget(std::size_t index);
  void releaseHost(std::size_t index);
  std::chrono::milliseconds gapWithJitter();
  std::optional<std::size_t> indexOf(int planId) const;
  void wakeFetchers(Wake which);
  void wakeFetchersOnStop();
  void noteDropped();

  const Fetch fetch_;
  const PrefetchLimits limits_;
  std::mutex mutex_;
  std::vector<Item> items_;  // never resized after construction
  std::map<std::string, Host> hosts_;
  std::size_t head_ = 0;                  // the first item not gone
  std::size_t running_ = 0;               // fetches under way, dropped ones included
  std::condition_variable fetchersWake_;  // idle fetchers sleep here, under mutex_
  std::minstd_rand random_;
  CancelFlag closing_;
  WakeHook programStop_;  // after what it touches: it may be called from the first moment
  std::vector<std::thread> threads_;
};

}  // namespace zorvqi
