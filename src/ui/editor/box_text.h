// GBK texts in and out of the editor's boxes.
//
// Contract: a multi-line box holds "\n" line breaks; the program's texts carry "\r\n".
// `setBoxText` fills a box with a GBK text whose "\r\n" (and any lone CR or LF) become the
// box's own breaks; `boxText` reads a box back as GBK with "\r\n" breaks, so header lines are
// stored with CR LF. `lineText` reads a one-line box (or a combo box's edit part) as GBK.
// Thread safety: UI thread only.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace zorvqi::ui {

void setBoxText(QPlainTextEdit& box, std::string_view gbk);
std::string boxText(const QPlainTextEdit& box);
std::string lineText(const QLineEdit& edit);
std::string lineText(const QComboBox& combo);

}  // namespace zorvqi::ui
