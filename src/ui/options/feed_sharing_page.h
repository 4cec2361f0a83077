// 订阅与共享, the page of the feed service's addresses and its sharing switch, opened from the
// options.
//
// Contract: the page shows 本机地址框, the addresses a reader on this machine uses (all
// articles, the plans' OPML: companion/feed_addresses.h), 订阅共享框, the sharing switch
// ("订阅共享"), and 网络地址框, the addresses for a phone on the same network (one pair per IPv4
// address of this machine) while sharing is on, else a line that says it is off. 复制地址
// puts every address shown on the clipboard. Switching 订阅共享框 stores the switch and
// restarts the service (`restart`, when given); 更换令牌 stores a new token and restarts it, so
// the old shared addresses stop working. 订阅状态 says what happened, with the cause of a
// failed write. Reading the settings makes a token when none is stored.
// The settings file must outlive the page. Thread safety: UI thread only.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "store/settings_file.h"

namespace zorvqi::ui {

class FeedSharingPage : public QDialog {
 public:
  FeedSharingPage(const SettingsFile& settings, std::function<void()> restart, QWidget* parent = nullptr);

  void showAddresses();
  void sharingSwitched(bool shared);
  void renewToken();

  QPlainTextEdit* 本机地址框;
  QCheckBox* 订阅共享框;
  QPlainTextEdit* 网络地址框;
  QPushButton* 复制地址;
  QPushButton* 更换令牌;
  QLabel* 订阅状态;
  QPushButton* 关闭;

 private:
  void restartService();

  const SettingsFile& settings_;
  std::function<void()> restart_;
};

}  // namespace zorvqi::ui
