/*
 * Gives the options half of the window its behaviour. It builds the 713 x 466 area, creates the
 * OptionControls on it, and connects the buttons and push-channel boxes to handlers backed by
 * services_. The handlers save categories, save reminders, test the mail account or run the SQL
 * box. When the SQL text is a plan export, it is imported on a worker thread tracked by import_,
 * and the result comes back as a queued call to finishImport. Both the destructor and finishImport
 * end that import through endImport. An event filter clears sql框 on double-click and routes clicks
 * on 透明标签2 to one of the two condition boxes.
 */
#include "ui/options/options_half.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>

#include "store/category_list.h"
#include "text/line_breaks.h"
#include "ui/editor/box_text.h"
#include "ui/options/feed_sharing_page.h"
#include "ui/options/option_fields.h"
#include "ui/options/push_channels_page.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// The part of 透明标签2 over 提醒电脑条件's caption; below it lies 提醒手机条件's.
constexpr int kComputerConditionHeight = 25;

}  // namespace

// The helpers are built from the members of services_, because the parameter `services` has been
// moved from by then.
OptionsHalf::OptionsHalf(QWidget& window, OptionsHalfServices services)
    : services_(std::move(services)),
      area_(new QWidget(&window)),
      mailTest_(services_.mail, services_.settings, services_.dialogs, services_.status, services_.round),
      pushDialogs_(services_.dialogs, services_.settings, services_.reminders, services_.openPage) {
  area_->setObjectName(QStringLiteral("选项区"));
  area_->setGeometry(0, 0, 713, 466);
  controls_ = std::make_unique<OptionControls>(*area_);
  connectButtons();
  connectPushBoxes();
  // A QPlainTextEdit receives its mouse events on its viewport, so the filter goes there rather
  // than on the box.
  controls_->sql框->viewport()->installEventFilter(this);
  controls_->透明标签2->installEventFilter(this);
}

OptionsHalf::~OptionsHalf() {
  // The destructor waits for a running import to finish. Its queued finishImport call is then
  // dropped along with this object.
  if (import_) endImport();
}

void OptionsHalf::connectButtons() {
  OptionControls& c = *controls_;
  QObject::connect(c.保存栏目, &QPushButton::clicked, this, [this] { saveCategories(); });
  QObject::connect(c.按钮1, &QPushButton::clicked, this, [this] { saveReminders(); });
  QObject::connect(c.测试并保存, &QPushButton::clicked, this, [this] { testAndSaveMail(); });
  QObject::connect(c.按钮_执行SQL, &QPushButton::clicked, this, [this] { runSqlText(); });
  QObject::connect(c.推送渠道, &QPushButton::clicked, this, [this] { openPushChannels(); });
  // This button is made here rather than in OptionControls, 6 pixels left of 推送渠道, on its row and
  // at its height. For example, with 推送渠道 at x 300 and a size hint of 80 wide, it lands at x 214.
  auto* feeds = new QPushButton(QStringLiteral("订阅与共享"), c.推送渠道->parentWidget());
  feeds->setObjectName(QStringLiteral("订阅与共享"));
  const int width = feeds->sizeHint().width();
  feeds->setGeometry(c.推送渠道->x() - 6 - width, c.推送渠道->y(), width, c.推送渠道->height());
  QObject::connect(feeds, &QPushButton::clicked, this, [this] { openFeedSharing(); });
}

void OptionsHalf::connectPushBoxes() {
  OptionControls& c = *controls_;
  QObject::connect(c.微信选择框, &QCheckBox::clicked, this, [this](bool checked) {
    // The box shows whatever the push dialogs return, not the click itself. setChecked emits no
    // clicked, so this does not loop.
    controls_->微信选择框->setChecked(pushDialogs_.wechatBoxClicked(checked));
  });
  QObject::connect(c.post框, &QCheckBox::clicked, this, [this](bool checked) {
    controls_->post框->setChecked(pushDialogs_.postBoxClicked(checked));
  });
  QObject::connect(c.qq框, &QCheckBox::clicked, this,
                   [this] { controls_->qq框->setChecked(pushDialogs_.groupChatBoxClicked()); });
}

