/*
 * Shows the tray icon in one of its states, with a two-line tip: a state text above the
 * installation alias.
 */
#include "ui/main/reminder_tray.h"

#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {

QString ReminderTray::tipText(const std::string& firstLine) const {
  // Tool tips break lines at "\n".
  return toQString(firstLine) + QLatin1Char('\n') + toQString(alias_);
}

void ReminderTray::showWelcome() {
  icon_.show(TrayImage::Normal, tipText(fromQString(QStringLiteral("欢迎使用汐昙新文章监控提醒！"))));
}

void ReminderTray::showNewArticles() {
  icon_.show(TrayImage::NewArticles, tipText(fromQString(QStringLiteral("监控到新文章！"))));
}

// The pending reminder is cleared before the normal icon comes back.
void ReminderTray::resetTray() {
  pending_.clear();
  icon_.show(TrayImage::Normal, tipText(fromQString(QStringLiteral("暂无新文章"))));
}

}  // namespace zorvqi::ui
