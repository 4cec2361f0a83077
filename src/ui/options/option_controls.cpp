#include "ui/options/option_controls.h"

#include <QFontMetrics>
#include <algorithm>

#include "notify/mail_presets.h"
#include "ui/qtsupport/named_widget.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

constexpr int kFieldHeight = 22;

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, QRect at) {
  return named(new QCheckBox(caption, parent), name, at);
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, QRect at) {
  return named(new QLineEdit(parent), name, at);
}

QPlainTextEdit* multiLine(QWidget* parent, const QString& name, QRect at) {
  return named(new QPlainTextEdit(parent), name, at);
}

// A caption of several lines, written with CR LF as the window's texts are; a label breaks at LF.
QLabel* caption(QWidget* parent, const QString& name, QString text, QRect at) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto* label = named(new QLabel(text, parent), name, at);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

QString mailCaptionsText() {
  return QStringLiteral("收件人\r\n\r\n发件标题\r\n\r\n发件账号　　　　　　　　　　　　　　　　　　密码\r\n");
}

QString sqlBoxOpeningText() {
  return QStringLiteral(
      "你可以将批量导出的规则直接粘贴进来（无需删除无用文字），执行SQL命令时，可智能识别\r\n"
      "删除id为99的文章>>DELETE FROM INFO WHERE ID=99\r\n"
      "更多SQL语句：https://bbs.zorvqi.invalid/sql\r\n"
      "双击可清空当前框 ");
}

OptionControls::OptionControls(QWidget& area) {
  createCategoryGroup(area);
  createReminderGroup(area);
  createMailGroup(area);
  createDatabaseGroup(area);
}

void OptionControls::createCategoryGroup(QWidget& area) {
  栏目分类组 = named(new QGroupBox(QStringLiteral("方案分类"), &area), QStringLiteral("栏目分类组"),
                     QRect(5, 4, 166, 303));
  标签13 = caption(栏目分类组, QStringLiteral("标签13"), QStringLiteral("一行代表一个分类"),
                   QRect(8, 18, 150, 20));
  分类编辑框 = multiLine(栏目分类组, QStringLiteral("分类编辑框"), QRect(8, 40, 150, 224));
  保存栏目 = named(new QPushButton(QStringLiteral("保存分类"), 栏目分类组), QStringLiteral("保存栏目"),
                   QRect(8, 270, 150, 26));
}

void OptionControls::createReminderGroup(QWidget& area) {
  数据库框1 = named(new QGroupBox(QStringLiteral("关键词预警过滤与分级提醒"), &area),
                    QStringLiteral("数据库框1"), QRect(177, 4, 526, 208));
  透明标签1 = caption(
      数据库框1, QStringLiteral("透明标签1"),
      QStringLiteral("关键词筛选（含有关注关键词的资讯将被标记成重点文章。关键词以 < > 隔开）\r\n\r\n\r\n\r\n"
                     "\r\n\r\n\r\n入库条件\r\n\r\n本机提醒\r\n\r\n跨屏提醒\r\n\r\n弹窗模式"),
      QRect(8, 16, 510, 186));
  透明标签3 = caption(数据库框1, QStringLiteral("透明标签3"), QStringLiteral("关注关键词　　关键词黑名单"),
                      QRect(8, 34, 300, 16));
  // One line each: a keyword text is stored as one settings value, which holds no line break.
  编辑框1 = lineEdit(数据库框1, QStringLiteral("编辑框1"), QRect(8, 52, 252, 24));
  编辑框2 = lineEdit(数据库框1, QStringLiteral("编辑框2"), QRect(266, 52, 252, 24));
  组合框2 = named(new QComboBox(数据库框1), QStringLiteral("组合框2"), QRect(70, 112, 150, 22));
  组合框2->addItems({QStringLiteral("入库所有新文章"), QStringLiteral("仅入库重点文章")});
  组合框3 = named(new QComboBox(数据库框1), QStringLiteral("组合框3"), QRect(226, 112, 150, 22));
  组合框3->addItems(
      {QStringLiteral("有新入库即提醒"), QStringLiteral("有重点文章时才提醒"), QStringLiteral("从不提醒")});
  弹窗选择框 =
      checkBox(数据库框1, QStringLiteral("弹窗选择框"), QStringLiteral("弹窗提醒"), QRect(70, 138, 80, 20));
  播放声音框 =
      checkBox(数据库框1, QStringLiteral("播放声音框"), QStringLiteral("播放声音"), QRect(150, 138, 80, 20));
  提醒电脑条件 = checkBox(数据库框1, QStringLiteral("提醒电脑条件"), QStringLiteral("仅提醒重点文章"),
                          QRect(400, 138, 118, 20));
  邮件选择框 =
      checkBox(数据库框1, QStringLiteral("邮件选择框"), QStringLiteral("邮件提醒"), QRect(70, 160, 80, 20));
  微信选择框 =
      checkBox(数据库框1, QStringLiteral("微信选择框"), QStringLiteral("微信提醒"), QRect(150, 160, 80, 20));
  qq框 =
      checkBox(数据库框1, QStringLiteral("qq框"), QStringLiteral("发到Q群或好友"), QRect(230, 160, 110, 20));
  post框 = checkBox(数据库框1, QStringLiteral("post框"), QStringLiteral("POST提醒"), QRect(340, 160, 60, 20));
  提醒手机条件 = checkBox(数据库框1, QStringLiteral("提醒手机条件"), QStringLiteral("仅提醒重点文章"),
                          QRect(400, 160, 118, 20));
  // Over both condition boxes' captions: its upper 25 pixels stand for the first, the rest for the second.
  透明标签2 = named(new QLabel(数据库框1), QStringLiteral("透明标签2"), QRect(418, 136, 100, 46));
  透明标签2->setAttribute(Qt::WA_TranslucentBackground);
  透明标签2->setCursor(Qt::PointingHandCursor);
  弹窗模式框 = checkBox(数据库框1, QStringLiteral("弹窗模式框"),
                        QStringLiteral("有新文章时，弹出的消息窗不自动关闭"), QRect(70, 182, 280, 20));
  按钮1 = named(new QPushButton(QStringLiteral("保存"), 数据库框1), QStringLiteral("按钮1"),
                QRect(440, 180, 78, 24));
}

