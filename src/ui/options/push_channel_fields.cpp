/*
 * Builds the fixed table of push services and their keys once, and moves the keys' values between
 * section "推送" of the settings file, the page's boxes and the push settings the channels use.
 * makeTable assembles the table through the three helpers that set each key's secret flag and
 * hint, and pushChannelFields keeps it in a function-local static that the other functions walk.
 * readPushFieldValues fills a map with one entry per listed key, savePushFieldValues writes such a
 * map back key by key, and pushSettingsOf turns it into the channels' settings.
 */
#include "ui/options/push_channel_fields.h"

#include "text/gbk_string.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// A key whose box the page masks; it gets no placeholder.
PushField secretKey(const QString& key, const QString& caption) {
  return {key, caption, true, QString()};
}

// A key shown unmasked; the hint, empty by default, becomes the box's placeholder.
PushField plainKey(const QString& key, const QString& caption, const QString& hint = QString()) {
  return {key, caption, false, hint};
}

// The key is the service prefix plus "地址": prefix "x" gives key "x地址" captioned "地址". An empty
// default makes the hint say the address is required; otherwise the hint names the default
// address.
PushField addressKey(const QString& service, const QString& defaultAddress) {
  return {service + QStringLiteral("地址"), QStringLiteral("地址"), false,
          defaultAddress.isEmpty() ? QStringLiteral("必填：你的服务器地址")
                                   : QStringLiteral("可空，默认 ") + defaultAddress};
}

std::vector<PushChannelFields> makeTable() {
  // The first member of each entry is the name the test buttons and answer lines are looked up by.
  // The keys in its list are the exact keys of section "推送", so the same key must not appear under
  // two services.
  return {
      {"serverchan",
       QStringLiteral("Server酱"),
       {secretKey(QStringLiteral("serverchan"), QStringLiteral("SendKey")),
        addressKey(QStringLiteral("serverchan"), QStringLiteral("https://sctapi.ftqq.com"))}},
      {"pushplus",
       QStringLiteral("PushPlus"),
       {secretKey(QStringLiteral("pushplus"), QStringLiteral("token")),
        addressKey(QStringLiteral("pushplus"), QStringLiteral("https://www.pushplus.plus"))}},
      {"wecom",
       QStringLiteral("企业微信群机器人"),
       {secretKey(QStringLiteral("企业微信"), QStringLiteral("key")),
        addressKey(QStringLiteral("企业微信"), QStringLiteral("https://qyapi.weixin.qq.com"))}},
      {"dingtalk",
       QStringLiteral("钉钉群机器人"),
       {secretKey(QStringLiteral("钉钉"), QStringLiteral("access_token")),
        secretKey(QStringLiteral("钉钉密钥"), QStringLiteral("加签密钥")),
        addressKey(QStringLiteral("钉钉"), QStringLiteral("https://oapi.dingtalk.com"))}},
      {"feishu",
       QStringLiteral("飞书群机器人"),
       {secretKey(QStringLiteral("飞书"), QStringLiteral("hook")),
        secretKey(QStringLiteral("飞书密钥"), QStringLiteral("签名密钥")),
        addressKey(QStringLiteral("飞书"), QStringLiteral("https://open.feishu.cn"))}},
      {"bark",
       QStringLiteral("Bark"),
       {secretKey(QStringLiteral("bark"), QStringLiteral("device key")),
        addressKey(QStringLiteral("bark"), QStringLiteral("https://api.day.app"))}},
      {"ntfy",
       QStringLiteral("ntfy"),
       {secretKey(QStringLiteral("ntfy"), QStringLiteral("topic")),
        secretKey(QStringLiteral("ntfy令牌"), QStringLiteral("令牌")),
        addressKey(QStringLiteral("ntfy"), QStringLiteral("https://ntfy.sh"))}},
      {"gotify",
       QStringLiteral("Gotify"),
       {secretKey(QStringLiteral("gotify"), QStringLiteral("应用令牌")),
        addressKey(QStringLiteral("gotify"), QString())}},
      {"telegram",
       QStringLiteral("Telegram机器人"),
       {secretKey(QStringLiteral("telegram"), QStringLiteral("bot token")),
        plainKey(QStringLiteral("telegram会话"), QStringLiteral("chat id")),
        addressKey(QStringLiteral("telegram"), QStringLiteral("https://api.telegram.org"))}},
  };
}

}  // namespace

const std::vector<PushChannelFields>& pushChannelFields() {
  // Initialised once, on the first call, even if several threads call at once; every later call
  // returns the same vector, so references into it stay valid.
  static const std::vector<PushChannelFields> table = makeTable();
  return table;
}

PushFieldValues readPushFieldValues(const SettingsFile& settings) {
  const PushSettings stored = readPushSection(settings);
  PushFieldValues values;
  for (const PushChannelFields& channel : pushChannelFields()) {
    for (const PushField& field : channel.fields) {
      // Every listed key gets an entry, even one that is not stored, so the page can fill each of
      // its boxes from the map.
      const std::string key = fromQString(field.key);
      values[key] = stored.value(key);
    }
  }
  return values;
}

Status savePushFieldValues(const SettingsFile& settings, const PushFieldValues& values) {
  for (const auto& [key, value] : values) {
    // An empty value removes the key's line instead of writing an empty key; clearing one box and
    // filling another gives one remove and one write.
    const bool written =
        value.empty() ? settings.remove(kPushSection, key) : settings.write(kPushSection, key, value);
    // The first failed write or remove ends the loop, so keys later in the map's order stay as
    // they were, while keys already handled stay changed.
    if (!written) {
      return Status::failure(fromQString(QStringLiteral("无法写入 ")) + settings.path() +
                             fromQString(QStringLiteral("（")) + key + fromQString(QStringLiteral("）")));
    }
  }
  return Status::success();
}

PushSettings pushSettingsOf(const PushFieldValues& values) {
  PushSettings push;
  for (const auto& [key, value] : values) {
    // Empty values are skipped, so an emptied box leaves no entry in push.keys; keys are stored
    // ASCII-lowered.
    if (!value.empty()) push.keys[asciiLowered(key)] = value;
  }
  return push;
}

}  // namespace zorvqi::ui
