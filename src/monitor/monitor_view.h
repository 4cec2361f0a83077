// The screen as the monitor sees it: the status box, the article list, the popup rows, the
// tray and the sound.
//
// Contract: the plan workers, the rounds and the round-end reminder change what the user
// sees only through this port; the desktop's main window and the headless program each
// implement it. All texts are GBK.
// - Status box: `setStatus` replaces its text, `appendRawStatus` adds a text unchanged at
//   its end (no line break, no time stamp); `appendStatus` is the time-stamped line,
//   "\r\n" + text + " - " + long nowText (see `statusLineText`).
// - Article list: `showNewArticle` puts an article a round stored at the top,
//   `showLiveArticle` adds one a live fetch found (not stored) at the bottom; the list is
//   cleared or trimmed to a count; `markTopRowAtRoundEnd` marks the top row as the newest
//   of the round (the window cuts its time to the clock time, ui/main/article_row.h).
//   How an article looks is the implementation's choice.
// - `roundEnded` follows every round's end line, with or without news (the news page tells
//   when the last round ended); it does nothing unless an implementation wants it.
// - `showPlanHealth` tells after each run whether the plan counts as failing (its failure has
//   been told) and why; it does nothing unless an implementation shows it.
// - A call made from a worker whose cancel flag (base/cancel_flag.h) is set must change
//   nothing: an implementation checks the calling thread's flag where it makes the change.
// Thread safety: every member may be called from any thread; an implementation hands the
// change to the thread that owns the screen and returns once it is made (or at once, without
// acting, once the program is stopping).
#pragma once

#include <string>

#include "base/status_lines.h"

namespace zorvqi {

// An article as a round or a live fetch hands it over. Texts are GBK; `time` is the short
// time text of when it was found; `key` says a key keyword matched its title.
struct NewArticle {
  int planId = 0;
  std::string planName;
  std::string title;
  std::string address;
  std::string extra;
  std::string time;
  bool key = false;
  bool operator==(const NewArticle&) const = default;
};

class MonitorView : public StatusLines {
 public:
  virtual void setStatus(const std::string& text) = 0;
  virtual void roundEnded() {}
  virtual void showPlanHealth(int /*planId*/, bool /*failing*/, const std::string& /*cause*/) {}
  virtual void appendRawStatus(const std::string& text) = 0;
  void appendStatus(const std::string& text) final { appendRawStatus(statusLineText(text)); }

  virtual void showNewArticle(const NewArticle& article) = 0;
  virtual void showLiveArticle(const NewArticle& article) = 0;
  virtual void clearArticles() = 0;
  virtual void trimArticles(int keep) = 0;
  virtual void markTopRowAtRoundEnd() = 0;

  virtual void ensurePopupWindow() = 0;
  virtual void addPopupRow(const std::string& title, const std::string& address, bool key) = 0;
  virtual void startPopupAutoClear() = 0;

  virtual void showNewArticleTray() = 0;
  virtual void playReminderSound() = 0;

  // "\r\n" + text + " - " + the long time text.
  static std::string statusLineText(const std::string& text);
};

}  // namespace zorvqi