void OptionControls::createMailGroup(QWidget& area) {
  分组框2 = named(new QGroupBox(QStringLiteral("邮件配置"), &area), QStringLiteral("分组框2"),
                  QRect(177, 213, 526, 95));
  标签18 = caption(分组框2, QStringLiteral("标签18"), mailCaptionsText(), QRect(8, 16, 430, 110));
  // The fields sit on the caption block's lines 0, 2 and 4, whatever the font's line height;
  // the password field follows "密码" on line 4.
  const QFontMetrics metrics = 标签18->fontMetrics();
  const int lineHeight = metrics.lineSpacing();
  auto lineTop = [&](int line) { return 16 + line * lineHeight + (lineHeight - kFieldHeight) / 2; };
  const int fieldsLeft = 8 + metrics.horizontalAdvance(QStringLiteral("发件标题")) + 6;
  const QString accountLine = mailCaptionsText().split(QStringLiteral("\r\n")).at(4);  // "发件账号　…　密码"
  const int passwordCaption = 8 + metrics.horizontalAdvance(accountLine.chopped(2));
  const int passwordLeft = passwordCaption + metrics.horizontalAdvance(QStringLiteral("密码")) + 6;
  收件人框 = lineEdit(分组框2, QStringLiteral("收件人框"), QRect(fieldsLeft, lineTop(0), 200, kFieldHeight));
  发件标题框 =
      lineEdit(分组框2, QStringLiteral("发件标题框"), QRect(fieldsLeft, lineTop(2), 200, kFieldHeight));
  const int presetWidth = 86;
  const int accountWidth = passwordCaption - 6 - presetWidth - 2 - fieldsLeft;
  发件账号框 = lineEdit(分组框2, QStringLiteral("发件账号框"),
                        QRect(fieldsLeft, lineTop(4), accountWidth, kFieldHeight));
  发件服务器框 = named(new QComboBox(分组框2), QStringLiteral("发件服务器框"),
                       QRect(fieldsLeft + accountWidth + 2, lineTop(4), presetWidth, kFieldHeight));
  for (const std::string& entry : mailPresetEntries()) 发件服务器框->addItem(toQString(entry));
  发件密码框 = lineEdit(分组框2, QStringLiteral("发件密码框"),
                        QRect(passwordLeft, lineTop(4), 428 - passwordLeft, kFieldHeight));
  发件密码框->setEchoMode(QLineEdit::Password);
  // The server address and certificate have captions of their own on the line under the
  // preset list, as 标签18 has none for them.
  const int serverTop = lineTop(6);
  named(new QLabel(QStringLiteral("服务器"), 分组框2), QString(), QRect(8, serverTop, 50, kFieldHeight));
  发件服务器地址框 = lineEdit(分组框2, QStringLiteral("发件服务器地址框"),
                              QRect(fieldsLeft, serverTop, passwordCaption - 6 - fieldsLeft, kFieldHeight));
  发件服务器地址框->setPlaceholderText(QStringLiteral("可空：host 或 host:port"));
  发件服务器地址框->setToolTip(
      QStringLiteral("发件服务器地址，可为空。为空时使用 smtp.+所选邮箱域名 的25端口；"
                     "填写 host 或 host:port 则改用该服务器（465端口直接使用TLS，其他端口须支持STARTTLS）。"
                     "登录一律加密；写成 smtp://host:port 才不加密发送，密码和邮件以明文经过网络"));
  named(new QLabel(QStringLiteral("证书"), 分组框2), QString(),
        QRect(passwordCaption, serverTop, 36, kFieldHeight));
  发件服务器证书框 = lineEdit(分组框2, QStringLiteral("发件服务器证书框"),
                              QRect(passwordLeft, serverTop, 428 - passwordLeft, kFieldHeight));
  发件服务器证书框->setPlaceholderText(QStringLiteral("可空：CA证书PEM文件"));
  发件服务器证书框->setToolTip(
      QStringLiteral("发件服务器证书，可为空。为空时按系统的CA证书校验服务器；"
                     "填写一个PEM文件的路径，则按该文件校验（用于自有证书的服务器）"));
  const int groupHeight = std::max(95, serverTop + kFieldHeight + 8);
  测试并保存 = named(new QPushButton(QStringLiteral("保存配置"), 分组框2), QStringLiteral("测试并保存"),
                     QRect(438, 16, 80, groupHeight - 24));
  分组框2->resize(526, groupHeight);
}

void OptionControls::createDatabaseGroup(QWidget& area) {
  // Under the mail group, which grows with the font's line height.
  数据库框 = named(new QGroupBox(QStringLiteral("数据库维护"), &area), QStringLiteral("数据库框"),
                   QRect(8, std::max(312, 分组框2->geometry().bottom() + 4), 695, 88));
  sql框 = multiLine(数据库框, QStringLiteral("sql框"), QRect(8, 18, 560, 64));
  sql框->setPlainText(sqlBoxOpeningText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  按钮_执行SQL = named(new QPushButton(QStringLiteral("执行SQL命令"), 数据库框),
                       QStringLiteral("按钮_执行SQL"), QRect(576, 18, 110, 64));
}

}  // namespace zorvqi::ui
