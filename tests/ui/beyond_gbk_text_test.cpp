// Titles with characters GBK lacks on real widgets: the article list shows stored titles as
// they were written, its search box finds them by such a character or by the GBK word beside
// it, and the popup list shows them.
#include <QtTest>
#include <algorithm>

#include "base/event_pump.h"
#include "main_window_fixture.h"
#include "ui/popup/popup_reminder.h"
#include "ui/qtsupport/ui_thread.h"

using zorvqi::testing::MainWindowFixture;

namespace {

// An emoji beside a GBK word, a supplementary-plane ideograph, a no-break space, ẞ, and an
// extension A ideograph that only GB18030's two-byte table holds.
const QStringList kTitles = {QStringLiteral("热帖🔥 置顶"), QStringLiteral("𠮷野家"),
                             QStringLiteral("Bleve –\u00a0A modern…"), QStringLiteral("ẞ Straße 刘䶮")};

std::string storedArticles() {
  std::string sql;
  for (int i = 0; i < kTitles.size(); ++i) {
    sql += "INSERT INTO info (id, planname, planid, title, url, addtime, issoucang) VALUES (" +
           std::to_string(i + 1) + ", 'p', 1, '" + kTitles[i].toStdString() + "', 'http://x/" +
           std::to_string(i + 1) + "', '5/3 9:07', '0');";
  }
  return sql;
}

// The popup's status lines are not what this test looks at.
class SilentStatus : public zorvqi::StatusLines {
 public:
  void appendStatus(const std::string&) override {}
};

}  // namespace

class BeyondGbkTextTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindowFixture> f_;
  zorvqi::ui::UiEventPump pump_;

  // What the list shows in the title column, top to bottom: "plan  title  ".
  QStringList shownTitles() {
    QStringList shown;
    for (int r = 0; r < f_->articles().rowCount(); ++r)
      shown.append(f_->articles().data(f_->articles().index(r, 2), Qt::DisplayRole).toString());
    return shown;
  }
  static QStringList cells(const QStringList& titles) {
    QStringList out;
    for (const QString& title : titles) out.append(QStringLiteral("p  %1  ").arg(title));
    return out;
  }

 private slots:
  void initTestCase() { zorvqi::setThreadPump(&pump_); }
  void cleanupTestCase() { zorvqi::setThreadPump(nullptr); }
  void init() { f_ = std::make_unique<MainWindowFixture>(storedArticles()); }
  void cleanup() { f_.reset(); }

  void theListShowsStoredTitlesAsWritten() {
    f_->window.全部文章按钮->click();
    QStringList newestFirst = kTitles;
    std::reverse(newestFirst.begin(), newestFirst.end());
    QCOMPARE(shownTitles(), cells(newestFirst));
  }

  void theSearchBoxFindsByTheCharacterOrTheWordBesideIt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("emoji") << QStringLiteral("🔥") << QStringList{kTitles[0]};
    QTest::newRow("GBK word beside it") << QStringLiteral("热帖") << QStringList{kTitles[0]};
    QTest::newRow("supplementary ideograph") << QStringLiteral("𠮷") << QStringList{kTitles[1]};
    QTest::newRow("no-break space") << QStringLiteral("\u00a0") << QStringList{kTitles[2]};
    QTest::newRow("extension A") << QStringLiteral("䶮") << QStringList{kTitles[3]};
  }

  void theSearchBoxFindsByTheCharacterOrTheWordBesideIt() {
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    f_->window.搜索框->setText(typed);
    QTest::keyClick(f_->window.搜索框, Qt::Key_Return);
    QCOMPARE(shownTitles(), cells(found));
  }

  void thePopupShowsTheTitles() {
    zorvqi::ReminderSettingsSlot settings;
    zorvqi::ReminderSettings popupOn;
    popupOn.popup = true;
    popupOn.computerCondition = 1;
    settings.publish(popupOn);
    SilentStatus status;
    zorvqi::ui::PopupReminder popup(
        {.toggleMainWindow = [] {}, .resetTray = [] {}, .exitProgram = [] {}}, status, settings,
        zorvqi::ui::PopupTiming{std::chrono::seconds(1), [] { return QPoint(-1000, -1000); }});
    popup.ensureWindow();
    for (const QString& title : kTitles) popup.addRow(zorvqi::ui::fromQString(title), "http://x/1", false);
    QStringList shown;
    for (int i = 0; i < popup.window()->rowCount(); ++i)
      shown.append(popup.window()->弹窗列表框->topLevelItem(i)->text(0));
    QCOMPARE(shown.size(), kTitles.size());
    for (const QString& title : kTitles) QVERIFY2(shown.contains(title), qPrintable(title));
  }
};

QTEST_MAIN(BeyondGbkTextTest)
#include "beyond_gbk_text_test.moc"
