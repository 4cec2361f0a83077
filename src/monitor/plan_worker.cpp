#include "monitor/plan_worker.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/cancel_flag.h"
#include "base/event_pump.h"
#include "extract/caller_steps.h"
#include "extract/compose_field.h"
#include "extract/find_matches.h"
#include "extract/match_plan.h"
#include "fetch/fetch_report.h"
#include "monitor/monitor_view.h"
#include "monitor/plan_page_fetch.h"
#include "monitor/program_state.h"
#include "monitor/safe_last_id.h"
#include "notify/keyword_rules.h"
#include "store/article_store.h"
#include "store/plan.h"
#include "text/now_text.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr int kCacheReplaceEvery = 20;
// A batch of new articles is stored once it holds this many, or once its first is this old.
constexpr std::size_t kBatchArticles = 100;
constexpr std::chrono::milliseconds kBatchAge{200};

PlanOutcome outcomeOf(RegionStatus status) {
  return status == RegionStatus::EmptyRegion ? PlanOutcome::NoRegion : PlanOutcome::NothingFetched;
}

constexpr std::string_view kStoreFailedPrefix = "文章入库失败：";

// A new article kept for the batch being built: stored with it, then shown.
struct StagedArticle {
  ArticleFields fields;
  std::string address;  // look-up mode: what the cache takes once stored
  std::string time;
  bool key = false;
};

// The state of one run, besides the plan's own record.
class WorkerRun {
 public:
  WorkerRun(Plan& plan, ProgramState& state, MonitorView& view, const WorkerPacing& pacing,
            std::vector<std::int64_t> storedAbove)
      : plan_(plan),
        state_(state),
        database_(state.database),
        view_(view),
        pacing_(pacing),
        articleRule_{plan.titleField,   plan.idField,  plan.urlTemplate, plan.urlRefs,
                     plan.infoTemplate, plan.infoRefs, plan.decodeMode,  plan.url},
        startLastId_(plan.lastId),
        roundMax_(plan.lastId),
        storedAbove_(storedAbove.begin(), storedAbove.end()) {}

  PlanRun run(PagePrefetch* fetchedAhead) {
    const std::string id = decimalText(plan_.id);
    view_.appendRawStatus("\r\n开始提取 方案" + id + " 的新文章 ---- " + nowText(TimeForm::Short));
    view_.appendRawStatus("\r\n正在 采集源码");
    const PlanPage page = planPage(plan_, state_, fetchedAhead);
    if (threadWorkAbandoned()) return {};
    if (!page.cookieJar) view_.appendStatus(page.cookieJar.cause());
    const FetchReport& fetched = page.report;
    // An unchanged page: nothing to match, and the cache and last id stay as they are.
    if (fetched.notModified) {
      view_.appendRawStatus("、页面未变化");
      return {PlanOutcome::Read, RunHealth{RunVerdict::Ok, fetched.httpStatus, {}, {}}};
    }
    const PlanMatch matched =
        matchPlan(ExtractCaller::PlanWorker, {plan_.startMarker, plan_.endMarker, plan_.rule}, fetched.text);
    if (matched.regionStatus != RegionStatus::Ready) {
      view_.appendStatus(std::string(failureMessage(ExtractCaller::PlanWorker, matched.regionStatus)));
      return {outcomeOf(matched.regionStatus), judgeRun(fetched, plan_, matched.regionStatus, 0)};
    }
    view_.appendRawStatus("、匹配文章");
    const std::vector<Match>& matches = matched.found.matches;
    view_.appendRawStatus(" 取到 " + decimalText(static_cast<std::int64_t>(matches.size())) + " 篇文章");
    if (matched.found.capped) view_.appendStatus(std::string(kTooManyMatchesMessage));
    const RunHealth health = judgeRun(fetched, plan_, matched.regionStatus, matches.size());
    if (matches.empty()) return {PlanOutcome::NoMatch, health};

    if (compareIdMode()) {
      prepareLastIds(matches);
    } else {
      prepareCache(static_cast<int>(matches.size()));
    }
    for (auto it = matches.rbegin(); it != matches.rend() && storeFailure_.ok(); ++it) {
      if (threadWorkAbandoned() || !handleMatch(*it)) return {};
      if (batchIsDue() && !storeBatch()) return {};
    }
    if (!storeBatch() || threadWorkAbandoned()) return {};
    // A run that only met what a cut run stored finishes that run's record.
    if (storeFailure_ && (storedCount_ > 0 || resumed_)) recordLatest(matches.front());
    updateCache();
    view_.appendRawStatus("\r\n任务" + id + "执行结束（" + decimalText(plan_.cacheCounter) +
                          "），新文章数：" + decimalText(storedCount_) + "----" + nowText(TimeForm::Short));
    if (quiet_ && *quiet_ && storedCount_ > 0) {
      view_.appendStatus("方案" + id + "（" + plan_.name + "）首次运行：已记录" + decimalText(storedCount_) +
                         "篇现有文章");
    }
    if (!storeFailure_) return storeFailedRun(fetched.httpStatus);
    // Kept only now that everything is stored; a failed write costs the next run a whole fetch.
    keepPageValidators(database_, plan_, page);
    return {PlanOutcome::Read, health};
  }

