// The options half of the window "方案 与 选项设置" and its handlers.
//
// Contract: the constructor creates the area (713 x 466 at the window's top left) with the
// option controls (option_controls.h) and connects them:
// - 保存栏目: the category editor's text, with CR LF line breaks, saved as "类别"
//   (`saveCategories`); the box "本设置将在软件下次启动时生效！" titled "　保存成功！" with the
//   information icon, or "保存失败，请重试！".
// - 按钮1: the reminder controls saved by `saveReminderSettings`, which creates the popup
//   window (`ensurePopupWindow`) when the popup box is checked and reloads the settings in force.
// - 测试并保存: the mail fields through `testAndSaveMail`; once they are saved, the settings
//   are loaded again, so the saved account is in force and shows when the window reopens.
// - 微信选择框, post框, qq框 (clicks only): their dialogs (push_dialogs.h); each box shows
//   the state the dialog leaves.
// - 按钮_执行SQL: sql框's text with CR LF line breaks, run as plan_import.h says. Free text runs
//   at once: the box "执行成功，重启软件可看到效果！" or "失败，请检查SQL语句！" and SQLite's
//   cause, titled "SQL执行结果". A plan export is imported on a worker thread, with the busy
//   cursor shown and the button disabled until it ends; then, back on the UI thread, the failed
//   pieces with their reasons go on the clipboard (empty when none failed), then "成功数：" n
//   " 失败数：" m and the clipboard note, titled "SQL执行完成". sql框 keeps its text; a
//   double-click empties it.
// - 推送渠道: the page of the push services (push_channels_page.h), opened modally over the
//   window with the settings of zorvqi.ini; it goes when it is closed.
// - 订阅与共享, left of 推送渠道: the page of the feed addresses and the sharing switch
//   (feed_sharing_page.h), opened modally; a change restarts the feed service (`restartFeeds`).
// - 透明标签2: a left press in its upper 25 pixels toggles 提醒电脑条件, below that 提醒手机条件.
// `loadOptionControls` puts each category on a line of 分类编辑框, emptied first so a second
// load (after a plan delete) lists each once, and shows the reminder and mail settings in force.
// The services must outlive the object. The destructor waits for a running import to end (it
// keeps what it stored) and drops its result. Thread safety: UI thread only.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/status_lines.h"
#include "base/tracked_thread.h"
#include "notify/mail_sender.h"
#include "notify/mail_test_and_save.h"
#include "notify/push_dialogs.h"
#include "notify/reminder_settings.h"
#include "notify/round_accumulators.h"
#include "plans/plan_import.h"
#include "store/settings_file.h"
#include "ui/options/option_controls.h"

namespace zorvqi {
class Database;
}

namespace zorvqi::ui {

struct OptionsHalfServices {
  Database& database;
  Dialogs& dialogs;
  StatusLines& status;  // where the test mail reports
  const SettingsFile& settings;
  ReminderSettingsSlot& reminders;
  const MailSender& mail;
  const RoundAccumulators& round;
  std::function<std::vector<std::string>()> categories;
  std::function<void()> ensurePopupWindow;
  PushDialogs::OpenPage openPage;
  const Clock& clock;                       // for the push services' test messages
  std::function<void()> restartFeeds = {};  // the feed service with the settings as they are now
};

class OptionsHalf : public QObject {
 public:
  OptionsHalf(QWidget& window, OptionsHalfServices services);
  ~OptionsHalf() override;
  OptionsHalf(const OptionsHalf&) = delete;
  OptionsHalf& operator=(const OptionsHalf&) = delete;

  QWidget& area() { return *area_; }
  OptionControls& controls() { return *controls_; }

  void loadOptionControls();
  void saveCategories();
  void saveReminders();
  void testAndSaveMail();
  void runSqlText();
  void openPushChannels();
  void openFeedSharing();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connectButtons();
  void connectPushBoxes();
  void startImport(std::string text);
  void finishImport(const PlanImport& import);
  // Ends the busy state of an import: the thread joined, the cursor and the button restored.
  void endImport();

  OptionsHalfServices services_;
  QWidget* area_;
  std::unique_ptr<OptionControls> controls_;
  MailTestAndSave mailTest_;
  PushDialogs pushDialogs_;
  std::optional<TrackedThread> import_;
};

}  // namespace zorvqi::ui
