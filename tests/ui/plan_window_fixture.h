// The window "方案 与 选项设置" in plan mode on a real SQLite file in a fresh program directory,
// for the Qt tests of the plan list, the editor and the rule test.
//
// Contract: the directory becomes the program directory (no gzip.dll in it unless a test puts
// one there); `sql` (UTF-8) runs on the new zorv.db after the shipped schema; the categories
// are 论坛 and 新闻; the window is opened with its opening sequence and shown, with the
// detection mode the fixture keeps (as the program keeps it between openings). Message boxes
// are answered by `dialogs`; status lines land in `status`. Texts read back are UTF-8.
// Thread safety: UI thread only.
#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/status_lines.h"
#include "store/database.h"
#include "support/process_settings.h"
#include "support/store_files.h"
#include "text/charset.h"
#include "ui/editor/box_text.h"
#include "ui/plans/options_window.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::testing {

class RecordedStatus : public StatusLines {
 public:
  void appendStatus(const std::string& text) override { lines.push_back(gbkToUtf8(text)); }
  std::vector<std::string> lines;
};

// The first cell of a query (UTF-8), "<none>" without a row.
inline std::string firstCell(Database& database, const std::string& utf8Sql) {
  const TextTable t = database.queryTable(utf8ToGbk(utf8Sql));
  return t.rows.empty() || t.rows[0].empty() ? "<none>" : gbkToUtf8(t.rows[0][0]);
}

// Every message box shown: title, text (UTF-8).
inline std::vector<std::pair<std::string, std::string>> shownMessages(const RecordingDialogs& dialogs) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const auto& shown : dialogs.shown())
    result.emplace_back(gbkToUtf8(shown.title), gbkToUtf8(shown.text));
  return result;
}

class PlanWindowFixture {
 public:
  explicit PlanWindowFixture(const std::string& sql = "", bool monitorRunning = false)
      : programDir_(dir.path().toStdString()), running(monitorRunning) {
    createSqliteFile(file("zorv.db"), shippedSchema() + sql);
    database.openStore(file("zorv.db"));
    openWindow();
  }

  void openWindow() {
    window.reset();
    window = std::make_unique<ui::OptionsWindow>(
        ui::OptionsWindowServices{database, dialogs, status,
                                  [] {
                                    return std::vector<std::string>{utf8ToGbk("论坛"), utf8ToGbk("新闻")};
                                  },
                                  [this] { return running; }, nullptr, [this] { return trustedHosts; }},
        memory);
    window->prepareOpening(ui::kPlanMode);
    window->show();
    // Tips follow the focus, which only an active window's fields get.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  std::string file(const std::string& name) const { return (dir.path() + "/").toStdString() + name; }
  ui::PlanEditorControls& c() { return window->controls(); }
  std::string scalar(const std::string& utf8Sql) { return firstCell(database, utf8Sql); }
  std::vector<std::pair<std::string, std::string>> messages() const { return shownMessages(dialogs); }
  std::string lastMessage() const {
    const auto all = messages();
    return all.empty() ? std::string("<none>") : all.back().second;
  }
  static std::string text(const QString& q) { return q.toStdString(); }
  std::string box(const QPlainTextEdit& edit) { return gbkToUtf8(ui::boxText(edit)); }

  QTemporaryDir dir;
  ScopedProgramDir programDir_;
  Database database;
  RecordingDialogs dialogs;
  RecordedStatus status;
  ui::EditorMemory memory;
  bool running = false;
  std::vector<std::string> trustedHosts;  // what the settings in force trust, read at each rule test
  std::unique_ptr<ui::OptionsWindow> window;
};

// A row of table `rule` (UTF-8 values, as written).
inline std::string ruleRow(int id, const std::string& name, int isdo, const std::string& extra = "") {
  return "INSERT INTO rule (id, class, code, name, url, cookie, ua, buquan, regular, before, after, tindex, "
         "uindex, "
         "oindex, isdo, lastid, type, postinfo, tcode) VALUES (" +
         std::to_string(id) + ", 2, '1', '" + name + "', 'http://127.0.0.1:9/" + std::to_string(id) +
         "', 'c=" + std::to_string(id) +
         "', 'Accept: */*', 'http://x[1]', '<a>(.*?)</a>(\\d*)', '<ul>', '</ul>', 1, 2, "
         "'" +
         extra + "', " + std::to_string(isdo) + ", '', 8, '1a=1', '2');";
}

}  // namespace zorvqi::testing
