/*
 * Keeps a single free-text note for the main window's note box 便签框 in the settings file. Each text
 * change writes the whole note under kNoteKey in kDataSection with its line breaks stored as
 * "<br>", and stamps the status line with the save time from clock_. toggle reloads the stored
 * note before showing or hiding the box. Loading blocks the box's signals, so loading never
 * triggers a save.
 */
#include "ui/notes/notes_pad.h"

#include <QSignalBlocker>

#include "ui/main/main_window.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

const QString kNoteKey = QStringLiteral("内容");
const QString kStoredLineBreak = QStringLiteral("<br>");

// Every key, value and status text goes through fromQString before it reaches the settings file or
// the window.
std::string gbk(const QString& text) {
  return fromQString(text);
}

}  // namespace

NotesPad::NotesPad(MainWindow& window, SettingsFile settings, const Clock& clock)
    : window_(window), settings_(std::move(settings)), clock_(clock) {
  connect(window_.便签, &QToolButton::clicked, this, &NotesPad::toggle);
  connect(window_.便签框, &QPlainTextEdit::textChanged, this, &NotesPad::saveNote);
}

void NotesPad::loadNote() {
  // Only "<br>" is turned back into a break here, so a note saved with "\r\n" reads back with
  // plain "\n" breaks.
  QString note = toQString(settings_.readAsWritten(kDataSection, gbk(kNoteKey)));
  note.replace(kStoredLineBreak, QStringLiteral("\n"));
  {
    // Loading is not an edit: it must not save (and rewrite) the note.
    const QSignalBlocker blocker(window_.便签框);
    window_.便签框->setPlainText(note);
  }
  // This runs on every toggle, hiding included, so each click adds this line to the status.
  window_.appendRawStatus(gbk(QStringLiteral("\r\n记事读取成功！")));
}

void NotesPad::saveNote() {
  QString note = window_.便签框->toPlainText();
  // The box holds "\n" breaks; a stray "\r" would make the value unwritable as one line.
  note.replace(QStringLiteral("\r\n"), kStoredLineBreak);
  note.replace(QLatin1Char('\r'), kStoredLineBreak);
  note.replace(QLatin1Char('\n'), kStoredLineBreak);
  settings_.write(kDataSection, gbk(kNoteKey), gbk(note));
  window_.setStatus(
      gbk(QStringLiteral("记事已于 ") + saveTimeText(clock_.now()) +
          QStringLiteral(" 自动保存成功！ Ctrl + Z 可撤销输入\r\n1、单击‘便签’按钮可关闭便签！  "
                         "2、后续会加入文本格式、网络记事、文本加密等功能")));
}

void NotesPad::toggle() {
  // The note is reloaded from the settings on each click, before the box's visibility is tested.
  loadNote();
  if (!window_.便签框->isHidden()) {
    window_.便签框->hide();
    return;
  }
  window_.迷你首页->setChecked(false);
  window_.便签框->show();
}

QString NotesPad::saveTimeText(const LocalTime& t) {
  // Only the time fields are zero-padded: month 3 prints as "3", while minute 5 prints as "05".
  return QString::asprintf("%d/%d/%d  %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace zorvqi::ui
