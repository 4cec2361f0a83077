/*
 * Tests how the reminder settings are read from the settings file into the slot, and how they are
 * written back. The switch string maps positions two to seven onto six channels, and a
 * six-character string first gets a "0" at position 2. The mail and condition values depend on the
 * channels in force. The push section, keyword boxes, mail presets, push address and trusted hosts
 * each get their own parsing checks. A save writes every choice and republishes, and a record
 * already taken from the slot stays as it was across a reload.
 */
#include "notify/reminder_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "notify/mail_presets.h"
#include "store/settings_file.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

class ReminderSettingsTest : public ::testing::Test {
 protected:
  void store(const char* key, const char* value) { ASSERT_TRUE(file.write(kConfigSection, key, value)); }
  // Loads the file into the slot and returns a copy of the record now current.
  ReminderSettings load() {
    loadReminderSettings(file, slot);
    return *slot.current();
  }

  zorvqi::testing::TempDir dir;
  SettingsFile file{dir.file("zorvqi.ini")};
  ReminderSettingsSlot slot;
};

struct SwitchCase {
  const char* stored;
  ChannelSwitches expected;
};

class ChannelSwitchTable : public ::testing::TestWithParam<SwitchCase> {};

// Position 1 of the stored text is ignored. For "1010110", positions 2 to 7 are 0,1,0,1,1,0, which
// gives the expected switches.
TEST_P(ChannelSwitchTable, ReadsPositionsTwoToSeven) {
  EXPECT_EQ(readChannelSwitches(GetParam().stored), GetParam().expected) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelSwitchTable,
    ::testing::Values(SwitchCase{"1010110", {false, true, false, true, true, false}},
                      SwitchCase{"1111111", {true, true, true, true, true, true}},
                      // the older six-character form gains a "0" at position 2: group chat off
                      SwitchCase{"111111", {false, true, true, true, true, true}},
                      SwitchCase{"101101", {false, false, true, true, false, true}},
                      // missing or too short: every channel off
                      SwitchCase{"", {}}, SwitchCase{"1", {}}, SwitchCase{"11", {}}));

TEST_F(ReminderSettingsTest, MissingFileGivesEverythingOff) {
  const ReminderSettings s = load();
  EXPECT_FALSE(s.popup || s.sound || s.mail || s.wechat || s.post || s.groupChat);
  EXPECT_EQ(s.computerCondition, 0);
  EXPECT_EQ(s.phoneCondition, 0);
  EXPECT_TRUE(s.keyKeywords.empty());
  EXPECT_EQ(s.mailDomain, *mailDomainForIndex(0));
}

TEST_F(ReminderSettingsTest, AFirstRunRemindsOnlyWhenAskedTo) {
  EXPECT_FALSE(load().remindFirstRun);
  // Only "1" turns the first-run reminder on; "是" counts as off.
  for (const auto& [stored, reminds] : {std::pair{"1", true}, {"0", false}, {"是", false}}) {
    store("首次运行提醒", stored);
    EXPECT_EQ(load().remindFirstRun, reminds) << stored;
  }
}

TEST_F(ReminderSettingsTest, TheSameHostGapIsWholeSecondsUpToAMinuteAndOneWhenUnreadable) {
  EXPECT_EQ(load().sameHostGapSeconds, 1);
  for (const auto& [stored, seconds] :
       {std::pair{"0", 0}, {" 0 ", 0}, {"5", 5}, {"60", 60}, {"600", 60}, {"-3", 1}, {"一秒", 1}}) {
    store("同站间隔", stored);
    EXPECT_EQ(load().sameHostGapSeconds, seconds) << stored;
  }
}

// Mail stays off until both the sender and the recipient are set. Once mail is on, the phone
// condition is 1, and it becomes 2 when 条件通知手机 is 真.
TEST_F(ReminderSettingsTest, MailIsForcedOffWithoutRecipientOrSender) {
  store("提醒方式", "1000100");
  store("发件人账号", "me");
  ReminderSettings s = load();
  EXPECT_FALSE(s.mail);
  EXPECT_EQ(s.phoneCondition, 0);
  store("收件人账号", "you@example.com");
  s = load();
  EXPECT_TRUE(s.mail);
  EXPECT_EQ(s.phoneCondition, 1);
  store("条件通知手机", "真");
  EXPECT_EQ(load().phoneCondition, 2);
}

