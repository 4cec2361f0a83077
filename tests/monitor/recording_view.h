// A MonitorView that records every change as a line of text, for the monitor's tests.
//
// Contract: each call adds one event line ("set:", "raw:", "top:" + title, "append:" + title,
// ...) and applies the change to the recorded status and articles (newest first; the
// round-end mark cuts the top one's time to five characters). Like the real views it drops the calls of a
// cancelled worker. Thread safety: every member may be called from any thread.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "base/cancel_flag.h"
#include "monitor/monitor_view.h"

namespace zorvqi::testing {

class RecordingView : public MonitorView {
 public:
  void setStatus(const std::string& text) override {
    record("set:" + text, [&] { status_ = text; });
  }
  void appendRawStatus(const std::string& text) override {
    record("raw:" + text, [&] { status_ += text; });
  }
  void showNewArticle(const NewArticle& article) override {
    record("top:" + article.title, [&] { rows_.insert(rows_.begin(), article); });
  }
  void showLiveArticle(const NewArticle& article) override {
    record("append:" + article.title, [&] { rows_.push_back(article); });
  }
  void clearArticles() override {
    record("clear", [&] { rows_.clear(); });
  }
  void trimArticles(int keep) override {
    record("trim:" + std::to_string(keep), [&] {
      if (static_cast<int>(rows_.size()) > keep) rows_.resize(keep);
    });
  }
  void markTopRowAtRoundEnd() override {
    // As the window does: the newest row keeps its clock time only.
    record("mark-top", [&] {
      if (!rows_.empty() && rows_.front().time.size() > 5)
        rows_.front().time.erase(0, rows_.front().time.size() - 5);
    });
  }
  void ensurePopupWindow() override {
    record("popup-window", [] {});
  }
  void addPopupRow(const std::string& title, const std::string& address, bool key) override {
    record("popup:" + title + "|" + address + (key ? "|key" : ""), [] {});
  }
  void startPopupAutoClear() override {
    record("popup-autoclear", [] {});
  }
  void showNewArticleTray() override {
    record("tray-new", [] {});
  }
  void playReminderSound() override {
    record("sound", [] {});
  }

  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::string status() const {
    std::lock_guard lock(mutex_);
    return status_;
  }
  std::vector<NewArticle> rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
  }
  void setRows(std::vector<NewArticle> rows) {
    std::lock_guard lock(mutex_);
    rows_ = std::move(rows);
  }
  int count(const std::string& event) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
  }
  int countStartingWith(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
  }

 private:
  template <class Change>
  void record(std::string event, Change change) {
    std::lock_guard lock(mutex_);
    if (threadCancelled()) return;
    events_.push_back(std::move(event));
    change();
  }

  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::string status_;
  std::vector<NewArticle> rows_;
};

}  // namespace zorvqi::testing
