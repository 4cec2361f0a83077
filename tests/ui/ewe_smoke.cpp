// The real ewe.dll from the build's program directory: loads finish inside the view, "Copy"
// reaches the clipboard, and the filter sees a right press before the page does.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>
#include <memory>

#include "base/program_dir.h"
#include "companion/companion_service.h"
#include "ewe/ewe.h"
#include "text/charset.h"
#include "ui/browser/browser_environment.h"
#include "ui/browser/browser_menu_filter.h"
#include "ui/browser/browser_pages.h"
#include "ui/browser/browser_view.h"
#include "ui/browser/show_in_browser_box.h"
#include "ui/qtsupport/browsable_address.h"

namespace {

// Refused addresses would be a fault here: every page these tests load is a web address.
class NoRefusals : public zorvqi::StatusLines {
 public:
  // Any status line means a refused address, and it fails the running test with its text converted
  // from GBK.
  void appendStatus(const std::string& text) override { QFAIL(zorvqi::gbkToUtf8(text).c_str()); }
};

}  // namespace

// The slots run in declaration order and share one view, so later tests build on the pages earlier
// ones loaded: the copy test, for one, selects the text of the first HTML load.
class EweSmokeTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dataDir_;
  // Held by pointer so cleanupTestCase can destroy the host before the service stops.
  std::unique_ptr<QWidget> host_;
  zorvqi::ui::BrowserView view_;
  zorvqi::CompanionService service_{[] { return zorvqi::MonitorSummary{4, 7, "", {}}; }};
  // The screen points reported by the right-press filter that initTestCase installs.
  std::vector<QPoint> popUps_;
  NoRefusals status_;

  QWidget* web() const { return view_.viewWindow(); }

  // Waits for the view's next load to end and tells whether it succeeded.
  bool nextLoadSucceeds(QSignalSpy& finished) {
    // Allows up to 60 seconds for the engine to finish a load.
    if (!finished.wait(60000)) return false;
    // takeFirst removes the signal it reads, so the next call waits for a new load instead of
    // seeing this one again.
    return finished.takeFirst().at(0).toBool();
  }

 private slots:
  void initTestCase() {
    // The data directory apart from the modules, as an installed program has them.
    QVERIFY(dataDir_.isValid());
    // The data directory is a fresh temporary one, while the modules come from the build directory
    // that ZORVQI_BIN_DIR names.
    zorvqi::setProgramDirs(dataDir_.path().toStdString(), ZORVQI_BIN_DIR);
    host_ = std::make_unique<QWidget>();
    host_->resize(480, 360);
    host_->show();
    QVERIFY(view_.create(host_.get()));
    QVERIFY(web());
    // The view must be a real QWebEngineView with its own context menu turned off, filling the 480
    // x 360 host.
    QCOMPARE(QByteArray(web()->metaObject()->className()), QByteArray("QWebEngineView"));
    QCOMPARE(web()->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(web()->geometry(), QRect(0, 0, 480, 360));
    zorvqi::ui::installBrowserMenuFilter(view_, [this](QPoint at) { popUps_.push_back(at); });
    QVERIFY(service_.start());
  }

  void anHtmlLoadFinishesInsideTheView() {
    QSignalSpy finished(web(), SIGNAL(loadFinished(bool)));
    view_.loadHtml(
        zorvqi::utf8ToGbk("<html><head><title>冒烟</title></head><body><p>smoke 文字</p></body></html>"));
    QVERIFY(nextLoadSucceeds(finished));
    QTRY_COMPARE(web()->property("title").toString(), QStringLiteral("冒烟"));
  }

  void copyPutsTheSelectionOnTheClipboard() {
    // Clearing the clipboard first means stale text from an earlier run cannot pass the check.
    QApplication::clipboard()->clear();
    view_.execCommand("SelectAll", "");
    // Copy is issued only once the selection exists, since the page handles SelectAll on its own
    // schedule.
    QTRY_VERIFY_WITH_TIMEOUT(web()->property("hasSelection").toBool(), 20000);
    view_.execCommand("Copy", "");
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::clipboard()->text().contains(QStringLiteral("smoke 文字")), 20000);
  }

  void theFilterSeesARightPressOnTheFocusProxy() {
    QWidget* proxy = web()->focusProxy();
    QVERIFY(proxy);
    popUps_.clear();
    QTest::mousePress(proxy, Qt::RightButton, {}, QPoint(20, 30));
    QTest::mouseRelease(proxy, Qt::RightButton, {}, QPoint(20, 30));
    QCOMPARE(popUps_.size(), std::size_t{1});
    // The filter reports the press in global coordinates: the point is mapped from the focus proxy
    // to the view and then to the screen.
    QCOMPARE(popUps_[0], web()->mapToGlobal(proxy->mapTo(web(), QPoint(20, 30))));
  }

  // The link under a right press, as the page reports it, and the page shown, which an HTML
  // load gives no web address to.
  void theLinkUnderARightPressIsReported() {
    QSignalSpy finished(web(), SIGNAL(loadFinished(bool)));
    view_.loadHtml(zorvqi::utf8ToGbk(
        "<html><body style=\"margin:0\"><a href=\"http://127.0.0.1:9/list/7.html\" style=\"position:absolute;"
        "left:0;top:0;width:300px;height:80px;display:block;font-size:30px\">列表 第七篇</a></body></html>"));
    QVERIFY(nextLoadSucceeds(finished));
    QWidget* proxy = web()->focusProxy();
    QVERIFY(proxy);
    // As the program does: its menu pops up on the press, which still reaches the page.
    QMenu menu;
    menu.addAction(QStringLiteral("为此列表新建方案"));
    // Replaces the recording filter for this test only; the recording filter is put back below so
    // later tests still record their presses.
    zorvqi::ui::installBrowserMenuFilter(view_, [&menu](QPoint at) { menu.popup(at); });
    QTest::mousePress(proxy, Qt::RightButton, {}, QPoint(20, 30));
    QTest::mouseRelease(proxy, Qt::RightButton, {}, QPoint(20, 30));
    QVERIFY(menu.isVisible());
    // The page reports the link only after it has received the press, so the test waits while the
    // menu stays open.
    QTRY_VERIFY_WITH_TIMEOUT(!view_.linkUnderRightClick().address.empty(), 20000);
    menu.hide();
    zorvqi::ui::installBrowserMenuFilter(view_, [this](QPoint at) { popUps_.push_back(at); });
    QCOMPARE(view_.linkUnderRightClick().address, std::string("http://127.0.0.1:9/list/7.html"));
    QCOMPARE(zorvqi::gbkToUtf8(view_.linkUnderRightClick().text), std::string("列表 第七篇"));
    // An HTML load has no web address, so the address shown is not browsable.
    QVERIFY(!zorvqi::ui::browsableAddress(view_.shownAddress()));
    // A press beside the link forgets it at once.
    QTest::mousePress(proxy, Qt::RightButton, {}, QPoint(400, 300));
    QTest::mouseRelease(proxy, Qt::RightButton, {}, QPoint(400, 300));
    QCOMPARE(view_.linkUnderRightClick().address, std::string());
    // Waiting half a second checks that no late report from the page brings the old link back.
    QTest::qWait(500);
    QCOMPARE(view_.linkUnderRightClick().address, std::string());
  }

  void theCompanionNewsPageFinishesInsideTheView() {
    QSignalSpy finished(web(), SIGNAL(loadFinished(bool)));
    zorvqi::ui::showInBrowserBox(view_, zorvqi::ui::startupPage(service_.baseAddress()), status_);
    QVERIFY(nextLoadSucceeds(finished));
    QTRY_COMPARE(web()->property("title").toString(), QStringLiteral("汐昙监控系统"));
    QCOMPARE(web()->property("url").toUrl().path(), QStringLiteral("/zt/softnews.php"));
    // shownAddress follows the URL that the engine actually loaded.
    QCOMPARE(view_.shownAddress(), web()->property("url").toUrl().toString().toStdString());
  }

  void theCompanionQrPageFinishesInsideTheView() {
    QSignalSpy finished(web(), SIGNAL(loadFinished(bool)));
    zorvqi::ui::showInBrowserBox(
        view_, zorvqi::ui::qrCodePage(service_.baseAddress(), "http%3A%2F%2Fa.example%2F1"), status_);
    QVERIFY(nextLoadSucceeds(finished));
    QTRY_COMPARE(web()->property("title").toString(), QStringLiteral("二维码"));
  }

  void aNewWindowOpensInTheViewItself() {
    QSignalSpy finished(web(), SIGNAL(loadFinished(bool)));
    const std::string qr = zorvqi::ui::qrCodePage(service_.baseAddress(), "x");
    // The page opens the QR page in a new window; the view loads it in place, so the title and
    // path of this one view change.
    view_.loadHtml("<html><body onload=\"window.open('" + qr + "', '_blank')\"><a target=_blank href='" + qr +
                   "'>qr</a></body></html>");
    QTRY_COMPARE_WITH_TIMEOUT(web()->property("title").toString(), QStringLiteral("二维码"), 60000);
    QCOMPARE(web()->property("url").toUrl().path(), QStringLiteral("/zt/soft/qr.php"));
  }

  void theViewKeepsItsCookiesInTheDataDirectory() {
    auto* engineView = qobject_cast<QWebEngineView*>(web());
    QVERIFY(engineView);
    const QWebEngineProfile* profile = engineView->page()->profile();
    QVERIFY(!profile->isOffTheRecord());
    // Storage lives in browser under the data directory, cookies are always kept on disk and the
    // HTTP cache stays in memory.
    QCOMPARE(profile->persistentStoragePath(), dataDir_.path() + QStringLiteral("/browser"));
    QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::ForcePersistentCookies);
    QCOMPARE(profile->httpCacheType(), QWebEngineProfile::MemoryHttpCache);
    // A second view of the process shares the profile: a login is seen everywhere.
    QWidget otherHost;
    zorvqi::ui::BrowserView other;
    QVERIFY(other.create(&otherHost));
    // Comparing pointers shows that the second view uses the very same profile object.
    QCOMPARE(qobject_cast<QWebEngineView*>(other.viewWindow())->page()->profile(), profile);
  }

  void reloadLoadsThePageAgain() {
    QSignalSpy finished(web(), SIGNAL(loadFinished(bool)));
    view_.reload();
    QVERIFY(nextLoadSucceeds(finished));
  }

  void cleanupTestCase() {
    // The host is destroyed before the service is stopped.
    host_.reset();
    service_.stop();
  }
};

int main(int argc, char** argv) {
  // Called before the QApplication exists, so whatever it prepares is in place when the
  // application object is built.
  zorvqi::ui::prepareForBrowserLibrary();
  QApplication app(argc, argv);
  EweSmokeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ewe_smoke.moc"
