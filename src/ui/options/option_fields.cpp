/*
 * Moves values between the reminder and mail settings and the option controls. The show functions
 * push a ReminderSettings into the controls. reminderChoices and mailAccountFields read the
 * controls back into the structs that the save and the mail test take. The two list boxes are set
 * through selectStoredIndex, so an index outside a list falls back to the first entry.
 */
#include "ui/options/option_fields.h"

#include "ui/editor/box_text.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// A stored index the list has no entry for shows (and so saves) the entry a missing value
// reads as, the first.
void selectStoredIndex(QComboBox& box, int index) {
  // With 2 entries, a stored 5 or -1 selects entry 0, and a stored 1 selects entry 1.
  box.setCurrentIndex(index >= 0 && index < box.count() ? index : 0);
}

}  // namespace

void showReminderSettings(OptionControls& c, const ReminderSettings& s) {
  c.qq框->setChecked(s.groupChat);
  c.post框->setChecked(s.post);
  c.播放声音框->setChecked(s.sound);
  c.邮件选择框->setChecked(s.mail);
  c.弹窗选择框->setChecked(s.popup);
  c.微信选择框->setChecked(s.wechat);
  c.弹窗模式框->setChecked(s.keepPopup);
  // Only the value 2 checks a box. Every other stored condition shows as unchecked, and the
  // read-back gives only true or false.
  c.提醒电脑条件->setChecked(s.computerCondition == 2);
  c.提醒手机条件->setChecked(s.phoneCondition == 2);
  c.编辑框1->setText(toQString(s.keyKeywordText));
  c.编辑框2->setText(toQString(s.excludeKeywordText));
  selectStoredIndex(*c.组合框2, s.storeCondition);
  // 组合框3 is reset on every show and is not read back by reminderChoices.
  c.组合框3->setCurrentIndex(0);
}

ReminderChoices reminderChoices(const OptionControls& c) {
  ReminderChoices choices;
  choices.groupChat = c.qq框->isChecked();
  choices.post = c.post框->isChecked();
  choices.sound = c.播放声音框->isChecked();
  choices.mail = c.邮件选择框->isChecked();
  choices.popup = c.弹窗选择框->isChecked();
  choices.wechat = c.微信选择框->isChecked();
  choices.keepPopup = c.弹窗模式框->isChecked();
  choices.computerKeyOnly = c.提醒电脑条件->isChecked();
  choices.phoneKeyOnly = c.提醒手机条件->isChecked();
  // The keyword and mail line edits are read through lineText, with the single exception of the
  // password.
  choices.keyKeywordText = lineText(*c.编辑框1);
  choices.excludeKeywordText = lineText(*c.编辑框2);
  choices.storeCondition = c.组合框2->currentIndex();
  return choices;
}

void showMailSettings(OptionControls& c, const ReminderSettings& s) {
  c.收件人框->setText(toQString(s.recipient));
  c.发件标题框->setText(toQString(s.mailSubject));
  c.发件账号框->setText(toQString(s.senderAccount));
  c.发件密码框->setText(toQString(s.senderPassword));
  selectStoredIndex(*c.发件服务器框, s.serverIndex);
  c.发件服务器地址框->setText(toQString(s.mailServerAddress));
  c.发件服务器证书框->setText(toQString(s.mailCertificateFile));
}

MailAccountFields mailAccountFields(const OptionControls& c) {
  MailAccountFields fields;
  fields.recipient = lineText(*c.收件人框);
  fields.subject = lineText(*c.发件标题框);
  fields.account = lineText(*c.发件账号框);
  // The password is taken as typed through fromQString, not through lineText like the other
  // fields.
  fields.password = fromQString(c.发件密码框->text());
  fields.serverIndex = c.发件服务器框->currentIndex();
  // The text of the chosen preset entry is read along with its index, from the same combo box.
  fields.serverEntry = lineText(*c.发件服务器框);
  fields.serverAddress = lineText(*c.发件服务器地址框);
  fields.certificateFile = lineText(*c.发件服务器证书框);
  return fields;
}

}  // namespace zorvqi::ui
