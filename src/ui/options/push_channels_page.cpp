/*
 * Builds the dialog of push services from the shared table and keeps three maps built from it:
 * each key's box, each service's test button and each service's answer line. Loading and saving go
 * through the table's read and save functions. A test reads the boxes as they are now and hands
 * them to the PushTestSender the page owns, whose delivery comes back through showAnswer. After
 * each start and each answer the cursor is set again from the sender's busy state.
 */
#include "ui/options/push_channels_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// Groups fill rows of three: the service at index 4 goes to row 1, column 1.
constexpr int kGroupColumns = 3;

QString qName(const std::string& name) {
  return QString::fromStdString(name);
}

}  // namespace

PushChannelsPage::PushChannelsPage(PushChannelsPageServices services, QWidget* parent)
    : QDialog(parent),
      services_(services),
      sender_(std::make_unique<PushTestSender>(services_.reminders, services_.clock, services_.database)) {
  setObjectName(QStringLiteral("推送渠道"));
  setWindowTitle(QStringLiteral("推送渠道"));
  // The groups sit in a plain widget inside a scroll area, so groups that do not fit the page
  // scroll instead of squeezing the boxes.
  auto* groups = new QWidget;
  auto* grid = new QGridLayout(groups);
  int index = 0;
  for (const PushChannelFields& channel : pushChannelFields()) {
    grid->addWidget(createChannelGroup(channel), index / kGroupColumns, index % kGroupColumns);
    ++index;
  }
  auto* scroll = new QScrollArea;
  // Resizable, so the groups widget stretches to the scroll area's width.
  scroll->setWidgetResizable(true);
  scroll->setWidget(groups);

  显示密钥 = new QCheckBox(QStringLiteral("显示密钥"));
  显示密钥->setObjectName(QStringLiteral("显示密钥"));
  推送状态 = new QLabel;
  推送状态->setObjectName(QStringLiteral("推送状态"));
  保存 = new QPushButton(QStringLiteral("保存"));
  保存->setObjectName(QStringLiteral("保存"));
  关闭 = new QPushButton(QStringLiteral("关闭"));
  关闭->setObjectName(QStringLiteral("关闭"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(显示密钥);
  // Stretch factor 1 gives the status line the spare width and pushes 保存 and 关闭 to the right.
  bottom->addWidget(推送状态, 1);
  bottom->addWidget(保存);
  bottom->addWidget(关闭);

  auto* page = new QVBoxLayout(this);
  page->addWidget(
      new QLabel(QStringLiteral("填写一项服务的密钥即开启该服务：每轮有新文章时发送一条合并消息。"
                                "测试使用框中现有的值，无需先保存。")));
  page->addWidget(scroll, 1);
  page->addLayout(bottom);
  resize(960, 560);

  connect(显示密钥, &QCheckBox::toggled, this, [this](bool shown) { showSecrets(shown); });
  connect(保存, &QPushButton::clicked, this, [this] { savePushFields(); });
  // 关闭 only rejects the dialog; unsaved box contents are not written.
  connect(关闭, &QPushButton::clicked, this, &QDialog::reject);
}

// Each box is registered in fields_ under its key, so a key repeated across services would leave
// only its last box in the map, while both boxes show.
QWidget* PushChannelsPage::createChannelGroup(const PushChannelFields& channel) {
  auto* group = new QGroupBox(channel.caption);
  group->setObjectName(qName(channel.name));
  auto* form = new QFormLayout(group);
  for (const PushField& key : channel.fields) {
    auto* box = new QLineEdit;
    box->setObjectName(key.key);
    box->setPlaceholderText(key.hint);
    box->setToolTip(QStringLiteral("[推送] ") + key.key);
    if (key.secret) box->setEchoMode(QLineEdit::Password);
    form->addRow(key.caption, box);
    fields_[key.key] = box;
  }
  auto* test = new QPushButton(QStringLiteral("测试"));
  test->setObjectName(qName(channel.name) + QStringLiteral("测试"));
  auto* answer = new QLabel;
  answer->setObjectName(qName(channel.name) + QStringLiteral("答复"));
  answer->setWordWrap(true);
  answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The test button takes the label column and its answer line the field column of the last row.
  form->addRow(test, answer);
  testButtons_[channel.name] = test;
  answers_[channel.name] = answer;
  // The service name is captured by value, so each button tests its own service.
  connect(test, &QPushButton::clicked, this, [this, name = channel.name] { testChannel(name); });
  return group;
}

// Null for a key the table does not list; testButton and answerLine likewise return null for an
// unknown name.
QLineEdit* PushChannelsPage::field(const QString& key) const {
  const auto found = fields_.find(key);
  return found == fields_.end() ? nullptr : found->second;
}

QPushButton* PushChannelsPage::testButton(const std::string& name) const {
  const auto found = testButtons_.find(name);
  return found == testButtons_.end() ? nullptr : found->second;
}

QLabel* PushChannelsPage::answerLine(const std::string& name) const {
  const auto found = answers_.find(name);
  return found == answers_.end() ? nullptr : found->second;
}

// Every box is set, so a box whose key has no stored value is emptied rather than keeping earlier
// text.
void PushChannelsPage::loadPushFields() {
  const PushFieldValues stored = readPushFieldValues(services_.settings);
  for (const auto& [key, box] : fields_) {
    const auto value = stored.find(fromQString(key));
    box->setText(value == stored.end() ? QString() : toQString(value->second));
  }
}

PushFieldValues PushChannelsPage::fieldValues() const {
  PushFieldValues values;
  // Values are trimmed, so a box holding only blanks counts as empty and saving takes its key out.
  for (const auto& [key, box] : fields_) values[fromQString(key)] = fromQString(box->text().trimmed());
  return values;
}

// The settings in force are reloaded only when every key was handled; after a failure, keys
// handled before it are already changed in the file while the reminders keep the old settings.
void PushChannelsPage::savePushFields() {
  const Status saved = savePushFieldValues(services_.settings, fieldValues());
  if (saved) loadReminderSettings(services_.settings, services_.reminders);
  推送状态->setText(saved ? QStringLiteral("保存成功")
                          : QStringLiteral("保存失败：") + toQString(saved.cause()));
}

void PushChannelsPage::showSecrets(bool shown) {
  for (const PushChannelFields& channel : pushChannelFields()) {
    for (const PushField& key : channel.fields) {
      // at() finds each key, since createChannelGroup registered every key of the table.
      if (key.secret) fields_.at(key.key)->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    }
  }
}

void PushChannelsPage::testChannel(const std::string& name) {
  QPushButton* button = testButton(name);
  // An unknown name does nothing.
  if (!button) return;
  const bool started = sender_->start(name, pushSettingsOf(fieldValues()),
                                      [this, name](const Delivery& delivery) { showAnswer(name, delivery); });
  // A refused start means this service is already under test; the page then changes nothing.
  if (!started) return;
  button->setEnabled(false);
  answerLine(name)->setText(QStringLiteral("正在发送测试消息……"));
  // Called after start, so busy() already counts this service and the busy cursor appears.
  updateBusyCursor();
}

void PushChannelsPage::showAnswer(const std::string& name, const Delivery& delivery) {
  // Only this service's button is enabled again; other services under test keep theirs disabled.
  testButton(name)->setEnabled(true);
  answerLine(name)->setText(delivery.outcome
                                ? QStringLiteral("测试成功：") + toQString(delivery.answer)
                                : QStringLiteral("测试失败：") + toQString(delivery.outcome.cause()));
  updateBusyCursor();
}

// The busy cursor stays while any service is under test and goes only when the last answer
// arrives.
void PushChannelsPage::updateBusyCursor() {
  if (sender_->busy()) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

}  // namespace zorvqi::ui
