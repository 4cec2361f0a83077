// 推送渠道, the page of the push services' settings, opened from the options.
//
// Contract: the constructor builds, for each service of pushChannelFields() in its order, a
// group titled with the service's caption that holds one box per key (object name: the key;
// a secret key's box masks its text), a 测试 button (object name: the service's name + "测试")
// and its answer line (name + "答复"); under the groups 显示密钥, a check box that shows every
// secret in plain text while checked, the status line 推送状态, 保存 and 关闭.
// - `loadPushFields` fills the boxes from section "推送" of zorvqi.ini.
// - 保存 writes every box (savePushFieldValues: an emptied box takes its key out), then loads
//   the settings in force again, so the next round's reminders use them; 推送状态 says
//   "保存成功" or "保存失败：" + the cause.
// - A 测试 button sends "zorvqi 测试消息" through its service with what the boxes hold now,
//   saved or not, on a thread of its own (push_test_sender.h): the button is disabled and the
//   page shows the busy cursor until the answer comes, while the window stays usable; then the
//   answer line says "测试成功：" + the service's answer or "测试失败：" + the cause.
// Closing the page drops the answers under way. The services must outlive the page.
// Thread safety: UI thread only.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <memory>
#include <string>

#include "base/clock.h"
#include "notify/reminder_settings.h"
#include "store/settings_file.h"
#include "ui/options/push_channel_fields.h"
#include "ui/options/push_test_sender.h"

namespace zorvqi {
class Database;
}

namespace zorvqi::ui {

struct PushChannelsPageServices {
  const SettingsFile& settings;
  ReminderSettingsSlot& reminders;
  const Clock& clock;
  Database& database;
};

class PushChannelsPage : public QDialog {
 public:
  PushChannelsPage(PushChannelsPageServices services, QWidget* parent = nullptr);

  void loadPushFields();
  void savePushFields();
  void testChannel(const std::string& name);

  // The box of a key, the test button and the answer line of a service, by name.
  QLineEdit* field(const QString& key) const;
  QPushButton* testButton(const std::string& name) const;
  QLabel* answerLine(const std::string& name) const;

  QCheckBox* 显示密钥;
  QLabel* 推送状态;
  QPushButton* 保存;
  QPushButton* 关闭;

 private:
  QWidget* createChannelGroup(const PushChannelFields& channel);
  void showSecrets(bool shown);
  PushFieldValues fieldValues() const;
  void showAnswer(const std::string& name, const Delivery& delivery);
  void updateBusyCursor();

  PushChannelsPageServices services_;
  std::map<QString, QLineEdit*> fields_;
  std::map<std::string, QPushButton*> testButtons_;
  std::map<std::string, QLabel*> answers_;
  std::unique_ptr<PushTestSender> sender_;
};

}  // namespace zorvqi::ui
