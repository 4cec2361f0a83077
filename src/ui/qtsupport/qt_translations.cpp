/*
 * Loads Qt's qtbase translation for a Chinese locale, or for zh_CN otherwise, and installs it into
 * the running application.
 */
#include "ui/qtsupport/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zorvqi::ui {

bool installQtTranslations(const QLocale& locale) {
  const QLocale chosen =
      locale.language() == QLocale::Chinese ? locale : QLocale(QLocale::Chinese, QLocale::China);
  // Owned by the application, which keeps it installed for its life.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(chosen, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // When no file was found, the unused translator is deleted rather than left as an empty child
    // of the application.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace zorvqi::ui