 private:
  bool compareIdMode() const { return plan_.comparesIds(); }

  void prepareLastIds(const std::vector<Match>& matches) {
    std::vector<std::int64_t> ids;
    ids.reserve(matches.size());
    for (const Match& match : matches) ids.push_back(articleId(articleRule_, match));
    lastIds_.emplace(startLastId_, ids);
  }

  void prepareCache(int matchCount) {
    if (plan_.cacheCounter == 0) {
      // A failed read leaves the cache empty: every address is then asked of the store.
      std::vector<std::string> newest;
      newestAddresses(database_, plan_.id, matchCount + 3, newest);
      plan_.urlCache.clear();
      plan_.urlCache.reserve(newest.size());
      for (std::string& address : newest) plan_.urlCache.insert(std::move(address));
      plan_.cacheCounter = 1;
      reloaded_ = true;
    } else if (plan_.cacheCounter == kCacheReplaceEvery) {
      plan_.cacheCounter = 1;
      reloaded_ = true;
    }
    if (reloaded_) seenThisRun_.reserve(static_cast<std::size_t>(matchCount));
  }

  // The match's id (compare-id mode) or address (look-up mode), and whether it is new;
  // nothing when the store could not be asked.
  std::optional<bool> isNew(const Match& match, std::int64_t& articleIdOut, std::string& addressOut) {
    if (compareIdMode()) {
      articleIdOut = articleId(articleRule_, match);
      if (articleIdOut <= startLastId_) return false;
      if (articleIdOut > roundMax_) roundMax_ = articleIdOut;
      if (storedAbove_.count(articleIdOut) == 0) return true;
      lastIds_->handle(articleIdOut);  // stored by a run cut short
      resumed_ = true;
      return false;
    }
    addressOut = articleAddress(articleRule_, match);
    if (plan_.urlCache.count(addressOut) != 0 || stagedAddresses_.count(addressOut) != 0) return false;
    int stored = 0;
    if (Status asked = database_.countArticlesWithUrl(addressOut, stored); !asked) {
      noteStoreFailure(asked);
      return std::nullopt;
    }
    return stored == 0;
  }

  // False once the run was abandoned; a failed store ends the walk through `storeFailure_`.
  bool handleMatch(const Match& match) {
    std::int64_t articleId = 0;
    std::string address;
    const std::optional<bool> fresh = isNew(match, articleId, address);
    if (!fresh) return true;
    if (!*fresh) {
      rememberAddress(std::move(address), false);
      return true;
    }
    const ArticleFields article = workerArticle(articleRule_, match);
    const auto settings = state_.reminderSettings.current();
    const ArticleJudgement judgement = judgeArticle(*settings, article.title);
    if (judgement.dropped) {
      if (judgement.key) state_.accumulators.markKeyArticleSeen();
      if (lastIds_) lastIds_->handle(articleId);
      rememberAddress(std::move(address), true);
      return true;
    }
    if (!quiet_ && !decideQuiet(*settings)) return true;
    if (lastIds_) lastIds_->handle(articleId);
    if (!compareIdMode()) stagedAddresses_.insert(address);
    if (batch_.empty()) batchStarted_ = SteadyClock::now();
    batch_.push_back(StagedArticle{article, std::move(address), nowText(TimeForm::Short), judgement.key});
    return true;
  }

