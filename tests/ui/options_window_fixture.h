// The window "方案 与 选项设置" in options mode with its options half, on a real SQLite file and
// a real settings file in a fresh program directory, for the Qt tests of the options.
//
// Contract: `sql` (UTF-8) runs on the new zorv.db after the shipped schema; `ini` (UTF-8) is
// the settings file's text, written as GBK; the categories are the settings file's; the
// reminder settings are loaded from the file before the window opens. The popup hook counts
// its calls; opened pages are recorded. Message boxes are answered by `dialogs`; status lines
// land in `status`. Texts read back are UTF-8.
// Thread safety: UI thread only.
#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/dialogs.h"
#include "notify/mail_sender.h"
#include "notify/reminder_settings.h"
#include "notify/round_accumulators.h"
#include "plan_window_fixture.h"
#include "store/category_list.h"
#include "store/database.h"
#include "store/settings_file.h"
#include "support/process_settings.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/charset.h"
#include "ui/options/options_half.h"
#include "ui/plans/options_window.h"

namespace zorvqi::testing {

class OptionsWindowFixture {
 public:
  explicit OptionsWindowFixture(const std::string& ini = "[配置]\r\n类别=<论坛><新闻>\r\n",
                                const std::string& sql = "")
      : programDir_(dir.path().toStdString()), settings(file("zorvqi.ini")) {
    createSqliteFile(file("zorv.db"), shippedSchema() + sql);
    writeFileBytes(file("zorvqi.ini"), utf8ToGbk(ini));
    database.openStore(file("zorv.db"));
    loadReminderSettings(settings, reminders);
    window = std::make_unique<ui::OptionsWindow>(
        ui::OptionsWindowServices{
            database, dialogs, status, [this] { return categoryList(settings); }, [] { return false; },
            [this](QWidget& w) {
              return std::make_unique<ui::OptionsHalf>(
                  w, ui::OptionsHalfServices{
                         database, dialogs, status, settings, reminders, mail, round,
                         [this] { return categoryList(settings); }, [this] { ++popupsEnsured; },
                         [this](const std::string& a) { pagesOpened.push_back(a); }, clock});
            },
            nullptr},
        memory);
    window->prepareOpening(ui::kOptionsMode);
    window->show();
  }

  std::string file(const std::string& name) const { return (dir.path() + "/").toStdString() + name; }
  ui::OptionsHalf& half() { return *window->optionsHalf(); }
  ui::OptionControls& c() { return half().controls(); }
  // A stored key of section 配置, UTF-8.
  std::string stored(const std::string& key) const {
    return gbkToUtf8(settings.read(kConfigSection, utf8ToGbk(key)));
  }
  std::string scalar(const std::string& utf8Sql) { return firstCell(database, utf8Sql); }
  std::vector<std::pair<std::string, std::string>> messages() const { return shownMessages(dialogs); }

  QTemporaryDir dir;
  ScopedProgramDir programDir_;
  SettingsFile settings;
  Database database;
  RecordingDialogs dialogs;
  RecordedStatus status;
  ReminderSettingsSlot reminders;
  FixedClock clock{LocalTime{2024, 3, 5, 10, 7, 0}};
  MailSender mail{reminders, clock};
  RoundAccumulators round;
  ui::EditorMemory memory;
  int popupsEnsured = 0;
  std::vector<std::string> pagesOpened;
  std::unique_ptr<ui::OptionsWindow> window;
};

}  // namespace zorvqi::testing