TEST_F(ReminderSettingsTest, ConditionsNeedAChannelOfTheirGroup) {
  store("提醒方式", "1000010");  // popup only
  store("条件通知手机", "真");
  store("条件通知电脑", "真");
  // With only a computer channel on, the phone condition drops to 0 while the computer condition
  // keeps its 2.
  const ReminderSettings s = load();
  EXPECT_EQ(s.phoneCondition, 0);
  EXPECT_EQ(s.computerCondition, 2);
  EXPECT_TRUE(s.phoneKeyOnly);  // kept for the push services, which make no phone condition
}

// Section 推送 as a user writes it by hand: CR LF lines, blanks, names in any ASCII case; a
// second section of that name counts for nothing, as the settings file reads names.
TEST_F(ReminderSettingsTest, ThePushSectionIsReadWhole) {
  store("提醒方式", "1000010");
  std::ofstream(dir.file("zorvqi.ini"), std::ios::app)
      << "[推送]\r\n  Bark = devkey \r\n钉钉=tok\r\n钉钉密钥=SEC=1\r\nnot a key\r\n[其他]\r\nntfy=no\r\n"
         "[推送]\r\ngotify=no\r\n";
  // Keys are trimmed and matched without regard to ASCII case, and a line without '=' is skipped.
  // Only the first [推送] section counts, so the three keys are bark, 钉钉 and 钉钉密钥.
  const ReminderSettings s = load();
  EXPECT_EQ(s.push.value("bark"), "devkey");
  EXPECT_EQ(s.push.value("BARK"), "devkey");
  EXPECT_EQ(s.push.value("钉钉"), "tok");
  EXPECT_EQ(s.push.value("钉钉密钥"), "SEC=1");
  EXPECT_EQ(s.push.value("ntfy"), "");
  EXPECT_EQ(s.push.value("gotify"), "");
  EXPECT_EQ(s.push.keys.size(), 3u);
}

TEST_F(ReminderSettingsTest, KeywordTextsLoseEmptyPairsAndSplit) {
  store("关键词1", "<><招聘>");
  store("关键词0", "广告");
  // The empty pair is removed from the stored text. Text without angle brackets yields no
  // keywords, so 广告 gives an empty list.
  const ReminderSettings s = load();
  EXPECT_EQ(s.keyKeywordText, "<招聘>");
  EXPECT_EQ(s.keyKeywords, std::vector<std::string>{"招聘"});
  EXPECT_EQ(s.excludeKeywordText, "广告");
  EXPECT_TRUE(s.excludeKeywords.empty());
}

TEST_F(ReminderSettingsTest, ServerIndexOutsideThePresetsKeepsThePreviousDomain) {
  store("发件服务器", "2");
  EXPECT_EQ(load().mailDomain, *mailDomainForIndex(2));
  // Index 9 has no preset, so the domain of index 2 loaded before stays in force.
  store("发件服务器", "9");
  EXPECT_EQ(load().mailDomain, *mailDomainForIndex(2));
}

TEST_F(ReminderSettingsTest, PushAddressEndsWithTheKey) {
  store("wxkey", "k1");
  EXPECT_EQ(load().pushAddress, "/k1.send");  // no push server set
  store("推送服务器", "http://127.0.0.1:8080/");
  EXPECT_EQ(load().pushAddress, "http://127.0.0.1:8080/k1.send");
}

TEST_F(ReminderSettingsTest, TrustedHostsAreTheTrimmedTextsInAngleBrackets) {
  EXPECT_TRUE(load().trustedCertificateHosts.empty());
  store("信任证书主机", "<nas.lan>< 192.168.1.2 ><><Intra.Example:8443>");
  const std::vector<std::string> expected{"nas.lan", "192.168.1.2", "Intra.Example:8443"};
  EXPECT_EQ(load().trustedCertificateHosts, expected);
  EXPECT_EQ(readTrustedHosts(file), expected);
}