  // A run of a plan that has never stored an article stores what its page holds without
  // reminding it, unless the settings ask for reminders then too. False when the store could
  // not be asked (the walk ends through `storeFailure_`).
  bool decideQuiet(const ReminderSettings& settings) {
    if (settings.remindFirstRun || plan_.lastId != 0 || !storedAbove_.empty()) {
      quiet_ = false;
      return true;
    }
    bool has = false;
    if (Status asked = planHasArticles(database_, plan_.id, has); !asked) {
      noteStoreFailure(asked);
      return false;
    }
    quiet_ = !has;
    return true;
  }

  bool batchIsDue() const {
    return !batch_.empty() &&
           (batch_.size() >= kBatchArticles || SteadyClock::now() - batchStarted_ >= kBatchAge);
  }

  // Stores the batch in one transaction, then shows its articles in the order they were
  // found. In compare-id mode the batch carries the last id the run can vouch for, which
  // moves on, in the row and in memory, only when the batch is stored (after a failed store
  // the run stores nothing more, so `lastIds_` is not asked again). False once the run was
  // abandoned; a failed store ends the walk through `storeFailure_`.
  bool storeBatch() {
    if (batch_.empty()) return true;
    std::vector<StagedArticle> batch = std::move(batch_);
    batch_.clear();
    stagedAddresses_.clear();
    if (!noteStored(storeStaged(batch))) return !threadWorkAbandoned();
    if (lastIds_) plan_.lastId = lastIds_->value();
    const auto settings = state_.reminderSettings.current();
    for (StagedArticle& staged : batch) {
      if (threadWorkAbandoned()) return false;
      if (staged.key && !*quiet_) state_.accumulators.markKeyArticleSeen();
      rememberAddress(std::move(staged.address), true);
      show(*settings, staged.fields, staged.time, staged.key);
    }
    return true;
  }

  Status storeStaged(const std::vector<StagedArticle>& batch) {
    const auto row = [this](const StagedArticle& staged) {
      return StoredArticle{plan_.name,          plan_.id,    staged.fields.title,   staged.fields.address,
                           staged.fields.extra, staged.time, staged.key ? "2" : "0"};
    };
    if (!lastIds_) {
      std::vector<StoredArticle> rows;
      rows.reserve(batch.size());
      for (const StagedArticle& staged : batch) rows.push_back(row(staged));
      return storeArticles(database_, rows);
    }
    std::vector<IdArticle> rows;
    rows.reserve(batch.size());
    for (const StagedArticle& staged : batch) rows.push_back({row(staged), staged.fields.id});
    return storeArticlesWithLastId(database_, rows, lastIds_->value());
  }

  // Refused under the store lock once abandoned: then neither the row nor memory moves on,
  // and the round says nothing of it.
  bool noteStored(const Status& stored) {
    if (stored) return true;
    if (!threadWorkAbandoned()) noteStoreFailure(stored);
    return false;
  }

  void noteStoreFailure(const Status& failed) {
    storeFailure_ = Status::failure(std::string(kStoreFailedPrefix) + failed.cause());
    view_.appendStatus(storeFailure_.cause());
  }

  void show(const ReminderSettings& settings, const ArticleFields& article, const std::string& time,
            bool key) {
    const bool reminds = !*quiet_;
    if (reminds) {
      state_.accumulators.recordStored(
          RoundArticle{plan_.id, plan_.name, article.title, article.address, article.extra, time, key},
          remindsByPhone(settings, key));
    } else {
      state_.accumulators.recordStoredQuietly();
    }
    ++storedCount_;
    view_.showNewArticle(
        NewArticle{plan_.id, plan_.name, article.title, article.address, article.extra, time, key});
    threadPump().waitUntil(nullptr, SteadyClock::now());
    if (storedCount_ <= pacing_.pacedArticles) pauseFor(pacing_.pause);
    if (reminds && addsPopupRow(settings, key)) view_.addPopupRow(article.title, article.address, key);
  }

  // In look-up mode, an address the cache may take: one judged old, or one new and stored
  // (or dropped by the keyword rules). An address that failed to store never enters it.
  void rememberAddress(std::string address, bool isNewOne) {
    if (compareIdMode()) return;
    if (!isNewOne) {
      if (reloaded_) seenThisRun_.insert(std::move(address));
      return;
    }
    if (reloaded_) seenThisRun_.insert(address);
    newAddresses_.push_back(std::move(address));
  }

