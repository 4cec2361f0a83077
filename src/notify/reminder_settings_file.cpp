/*
 * Turns the settings file into a ReminderSettings record and back. Reading normalizes each item
 * with its default, and loading publishes the result in the slot. Saving writes the user's
 * choices, encodes the channels as one number and loads again, so the slot holds what was written.
 */
#include "notify/reminder_settings.h"

#include <algorithm>

#include "notify/mail_presets.h"
#include "store/settings_file.h"
#include "text/gbk_string.h"
#include "text/number.h"
#include "text/texts_between.h"

namespace zorvqi {
namespace {

std::string withoutEmptyPairs(const std::string& text) {
  // Drops empty "<>" pairs so the keyword lists get no empty entries.
  return gbkReplaceAll(text, "<>", "");
}

void applySwitches(ReminderSettings& s, const ChannelSwitches& c) {
  s.groupChat = c.groupChat;
  s.post = c.post;
  s.sound = c.sound;
  s.mail = c.mail;
  s.popup = c.popup;
  s.wechat = c.wechat;
}

// Whole seconds, 0 for none; a value that is no number or below 0 keeps the default of 1, and
// a gap stays well within a plan's time limit.
int sameHostGap(const std::string& text) {
  constexpr int kLongestGap = 60;
  const int gap = textToInt32(text);
  // For example, "abc" or "-5" gives 1, "0" gives 0, and "90" is capped at 60.
  if (gap < 0 || (gap == 0 && trimBlanks(text) != "0")) return 1;
  return std::min(gap, kLongestGap);
}

}  // namespace

ReminderSettings readReminderSettings(const SettingsFile& file, const ReminderSettings& previous) {
  const auto item = [&file](const char* key) { return configItem(file, key, ""); };
  ReminderSettings s;
  applySwitches(s, readChannelSwitches(item("提醒方式")));
  s.postAddress = item("posturl");
  s.wechatKey = item("wxkey");
  s.pushServer = item("推送服务器");
  s.pushAddress = pushAddressFor(s.pushServer, s.wechatKey);
  s.recipient = item("收件人账号");
  s.senderAccount = item("发件人账号");
  s.senderPassword = item("发件人密码");
  s.mailSubject = item("邮件标题");
  s.serverIndex = textToInt32(item("发件服务器"));
  s.mailServerAddress = item("发件服务器地址");
  s.mailCertificateFile = item("发件服务器证书");
  s.keepPopup = item("不关弹窗") == "1";
  // Mail stays off without both a recipient and a sender account, whatever the switch says; the
  // phone condition below depends on this.
  if (s.recipient.empty() || s.senderAccount.empty()) s.mail = false;
  s.mailDomain = mailDomainForIndex(s.serverIndex).value_or(previous.mailDomain);
  // 0 when neither popup nor sound is on; otherwise 2 for "真" in "条件通知电脑" and 1 for anything else.
  s.computerCondition = !(s.popup || s.sound) ? 0 : item("条件通知电脑") == "真" ? 2 : 1;
  s.phoneCondition = !(s.mail || s.wechat || s.post || s.groupChat) ? 0
                     : item("条件通知手机") == "真"                 ? 2
                                                                    : 1;
  // Read on its own, so it holds even when every phone channel is off and phoneCondition is 0.
  s.phoneKeyOnly = item("条件通知手机") == "真";
  s.keyKeywordText = withoutEmptyPairs(item("关键词1"));
  s.excludeKeywordText = withoutEmptyPairs(item("关键词0"));
  s.storeCondition = textToInt32(item("入库条件"));
  s.keyKeywords = textsBetween(s.keyKeywordText, "<", ">");
  s.excludeKeywords = textsBetween(s.excludeKeywordText, "<", ">");
  const int tellAfter = textToInt32(item("失败提醒轮数"));
  // A zero, negative or unreadable count falls back to 3.
  s.tellFailingAfter = tellAfter >= 1 ? tellAfter : 3;
  s.remindFirstRun = item("首次运行提醒") == "1";
  s.trustedCertificateHosts = readTrustedHosts(file);
  s.sameHostGapSeconds = sameHostGap(item("同站间隔"));
  s.push = readPushSection(file);
  return s;
}

std::vector<std::string> readTrustedHosts(const SettingsFile& file) {
  std::vector<std::string> hosts;
  for (const std::string& listed : textsBetween(configItem(file, "信任证书主机", ""), "<", ">")) {
    const std::string_view host = trimBlanks(listed);
    if (!host.empty()) hosts.emplace_back(host);
  }
  return hosts;
}

void loadReminderSettings(const SettingsFile& file, ReminderSettingsSlot& slot) {
  // The current record is passed as `previous`, so a server index with no preset keeps its mail
  // domain.
  slot.publish(readReminderSettings(file, *slot.current()));
}

void saveReminderSettings(const SettingsFile& file, ReminderSettingsSlot& slot, const ReminderChoices& c,
                          const std::function<void()>& ensurePopupWindow) {
  // An empty keyword text is not written, so a space is stored first and remains after the empty
  // write below.
  if (c.keyKeywordText.empty()) configItem(file, "关键词1", " ");
  if (c.excludeKeywordText.empty()) configItem(file, "关键词0", " ");
  configItem(file, "不关弹窗", c.keepPopup ? "1" : "0");
  if (c.popup && ensurePopupWindow) ensurePopupWindow();
  configItem(file, "条件通知手机", c.phoneKeyOnly ? "真" : "假");
  configItem(file, "条件通知电脑", c.computerKeyOnly ? "真" : "假");
  configItem(file, "关键词1", c.keyKeywordText);
  configItem(file, "关键词0", c.excludeKeywordText);
  configItem(file, "入库条件", decimalText(c.storeCondition));
  // The leading 1000000 keeps seven digits. For example, post and mail on give 1010100, which
  // readChannelSwitches reads back at positions 2 to 7.
  const int channels = 1000000 + 100000 * c.groupChat + 10000 * c.post + 1000 * c.sound + 100 * c.mail +
                       10 * c.popup + (c.wechat ? 1 : 0);
  configItem(file, "提醒方式", decimalText(channels));
  loadReminderSettings(file, slot);
}

}  // namespace zorvqi
