/*
 * Builds the 订阅与共享 dialog and keeps it in step with the feed settings. showAddresses rereads
 * settings_ on every call and refills both address boxes, the switch and the token button. A
 * switch click or a token renewal writes the settings, then restartService calls the optional
 * restart callback and redraws through showAddresses. The settings file is held by reference, so
 * it must outlive the page.
 */
#include "ui/options/feed_sharing_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "companion/feed_addresses.h"
#include "companion/feed_settings.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and
// assigned in one expression.
template <typename Widget>
Widget* named(Widget* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QPlainTextEdit* addressBox(const QString& name) {
  auto* box = named(new QPlainTextEdit, name);
  box->setReadOnly(true);
  // With wrapping off, each address stays on one visible line.
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  return box;
}

// The feed of all articles and the plans' OPML under one base address.
QString addressPair(const std::string& base) {
  // Every address ends in "\n", so several pairs, or both boxes joined at copy time, still give
  // one address per line.
  return toQString(base + feedPath({}, FeedFormat::Atom) + "\n" + base + plansOpmlPath() + "\n");
}

}  // namespace

FeedSharingPage::FeedSharingPage(const SettingsFile& settings, std::function<void()> restart, QWidget* parent)
    : QDialog(parent), settings_(settings), restart_(std::move(restart)) {
  setObjectName(QStringLiteral("订阅与共享"));
  setWindowTitle(QStringLiteral("订阅与共享"));
  本机地址框 = addressBox(QStringLiteral("本机地址框"));
  订阅共享框 = named(new QCheckBox(QStringLiteral("在网络上共享（手机等设备可用下面的地址订阅）")),
                     QStringLiteral("订阅共享框"));
  网络地址框 = addressBox(QStringLiteral("网络地址框"));
  复制地址 = named(new QPushButton(QStringLiteral("复制地址")), QStringLiteral("复制地址"));
  更换令牌 = named(new QPushButton(QStringLiteral("更换令牌")), QStringLiteral("更换令牌"));
  订阅状态 = named(new QLabel, QStringLiteral("订阅状态"));
  订阅状态->setWordWrap(true);
  关闭 = named(new QPushButton(QStringLiteral("关闭")), QStringLiteral("关闭"));

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {复制地址, 更换令牌}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(关闭);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("本机的阅读器订阅：")));
  layout->addWidget(本机地址框);
  layout->addWidget(订阅共享框);
  layout->addWidget(new QLabel(QStringLiteral("同一网络中的手机等设备订阅（地址含密钥，请勿公开）：")));
  layout->addWidget(网络地址框);
  layout->addWidget(订阅状态);
  layout->addLayout(buttons);
  resize(560, 400);

  // clicked comes only from the user, not from setChecked, so the redraw in showAddresses does not
  // call sharingSwitched again.
  connect(订阅共享框, &QCheckBox::clicked, this, [this](bool shared) { sharingSwitched(shared); });
  connect(更换令牌, &QPushButton::clicked, this, [this] { renewToken(); });
  connect(复制地址, &QPushButton::clicked, this, [this] {
    // Both boxes are copied as shown, so with sharing off the "未共享" line is copied along with the
    // local pair.
    QGuiApplication::clipboard()->setText(本机地址框->toPlainText() + 网络地址框->toPlainText());
    订阅状态->setText(QStringLiteral("已复制地址"));
  });
  connect(关闭, &QPushButton::clicked, this, &QDialog::accept);
  showAddresses();
}

void FeedSharingPage::showAddresses() {
  const FeedSettings feed = readFeedSettings(settings_);
  本机地址框->setPlainText(addressPair(feedBaseAddress(feed)));
  订阅共享框->setChecked(feed.shared);
  // A new token only matters for the shared addresses, so the button is enabled only while sharing
  // is on.
  更换令牌->setEnabled(feed.shared);
  if (!feed.shared) {
    网络地址框->setPlainText(QStringLiteral("未共享：只有本机能订阅。"));
    return;
  }
  QString network;
  for (const std::string& base : networkBaseAddresses(feed)) network += addressPair(base);
  // When sharing is on but networkBaseAddresses gives nothing, a fixed line is shown in place of
  // an empty box.
  网络地址框->setPlainText(network.isEmpty() ? QStringLiteral("这台电脑没有可用的网络地址。") : network);
}

void FeedSharingPage::sharingSwitched(bool shared) {
  if (!writeFeedSharing(settings_, shared)) {
    订阅状态->setText(QStringLiteral("保存失败：无法写入设置文件 zorvqi.ini"));
    // On a failed write, the redraw sets the check box back to the stored value, undoing the click
    // shown on screen.
    showAddresses();
    return;
  }
  restartService();
  订阅状态->setText(shared ? QStringLiteral("已在网络上共享") : QStringLiteral("已停止共享，只有本机能订阅"));
}

void FeedSharingPage::renewToken() {
  std::string token;
  // A Status tests false on failure, and its cause() text is shown after the failure prefix.
  if (const Status renewed = renewFeedToken(settings_, token); !renewed) {
    订阅状态->setText(QStringLiteral("更换失败：") + toQString(renewed.cause()));
    return;
  }
  restartService();
  订阅状态->setText(QStringLiteral("已更换令牌，旧的共享地址不再可用"));
}

void FeedSharingPage::restartService() {
  // An empty callback is skipped. The redraw still runs, so a new token or switch state appears in
  // the boxes.
  if (restart_) restart_();
  showAddresses();
}

}  // namespace zorvqi::ui
