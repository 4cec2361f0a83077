// The reminder settings: channel switches, keyword lists, the store and notify conditions,
// and beside them the hosts whose page certificates the user trusts as they are.
//
// Contract: `readReminderSettings` builds a complete record from the settings file (every
// rule of the load sequence: the upgrade of an older six-character "提醒方式", the mail switch
// forced off without recipient or sender, the two conditions, the keyword texts and lists,
// the mail domain from the preset table, the trusted hosts of "信任证书主机", the push services'
// keys of section "推送", whether a plan's first run reminds ("首次运行提醒"), the gap between
// two requests of a round to one host ("同站间隔", whole seconds up to 60, default 1)).
// `readTrustedHosts` reads that key alone, for a program that fetches without the rest: "<host><host>", each
// text between a "<" and the next ">" as the category list reads it, blanks trimmed, empty
// ones dropped. A `ReminderSettingsSlot` holds the record in force:
// `publish` swaps a new one in whole, `current` hands out the one in force. A record is never
// changed once published, so a worker holding one is never disturbed by a reload; workers take
// the current record for each article, so a save during a round applies to the articles
// handled after it. `loadReminderSettings` reads the file and publishes the record in the
// slot it is given (each program has one, in its `ProgramState`).
// Thread safety: `current` may be called from any thread;
// loading, saving and the dialogs' changes happen on the UI thread (or the headless
// program's main thread).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "notify/push_settings.h"

namespace zorvqi {

class SettingsFile;

struct ReminderSettings {
  bool groupChat = false;
  bool post = false;
  bool sound = false;
  bool mail = false;
  bool popup = false;
  bool wechat = false;

  std::string postAddress;
  std::string wechatKey;
  std::string pushServer;   // "推送服务器": the push service's host; empty sends no WeChat push
  std::string pushAddress;  // derived from the push server and the key

  std::string recipient;
  std::string senderAccount;
  std::string senderPassword;
  std::string mailSubject;
  int serverIndex = 0;
  std::string mailDomain;
  std::string mailServerAddress;    // "发件服务器地址": host or host:port instead of the preset's
  std::string mailCertificateFile;  // "发件服务器证书": PEM file the server's certificate is checked by

  bool keepPopup = false;
  int computerCondition = 0;  // 0 no computer channel, 1 every stored article, 2 key articles only
  int phoneCondition = 0;     // the same for the phone channels
  bool phoneKeyOnly = false;  // "条件通知手机" is "真": the phone channels remind of key articles only

  std::string keyKeywordText;
  std::string excludeKeywordText;
  std::vector<std::string> keyKeywords;
  std::vector<std::string> excludeKeywords;
  int storeCondition = 0;       // 0 store every new article, 1 key articles only
  int tellFailingAfter = 3;     // "失败提醒轮数": failing runs in a row before a plan's failure is told
  bool remindFirstRun = false;  // "首次运行提醒" is "1": a plan's first run reminds of what it stores

  std::vector<std::string> trustedCertificateHosts;  // "信任证书主机", GBK
  int sameHostGapSeconds = 1;  // "同站间隔": the gap between two requests of a round to one host

  PushSettings push;  // section "推送": the push services' keys and addresses
};

// `previous` supplies the mail domain kept when the server index names no preset.
ReminderSettings readReminderSettings(const SettingsFile& settings, const ReminderSettings& previous);
std::vector<std::string> readTrustedHosts(const SettingsFile& settings);

class ReminderSettingsSlot {
 public:
  std::shared_ptr<const ReminderSettings> current() const { return record_.load(); }
  void publish(ReminderSettings settings) {
    record_.store(std::make_shared<const ReminderSettings>(std::move(settings)));
  }

 private:
  std::atomic<std::shared_ptr<const ReminderSettings>> record_{std::make_shared<const ReminderSettings>()};
};

void loadReminderSettings(const SettingsFile& settings, ReminderSettingsSlot& slot);

// The six switches from a "提醒方式" value, after the upgrade of the older form. A value
// that is still shorter than seven characters switches every channel off.
struct ChannelSwitches {
  bool groupChat = false, post = false, sound = false, mail = false, popup = false, wechat = false;
  bool operator==(const ChannelSwitches&) const = default;
};
ChannelSwitches readChannelSwitches(const std::string& stored);

// The address on the push service for a key: the server (a bare host gets "https://"), then
// the path "/" + key + ".send", the key percent-encoded except letters, digits, '-' and '.'.
// Without a server it is the path alone.
std::string pushAddressFor(const std::string& pushServer, const std::string& wechatKey);

}  // namespace zorvqi

namespace zorvqi {

// The reminder choices a user saves: channels, the two conditions, the keyword texts and the
// store condition.
struct ReminderChoices {
  bool groupChat = false, post = false, sound = false, mail = false, popup = false, wechat = false;
  bool keepPopup = false;
  bool computerKeyOnly = false;
  bool phoneKeyOnly = false;
  std::string keyKeywordText;
  std::string excludeKeywordText;
  int storeCondition = 0;
};

// Writes the choices through configItem (an empty text is never written; an empty keyword
// text is stored as one space), calls `ensurePopupWindow` when the popup channel is on, then
// loads the settings again into `slot`.
void saveReminderSettings(const SettingsFile& settings, ReminderSettingsSlot& slot,
                          const ReminderChoices& choices, const std::function<void()>& ensurePopupWindow);

}  // namespace zorvqi