TEST(PushAddress, TakesTheServerAndAnEncodedKey) {
  EXPECT_EQ(pushAddressFor("push.example.org", "k1"), "https://push.example.org/k1.send");
  EXPECT_EQ(pushAddressFor("http://127.0.0.1:8", ""), "http://127.0.0.1:8/.send");
  EXPECT_EQ(pushAddressFor("https://push.example.org//", "a b/c?"),
            "https://push.example.org/a%20b%2Fc%3F.send");
  EXPECT_EQ(pushAddressFor("", "k1"), "/k1.send");
}

TEST_F(ReminderSettingsTest, LoadsTheMailServerAndPushServerSettings) {
  store("发件服务器地址", "127.0.0.1:2525");
  store("发件服务器证书", "/etc/ssl/mine.pem");
  store("推送服务器", "push.example.org");
  const ReminderSettings s = load();
  EXPECT_EQ(s.mailServerAddress, "127.0.0.1:2525");
  EXPECT_EQ(s.mailCertificateFile, "/etc/ssl/mine.pem");
  EXPECT_EQ(s.pushServer, "push.example.org");
}

// Entry i of the options list and index i of the load are the same preset; any other index
// keeps the domain in force.
TEST(MailPresets, IndexIAndEntryIAgree) {
  const auto& entries = mailPresetEntries();
  ASSERT_EQ(entries.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ("@" + *mailDomainForIndex(i), entries[i]);
  EXPECT_FALSE(mailDomainForIndex(-1));
  EXPECT_FALSE(mailDomainForIndex(3));
}

TEST_F(ReminderSettingsTest, SaveWritesEveryChoiceAndReloads) {
  ReminderChoices c;
  c.sound = true;
  c.popup = true;
  c.wechat = true;
  c.computerKeyOnly = true;
  c.keyKeywordText = "<招聘><JAVA>";
  c.storeCondition = 1;
  bool popupCreated = false;
  // The save calls the given callback in this case.
  saveReminderSettings(file, slot, c, [&] { popupCreated = true; });

  EXPECT_TRUE(popupCreated);
  EXPECT_EQ(file.read(kConfigSection, "提醒方式"), "1001011");
  EXPECT_EQ(file.read(kConfigSection, "关键词0"), "");  // saved as " ", read back trimmed
  EXPECT_EQ(file.read(kConfigSection, "条件通知电脑"), "真");
  EXPECT_EQ(file.read(kConfigSection, "条件通知手机"), "假");
  EXPECT_EQ(file.read(kConfigSection, "入库条件"), "1");
  EXPECT_EQ(file.read(kConfigSection, "不关弹窗"), "0");

  const ReminderSettings s = *slot.current();
  EXPECT_TRUE(s.sound && s.popup && s.wechat);
  EXPECT_FALSE(s.mail || s.post || s.groupChat);
  EXPECT_EQ(s.computerCondition, 2);
  // The phone condition reads 1 here even though 条件通知手机 was written as 假.
  EXPECT_EQ(s.phoneCondition, 1);
  EXPECT_EQ(s.keyKeywords, (std::vector<std::string>{"招聘", "JAVA"}));
  EXPECT_EQ(s.storeCondition, 1);
}

TEST_F(ReminderSettingsTest, EmptyingAKeywordBoxStoresASpaceAndClearsTheList) {
  ReminderChoices c;
  c.keyKeywordText = "<a>";
  // A null callback is accepted.
  saveReminderSettings(file, slot, c, nullptr);
  EXPECT_EQ(slot.current()->keyKeywords.size(), 1u);
  c.keyKeywordText.clear();
  saveReminderSettings(file, slot, c, nullptr);
  // The space that the empty box is saved as reads back trimmed, which clears both the text and
  // the list.
  EXPECT_TRUE(slot.current()->keyKeywords.empty());
  EXPECT_TRUE(slot.current()->keyKeywordText.empty());
}

TEST_F(ReminderSettingsTest, AWorkerKeepsTheRecordItTookAcrossAReload) {
  store("关键词1", "<旧>");
  load();
  // The held pointer keeps the old record alive. A reload publishes a new record and leaves the
  // one already taken unchanged.
  const auto held = slot.current();
  store("关键词1", "<新>");
  load();
  EXPECT_EQ(held->keyKeywords, std::vector<std::string>{"旧"});
  EXPECT_EQ(slot.current()->keyKeywords, std::vector<std::string>{"新"});
}

}  // namespace
}  // namespace zorvqi
