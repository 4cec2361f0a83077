// The push services as the page 推送渠道 lists them, and their keys of section "推送" of
// zorvqi.ini read and written for it.
//
// Contract: `pushChannelFields()` lists the nine services in the order a round reports them,
// each under the name `zorvqi-cli notify-test` gives it, with its caption and its keys: the key
// that switches the service on first, then its optional keys, then its address key ("…地址")
// with the service's own address as the hint (gotify has none: the user's server). Keys that
// hold a token, a device key or a signing secret are secret and shown masked.
// `readPushFieldValues` gives every listed key's stored value (as the channels read it: the
// first line of the key in the first section "推送", blanks trimmed; empty when missing).
// `savePushFieldValues` writes each key that has a value and takes out the line of each key
// left empty, so an emptied key switches its service off and the file keeps no empty key; it
// stops at the first write that fails, with the cause naming the file and the key.
// `pushSettingsOf` gives values as the channels read them. Keys and values are GBK.
// Thread safety: the table is immutable; reading and writing the file, UI thread only.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "base/status.h"
#include "notify/push_settings.h"
#include "store/settings_file.h"

namespace zorvqi::ui {

struct PushField {
  QString key;      // the key of section "推送"
  QString caption;  // what the page writes before its box
  bool secret = false;
  QString hint;  // the box's placeholder
};

struct PushChannelFields {
  std::string name;  // "dingtalk", as notify-test names the channel
  QString caption;   // "钉钉群机器人"
  std::vector<PushField> fields;
};

// Key (GBK) to value (GBK).
using PushFieldValues = std::map<std::string, std::string>;

const std::vector<PushChannelFields>& pushChannelFields();
PushFieldValues readPushFieldValues(const SettingsFile& settings);
Status savePushFieldValues(const SettingsFile& settings, const PushFieldValues& values);
PushSettings pushSettingsOf(const PushFieldValues& values);

}  // namespace zorvqi::ui
