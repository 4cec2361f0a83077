/*
 * Tests a mail account as entered, saves it only when the SMTP login succeeds, tells the user the
 * result in a message box and then sends a reminder mail whose status lines go to the status list.
 * The login and the mail block, so each runs on a helper thread while the calling thread keeps
 * pumping events. Because that pump can deliver a second click, a shared busy flag held by
 * `BusyScope` makes any nested call return `Busy` at once. `saveMailAccount` writes each field,
 * with the server address and certificate keys removed when their boxes are empty.
 */
#include "notify/mail_test_and_save.h"

#include <functional>
#include <thread>

#include "base/event_pump.h"
#include "notify/mail_account.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

const char* const kServerAddressKey = "发件服务器地址";
const char* const kCertificateKey = "发件服务器证书";

// Emptying a box must undo the stored value, so an empty one removes the key.
bool writeOrRemove(const SettingsFile& settings, const char* key, const std::string& value) {
  // Writing an empty value would leave a key that still overrides the presets and the CA store;
  // removing it restores them.
  return value.empty() ? settings.remove(kConfigSection, key) : settings.write(kConfigSection, key, value);
}

// Runs `work` on a helper thread; the calling thread waits through its pump meanwhile.
void runWhileWaiting(const std::function<void()>& work) {
  // Atomic because the helper sets it while the pump's predicate reads it on the calling thread.
  std::atomic<bool> done{false};
  std::thread helper([&] {
    work();
    done.store(true);
    // Wakes the pump's wait so its predicate is checked again now rather than at the next event.
    wakeAllWaits();
  });
  // With no deadline, this returns only once the work has finished.
  threadPump().waitUntil([&done] { return done.load(); }, Deadline::max());
  // The helper uses `done` and `work` by reference, so the join must happen before they go out of
  // scope.
  helper.join();
}

// Clears every busy flag it set, whichever way the operation ends.
class BusyScope {
 public:
  // `exchange` returns the earlier value, so only the call that found the flag clear enters. A
  // nested call sees true, is not entered, and its destructor leaves the outer call's flag set.
  explicit BusyScope(std::atomic<bool>& busy) : busy_(busy), entered_(!busy.exchange(true)) {}
  ~BusyScope() {
    if (entered_) busy_.store(false);
  }
  bool entered() const { return entered_; }

 private:
  std::atomic<bool>& busy_;
  bool entered_;
};

}  // namespace

MailTestResult MailTestAndSave::testAndSaveMail(const MailAccountFields& fields) {
  const BusyScope scope(busy_);
  // A second click delivered through the pump during the first operation stops here.
  if (!scope.entered()) return MailTestResult::Busy;

  const SmtpResult login = loginResult(fields);
  const bool loggedIn = login.outcome == SmtpOutcome::Done;
  Status saved;
  // Nothing is saved unless the login succeeded; `saved` is only consulted together with
  // `loggedIn`.
  if (loggedIn) saved = saveMailAccount(settings_, fields);
  if (loggedIn && saved) {
    dialogs_.inform("保存成功！");
  } else if (loggedIn) {
    dialogs_.message("保存失败：" + saved.cause(), "保存出错", DialogIcon::Error, DialogButtons::Ok);
  } else {
    // Without a cause from the login, the box shows the bare message with no reason line.
    const std::string why = login.cause.empty() ? std::string() : "\r\n原因：" + login.cause;
    dialogs_.message("可能是账号密码不匹配导致的！" + why, "保存出错", DialogIcon::Error, DialogButtons::Ok);
  }
  // The mail uses the round's current values and the sender's settings in force, not the fields
  // just entered.
  const RoundDigest current = round_.peek();
  Delivery mailed;
  runWhileWaiting([&] { mailed = sender_.sendReminderMail(current); });
  for (const std::string& line : mailed.lines) status_.appendStatus(line);
  return loggedIn && saved ? MailTestResult::Saved : MailTestResult::NotSaved;
}

SmtpResult MailTestAndSave::loginResult(const MailAccountFields& fields) {
  // The preset entry is "@" + domain, so "@example.com" gives "example.com".
  const std::string domain = gbkReplaceAll(fields.serverEntry, "@", "");
  const auto server = mailServer(fields.serverAddress, domain, fields.certificateFile);
  // A malformed address is reported as a connection failure without any network attempt.
  if (!server) return {SmtpOutcome::ConnectFailed, "发件服务器地址无效"};
  SmtpResult result;
  runWhileWaiting([&] { result = checkSmtpLogin(*server, {fields.account, fields.password}, limits_); });
  return result;
}

Status saveMailAccount(const SettingsFile& settings, const MailAccountFields& fields) {
  bool written = true;
  // As configItem does, an empty value leaves the stored one alone.
  const auto keep = [&](const char* key, const std::string& value) {
    // The write is evaluated before `&& written`, so every key is still attempted after an earlier
    // failure.
    if (!value.empty()) written = settings.write(kConfigSection, key, value) && written;
  };
  keep("收件人账号", fields.recipient);
  keep("邮件标题", fields.subject);
  keep("发件人账号", fields.account);
  keep("发件人密码", fields.password);
  // The index always has text, so this key is always written.
  keep("发件服务器", decimalText(fields.serverIndex));
  written = writeOrRemove(settings, kServerAddressKey, fields.serverAddress) && written;
  written = writeOrRemove(settings, kCertificateKey, fields.certificateFile) && written;
  if (written) return Status::success();
  return Status::failure("设置文件无法写入：" + settings.path());
}

}  // namespace zorvqi