  void recordLatest(const Match& first) {
    PlanLatest latest{plan_.id, std::string(first.field(plan_.titleField)),
                      articleAddress(articleRule_, first), nowText(TimeForm::Short), roundMax_};
    if (Status recorded = recordPlanLatest(database_, latest); !recorded) {
      if (!threadWorkAbandoned()) noteStoreFailure(recorded);
      return;
    }
    if (storedCount_ > 0) plan_.cacheCounter += 1;  // it counts the runs that stored something
    plan_.lastTitle = std::move(latest.title);
    plan_.lastId = roundMax_;
  }

  void updateCache() {
    if (reloaded_) {
      plan_.urlCache = std::move(seenThisRun_);
    } else {
      plan_.urlCache.insert(newAddresses_.begin(), newAddresses_.end());
    }
  }

  PlanRun storeFailedRun(long httpStatus) const {
    return {PlanOutcome::StoreFailed,
            RunHealth{RunVerdict::StoreFailed, httpStatus, storeFailure_.cause(), {}}};
  }

  Plan& plan_;
  ProgramState& state_;
  Database& database_;
  MonitorView& view_;
  const WorkerPacing pacing_;
  const ArticleRule articleRule_;
  const std::int64_t startLastId_;
  std::int64_t roundMax_;
  std::optional<SafeLastId> lastIds_;  // compare-id mode
  const std::unordered_set<std::int64_t> storedAbove_;
  bool resumed_ = false;
  bool reloaded_ = false;
  std::optional<bool> quiet_;  // decided at the run's first new article
  std::vector<StagedArticle> batch_;
  std::unordered_set<std::string> stagedAddresses_;  // look-up mode: the batch's, not yet in the store
  SteadyClock::time_point batchStarted_;
  std::unordered_set<std::string> seenThisRun_;
  std::vector<std::string> newAddresses_;
  int storedCount_ = 0;
  Status storeFailure_;  // the first store that failed, worded for the status box
};

// The plan's run lock, held for one run. Letting it go wakes the waits, so a run waiting for
// it (takeRunLock) tries again at once.
class HeldRunLock {
 public:
  explicit HeldRunLock(std::unique_lock<std::mutex> lock) : lock_(std::move(lock)) {}
  HeldRunLock(const HeldRunLock&) = delete;
  HeldRunLock& operator=(const HeldRunLock&) = delete;
  ~HeldRunLock() {
    if (!lock_.owns_lock()) return;
    lock_.unlock();
    wakeAllWaits();
  }
  bool held() const { return lock_.owns_lock(); }

 private:
  std::unique_lock<std::mutex> lock_;
};

// Waits for the plan id's run lock, keeping the wait abandonable like every other wait.
std::unique_lock<std::mutex> takeRunLock(PlanRunLocks& runLocks, int planId) {
  std::unique_lock lock(runLocks.lockFor(planId), std::defer_lock);
  threadPump().waitUntil([&lock] { return lock.try_lock(); }, SteadyClock::time_point::max());
  return lock;
}

// A run of the plan on a record of another load, or in another program, may have gone
// further than this record knows: start from the progress stored.
Status startFromStoredProgress(Plan& plan, Database& database, std::vector<std::int64_t>& storedAbove) {
  std::optional<PlanProgress> stored;
  if (Status read = storedProgress(database, plan.id, stored); !read) return read;
  if (!stored) return Status::success();
  if (stored->lastId > plan.lastId) plan.lastId = stored->lastId;
  storedAbove = std::move(stored->storedAbove);
  return Status::success();
}

}  // namespace

PlanRun runPlanWorker(const std::shared_ptr<Plan>& plan, ProgramState& state, MonitorView& view,
                      const WorkerPacing& pacing, PagePrefetch* fetchedAhead) {
  const HeldRunLock lock(takeRunLock(state.plans.runLocks(), plan->id));
  if (!lock.held() || threadWorkAbandoned()) return {};
  // The run this one waited for may have been told by the site to wait.
  if (state.planHealth.waitingUntil(plan->id)) return {PlanOutcome::Waiting, {}};
  std::vector<std::int64_t> storedAbove;
  if (Status read = startFromStoredProgress(*plan, state.database, storedAbove); !read) {
    if (threadWorkAbandoned()) return {};
    // Without the stored progress the run could store an article twice: it waits for the next.
    const std::string cause = std::string(kStoreFailedPrefix) + read.cause();
    view.appendStatus(cause);
    return {PlanOutcome::StoreFailed, RunHealth{RunVerdict::StoreFailed, 0, cause, {}}};
  }
  return WorkerRun(*plan, state, view, pacing, std::move(storedAbove)).run(fetchedAhead);
}

}  // namespace zorvqi
