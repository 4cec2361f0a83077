// The options' reminder and mail controls as the settings see them.
//
// Contract: `showReminderSettings` sets each reminder control from the settings in force: the
// six channel boxes from the switches (the mail box after the mail switch was forced off for
// a missing recipient or sender), 弹窗模式框 from keep popup, 提醒电脑条件 and 提醒手机条件
// checked exactly when their condition is 2 (so a box whose group has no channel on shows
// unchecked), 编辑框1 and 编辑框2 from the keyword texts, 组合框2 from the store condition and
// 组合框3 at its first entry. A stored index that names no entry of its list (组合框2,
// 发件服务器框) shows the first entry, the one a missing value reads as, so a save stores a
// valid index. `reminderChoices` reads them back for `saveReminderSettings`.
// `showMailSettings` fills the mail fields (the chosen preset entry, the server address and certificate
// included); `mailAccountFields` reads them for `testAndSaveMail`. Setting a box here emits no click, so no
// dialog opens. Thread safety: UI thread only.
#pragma once

#include "notify/mail_test_and_save.h"
#include "notify/reminder_settings.h"
#include "ui/options/option_controls.h"

namespace zorvqi::ui {

void showReminderSettings(OptionControls& controls, const ReminderSettings& settings);
ReminderChoices reminderChoices(const OptionControls& controls);
void showMailSettings(OptionControls& controls, const ReminderSettings& settings);
MailAccountFields mailAccountFields(const OptionControls& controls);

}  // namespace zorvqi::ui
