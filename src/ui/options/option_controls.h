// The options half of the window "方案 与 选项设置", each control under its own Chinese name:
// the category editor 栏目分类组, the reminder controls 数据库框1, the mail account 分组框2 and
// the database maintenance page 数据库框.
//
// Contract: the constructor creates every control at its place on `area` (713 x 466, laid
// over the window), with its object name, caption and starting text: 组合框2 and 组合框3 with
// their entries, 发件服务器框 with the preset entries, 发件密码框 masking its text, the mail
// fields on the lines of their caption block 标签18, the two server fields (发件服务器地址框,
// 发件服务器证书框) empty under the preset list with captions and tips of their own, and sql框
// with its opening text. The reminder controls sit on the lines of their caption block 透明标签1
// (the keyword boxes, then 入库条件, 本机提醒, 跨屏提醒 and 弹窗模式), each check box and button
// as wide as its caption needs, the two condition boxes against the group's right edge; the
// group grows to show the block's last line. The mail group, under it, grows to hold the
// server fields at the font's line height, and 数据库框 moves under that. 透明标签2 is a
// transparent label over the captions of the two condition boxes, its upper 25 pixels over
// the first. 推送渠道, on the reminder group's last line left of 按钮1, opens the page of the
// push services.
// Behaviour is added by OptionsHalf.
// Thread safety: UI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zorvqi::ui {

// The caption blocks of the reminder controls (透明标签1) and of the mail fields (标签18), and
// the opening text of sql框.
QString reminderCaptionsText();
QString mailCaptionsText();
QString sqlBoxOpeningText();

class OptionControls {
 public:
  explicit OptionControls(QWidget& area);
  OptionControls(const OptionControls&) = delete;
  OptionControls& operator=(const OptionControls&) = delete;

  QGroupBox* 栏目分类组;
  QLabel* 标签13;
  QPlainTextEdit* 分类编辑框;
  QPushButton* 保存栏目;

  QGroupBox* 数据库框1;
  QLabel* 透明标签1;
  QLabel* 透明标签3;
  QLineEdit* 编辑框1;
  QLineEdit* 编辑框2;
  QComboBox* 组合框2;
  QComboBox* 组合框3;
  QCheckBox* 弹窗选择框;
  QCheckBox* 播放声音框;
  QCheckBox* 微信选择框;
  QCheckBox* 邮件选择框;
  QCheckBox* qq框;
  QCheckBox* post框;
  QCheckBox* 提醒电脑条件;
  QCheckBox* 提醒手机条件;
  QLabel* 透明标签2;
  QCheckBox* 弹窗模式框;
  QPushButton* 按钮1;

  QGroupBox* 分组框2;
  QLabel* 标签18;
  QLineEdit* 收件人框;
  QLineEdit* 发件标题框;
  QLineEdit* 发件账号框;
  QComboBox* 发件服务器框;
  QLineEdit* 发件密码框;
  QLineEdit* 发件服务器地址框;
  QLineEdit* 发件服务器证书框;
  QPushButton* 测试并保存;

  QGroupBox* 数据库框;
  QPlainTextEdit* sql框;
  QPushButton* 按钮_执行SQL;

  QPushButton* 推送渠道;

 private:
  void createCategoryGroup(QWidget& area);
  void createReminderGroup(QWidget& area);
  void createMailGroup(QWidget& area);
  void createDatabaseGroup(QWidget& area);
  void createPushChannelsButton();
};

}  // namespace zorvqi::ui
