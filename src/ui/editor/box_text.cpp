/*
 * Moves GBK text into and out of Qt edit widgets and normalises line breaks. CR LF and lone CR
 * become LF going into a multi-line box, and every LF becomes CR LF coming out.
 */
#include "ui/editor/box_text.h"

#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {

void setBoxText(QPlainTextEdit& box, std::string_view gbk) {
  QString text = toQString(gbk);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // This runs after the CR LF pass, so "a\r\nb" gives one break, not two.
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  box.setPlainText(text);
}

std::string boxText(const QPlainTextEdit& box) {
  QString text = box.toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return fromQString(text);
}

std::string lineText(const QLineEdit& edit) {
  return fromQString(edit.text());
}

std::string lineText(const QComboBox& combo) {
  return fromQString(combo.currentText());
}

}  // namespace zorvqi::ui
