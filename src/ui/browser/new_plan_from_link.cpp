/*
 * Adds one action to a browser menu that hands the shown page's address, and a pick taken from the
 * right-clicked link, to a caller's callback. The menu's aboutToShow runs prepare, which enables
 * the action only for a browsable address. The action's triggered signal runs newPlanFromLink,
 * which checks that condition again and also skips an empty callback.
 */
#include "ui/browser/new_plan_from_link.h"

#include "ui/qtsupport/browsable_address.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

bool showsWebPage(const BrowserView& view) {
  const std::string address = view.shownAddress();
  return !address.empty() && browsableAddress(address).has_value();
}

}  // namespace

std::string pickOfLink(const BrowserLink& link) {
  const QString text = toQString(link.text).simplified();
  // simplified() trims the text and collapses inner runs of whitespace. A link whose text is only
  // blanks therefore falls back to its address.
  return text.isEmpty() ? link.address : fromQString(text);
}

NewPlanFromLink::NewPlanFromLink(QMenu& menu, const BrowserView& view, NewPlan newPlan)
    : view_(view), newPlan_(std::move(newPlan)) {
  为此列表新建方案 = menu.addAction(QStringLiteral("为此列表新建方案"));
  为此列表新建方案->setObjectName(QStringLiteral("为此列表新建方案"));
  connect(&menu, &QMenu::aboutToShow, this, &NewPlanFromLink::prepare);
  connect(为此列表新建方案, &QAction::triggered, this, &NewPlanFromLink::newPlanFromLink);
}

void NewPlanFromLink::prepare() {
  为此列表新建方案->setEnabled(showsWebPage(view_));
}

void NewPlanFromLink::newPlanFromLink() {
  if (!showsWebPage(view_) || !newPlan_) return;
  newPlan_(view_.shownAddress(), pickOfLink(view_.linkUnderRightClick()));
}

}  // namespace zorvqi::ui
