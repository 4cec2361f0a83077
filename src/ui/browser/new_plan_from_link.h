// "为此列表新建方案" in the browser box's menu 右击浏览器: a new plan for the list that holds the
// link under the right click.
//
// Contract: the constructor adds the action 为此列表新建方案 (object name the same) to `menu`.
// Each time the menu is about to show, the action is enabled only while the box shows a web page
// (http or https). Triggered, it calls `newPlan` with the address of the page the box shows now
// (after any navigation made in it) and the pick that chooses the list: the text of the link
// under the right click, blanks collapsed, or the link's address when the link has no text (an
// image), or nothing when the press was not on a link, so the page's best list is proposed.
// The menu, the view and what `newPlan` uses must outlive the object. Thread safety: UI thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <functional>
#include <string>

#include "ui/browser/browser_view.h"

namespace zorvqi::ui {

class NewPlanFromLink : public QObject {
 public:
  // The page's address and the pick, GBK.
  using NewPlan = std::function<void(const std::string& pageAddress, const std::string& pick)>;

  NewPlanFromLink(QMenu& menu, const BrowserView& view, NewPlan newPlan);

  void prepare();
  void newPlanFromLink();

  QAction* 为此列表新建方案;

 private:
  const BrowserView& view_;
  NewPlan newPlan_;
};

// The pick for a link: its text with blanks collapsed, else its address (GBK).
std::string pickOfLink(const BrowserLink& link);

}  // namespace zorvqi::ui
