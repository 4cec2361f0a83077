#include "ui/options/option_controls.h"

#include <QFontMetrics>
#include <algorithm>

#include "notify/mail_presets.h"
#include "ui/qtsupport/named_widget.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

constexpr int kFieldHeight = 22;
constexpr int kRowHeight = 20;

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, QRect at) {
  return named(new QCheckBox(caption, parent), name, at);
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, QRect at) {
  return named(new QLineEdit(parent), name, at);
}

// Boxes left to right from `left`, each as wide as its caption needs, and `last` against the
// right edge, all `top` down on one row.
void placeRow(std::initializer_list<QWidget*> boxes, QWidget* last, int left, int right, int top) {
  constexpr int kGap = 3;
  for (QWidget* box : boxes) {
    box->setGeometry(left, top, box->sizeHint().width(), kRowHeight);
    left += box->width() + kGap;
  }
  const int width = last->sizeHint().width();
  last->setGeometry(right - width, top, width, std::max(kRowHeight, last->height()));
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

QString reminderCaptionsText() {
  return QStringLiteral(
      "关键词筛选（含有关注关键词的资讯将被标记成重点文章。关键词以 < > 隔开）\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "入库条件\r\n\r\n本机提醒\r\n\r\n跨屏提醒\r\n\r\n弹窗模式");
}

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
  createPushChannelsButton();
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
  透明标签1 = caption(数据库框1, QStringLiteral("透明标签1"), reminderCaptionsText(), QRect(8, 16, 510, 186));
  // The controls sit on the lines of the caption block, whatever the font's line height: the
  // keyword boxes on lines 2-3, the two lists on 入库条件 (7), the computer's channels on 本机提醒
  // (9), the phone's on 跨屏提醒 (11), the popup mode on 弹窗模式 (13). Every box is as wide as
  // its caption needs; the group grows to hold the block's last line.
  const QFontMetrics metrics = 透明标签1->fontMetrics();
  const int lineHeight = metrics.lineSpacing();
  const int captionLines = static_cast<int>(reminderCaptionsText().count(QStringLiteral("\r\n"))) + 1;
  透明标签1->resize(510, std::max(captionLines * lineHeight + 2, 透明标签1->sizeHint().height()));
  const auto lineTop = [&](int line, int height) {
    return 16 + line * lineHeight + (lineHeight - height) / 2;
  };
  const int rowLeft = 8 + metrics.horizontalAdvance(QStringLiteral("入库条件")) + 6;
  constexpr int kRight = 518;
  透明标签3 = caption(数据库框1, QStringLiteral("透明标签3"), QStringLiteral("关注关键词　　关键词黑名单"),
                      QRect(8, 16 + lineHeight, 300, lineHeight));
  // One line each: a keyword text is stored as one settings value, which holds no line break.
  const int keywordTop = 16 + 2 * lineHeight + (2 * lineHeight - 24) / 2;
  编辑框1 = lineEdit(数据库框1, QStringLiteral("编辑框1"), QRect(8, keywordTop, 252, 24));
  编辑框2 = lineEdit(数据库框1, QStringLiteral("编辑框2"), QRect(266, keywordTop, 252, 24));
  组合框2 =
      named(new QComboBox(数据库框1), QStringLiteral("组合框2"), QRect(rowLeft, lineTop(7, 22), 150, 22));
  组合框2->addItems({QStringLiteral("入库所有新文章"), QStringLiteral("仅入库重点文章")});
  组合框3 = named(new QComboBox(数据库框1), QStringLiteral("组合框3"),
                  QRect(rowLeft + 156, lineTop(7, 22), 150, 22));
  组合框3->addItems(
      {QStringLiteral("有新入库即提醒"), QStringLiteral("有重点文章时才提醒"), QStringLiteral("从不提醒")});
  弹窗选择框 = checkBox(数据库框1, QStringLiteral("弹窗选择框"), QStringLiteral("弹窗提醒"), {});
  播放声音框 = checkBox(数据库框1, QStringLiteral("播放声音框"), QStringLiteral("播放声音"), {});
  提醒电脑条件 = checkBox(数据库框1, QStringLiteral("提醒电脑条件"), QStringLiteral("仅提醒重点文章"), {});
  placeRow({弹窗选择框, 播放声音框}, 提醒电脑条件, rowLeft, kRight, lineTop(9, kRowHeight));
  邮件选择框 = checkBox(数据库框1, QStringLiteral("邮件选择框"), QStringLiteral("邮件提醒"), {});
  微信选择框 = checkBox(数据库框1, QStringLiteral("微信选择框"), QStringLiteral("微信提醒"), {});
  qq框 = checkBox(数据库框1, QStringLiteral("qq框"), QStringLiteral("发到Q群或好友"), {});
  post框 = checkBox(数据库框1, QStringLiteral("post框"), QStringLiteral("POST提醒"), {});
  提醒手机条件 = checkBox(数据库框1, QStringLiteral("提醒手机条件"), QStringLiteral("仅提醒重点文章"), {});
  placeRow({邮件选择框, 微信选择框, qq框, post框}, 提醒手机条件, rowLeft, kRight, lineTop(11, kRowHeight));
  // Over both condition boxes' captions: its upper 25 pixels stand for the first, the rest for
  // the second, so it starts 12 pixels above the first row's middle.
  const QRect computer = 提醒电脑条件->geometry();
  const int labelTop = computer.center().y() - 12;
  透明标签2 = named(new QLabel(数据库框1), QStringLiteral("透明标签2"),
                    QRect(computer.x() + 18, labelTop, kRight - computer.x() - 18,
                          提醒手机条件->geometry().bottom() + 2 - labelTop));
  透明标签2->setAttribute(Qt::WA_TranslucentBackground);
  透明标签2->setCursor(Qt::PointingHandCursor);
  弹窗模式框 = checkBox(数据库框1, QStringLiteral("弹窗模式框"),
                        QStringLiteral("有新文章时，弹出的消息窗不自动关闭"), {});
  按钮1 = named(new QPushButton(QStringLiteral("保存"), 数据库框1), QStringLiteral("按钮1"));
  按钮1->resize(std::max(78, 按钮1->sizeHint().width()), 24);
  placeRow({弹窗模式框}, 按钮1, rowLeft, kRight, lineTop(13, kRowHeight));
  按钮1->move(按钮1->x(), lineTop(13, 24));
  数据库框1->resize(526, std::max(208, 透明标签1->geometry().bottom() + 6));
}

void OptionControls::createMailGroup(QWidget& area) {
  分组框2 = named(new QGroupBox(QStringLiteral("邮件配置"), &area), QStringLiteral("分组框2"),
                  QRect(177, std::max(213, 数据库框1->geometry().bottom() + 1), 526, 95));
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

void OptionControls::createPushChannelsButton() {
  // Beside 按钮1 on the reminder group's last line: the push services remind across screens too.
  推送渠道 = named(new QPushButton(QStringLiteral("推送渠道"), 数据库框1), QStringLiteral("推送渠道"));
  const int width = std::max(78, 推送渠道->sizeHint().width());
  推送渠道->setGeometry(按钮1->x() - 6 - width, 按钮1->y(), width, 按钮1->height());
}

}  // namespace zorvqi::ui