void OptionsHalf::loadOptionControls() {
  QString lines;
  // With no categories callback the list is empty and the editor is cleared. Each name ends in
  // "\n", one per line.
  for (const std::string& name : services_.categories ? services_.categories() : std::vector<std::string>{}) {
    lines += toQString(name) + QLatin1Char('\n');
  }
  controls_->分类编辑框->setPlainText(lines);
  const auto settings = services_.reminders.current();
  // Both groups are filled from the same settings object, taken once.
  showReminderSettings(*controls_, *settings);
  showMailSettings(*controls_, *settings);
}

void OptionsHalf::saveCategories() {
  // The qualified name reaches the free function, which the member function of the same name would
  // otherwise hide.
  if (zorvqi::saveCategories(services_.settings, boxText(*controls_->分类编辑框))) {
    services_.dialogs.message(kCategoriesSavedText, kCategoriesSavedTitle, DialogIcon::Information,
                              DialogButtons::Ok);
  } else {
    services_.dialogs.inform(kCategoriesFailedText);
  }
}

void OptionsHalf::saveReminders() {
  saveReminderSettings(services_.settings, services_.reminders, reminderChoices(*controls_),
                       services_.ensurePopupWindow);
}

void OptionsHalf::testAndSaveMail() {
  // What was saved is in force from now on, and the window shows it when it opens again.
  if (mailTest_.testAndSaveMail(mailAccountFields(*controls_)) == MailTestResult::Saved)
    loadReminderSettings(services_.settings, services_.reminders);
}

void OptionsHalf::runSqlText() {
  // While an import is running a second click is ignored; the button is also disabled until
  // endImport.
  if (import_) return;
  // The text gets CR LF breaks before the plan-export test and before it is run as SQL.
  std::string text = crlfLineBreaks(boxText(*controls_->sql框));
  if (isPlanExportText(text)) {
    startImport(std::move(text));
    return;
  }
  // Plain SQL runs on the UI thread, and its result is shown at once in a message box.
  const Status result = runFreeSql(services_.database, text);
  services_.dialogs.message(result ? std::string(kSqlSucceededText) : sqlFailedMessage(result),
                            kSqlResultTitle, DialogIcon::None, DialogButtons::Ok);
}

void OptionsHalf::openPushChannels() {
  // The page is modal and lives on the stack, so exec blocks here until it closes.
  PushChannelsPage page(
      PushChannelsPageServices{services_.settings, services_.reminders, services_.clock, services_.database},
      area_->window());
  page.loadPushFields();
  page.exec();
}

void OptionsHalf::openFeedSharing() {
  FeedSharingPage page(services_.settings, services_.restartFeeds, area_->window());
  page.exec();
}

void OptionsHalf::startImport(std::string text) {
  controls_->按钮_执行SQL->setEnabled(false);
  // setOverrideCursor is paired with the single restoreOverrideCursor in endImport.
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  // The result comes back as a queued call on this object: dropped if the object is gone first.
  import_ = startTrackedThread(std::make_shared<CancelFlag>(), [this, text = std::move(text)] {
    // The import runs on the worker thread against services_.database. text was moved into the
    // lambda, so the worker owns its copy.
    PlanImport import = importPlanStatements(services_.database, text);
    QMetaObject::invokeMethod(
        this, [this, import = std::move(import)] { finishImport(import); }, Qt::QueuedConnection);
  });
}

void OptionsHalf::finishImport(const PlanImport& import) {
  endImport();
  // The failure text goes to the clipboard even when there are no failures, replacing what was
  // there.
  QGuiApplication::clipboard()->setText(toQString(import.failureText));
  services_.dialogs.message(importSummary(import) + kImportClipboardNote, kImportTitle, DialogIcon::None,
                            DialogButtons::Ok);
}

void OptionsHalf::endImport() {
  // The join comes first because the thread must finish before the tracker holding it is reset.
  import_->thread.join();
  import_.reset();
  QGuiApplication::restoreOverrideCursor();
  controls_->按钮_执行SQL->setEnabled(true);
}

bool OptionsHalf::eventFilter(QObject* watched, QEvent* event) {
  if (watched == controls_->sql框->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    controls_->sql框->clear();
    // Returning true consumes the double-click, so the box does not also act on it.
    return true;
  }
  if (watched == controls_->透明标签2 && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton) return false;
    QCheckBox* box =
        press->position().y() < kComputerConditionHeight ? controls_->提醒电脑条件 : controls_->提醒手机条件;
    box->toggle();
    return true;
  }
  // Every other event, and a non-left press above, passes on to the watched object.
  return QObject::eventFilter(watched, event);
}

}  // namespace zorvqi::ui
