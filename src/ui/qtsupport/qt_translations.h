// Qt's own words (the buttons of message boxes, the standard context menus) in Chinese, as
// the rest of the program speaks.
//
// Contract: `installQtTranslations` loads Qt's translations of its own texts (Debian's
// qt6-translations-l10n) for `locale` when it is a Chinese one (zh_TW reads traditional
// characters), else for zh_CN, and installs them in the application; it returns whether a
// translation was found. Without the package the buttons keep Qt's English words.
// Thread safety: UI thread, after the application object exists.
#pragma once

#include <QLocale>

namespace zorvqi::ui {

bool installQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace zorvqi::ui
