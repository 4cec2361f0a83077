// The mail-sending facility against a real SMTP server (aiosmtpd) on loopback.
#include "notify/smtp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/cancel_flag.h"
#include "support/smtp_server.h"

namespace zorvqi {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackSmtpServer;
using testing::SmtpServerOptions;

// A minimal message: one header, a blank line and a body, each line ending in CRLF.
const char* const kMessage = "Subject: t\r\n\r\nhello\r\n";

// With an empty certificate, the server is checked against the machine's own CA store. The field
// marking a clear server is left out, so these sends require TLS.
SmtpServer serverOf(const LoopbackSmtpServer& server, std::string certificate = "") {
  return {"127.0.0.1", server.port(), std::move(certificate)};
}

// The server as the user names one to send to in clear.
SmtpServer clearServerOf(const LoopbackSmtpServer& server) {
  // The fourth field names the server as one to send to in clear, so no TLS is asked for.
  return {"127.0.0.1", server.port(), "", true};
}

SmtpEnvelope envelope(const std::string& to = "you@example.org") {
  return {"me@example.org", to, kMessage};
}

// The login check and the send each log in on their own connection. That is why the server records
// two LOGIN events, each marked "plain" for a session without TLS.
TEST(SmtpClient, LogsInWithAuthLoginAndSendsOneMail) {
  LoopbackSmtpServer server;
  ASSERT_TRUE(server.started()) << server.log();
  EXPECT_EQ(checkSmtpLogin(clearServerOf(server), {"me", "secret"}).outcome, SmtpOutcome::Done);
  const SmtpResult sent = sendSmtpMail(clearServerOf(server), {"me", "secret"}, envelope());
  EXPECT_EQ(sent.outcome, SmtpOutcome::Done) << sent.cause;
  EXPECT_EQ(server.events(), (std::vector<std::string>{"auth LOGIN me ok plain", "auth LOGIN me ok plain"}));
  const auto mails = server.received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].from, "me@example.org");
  EXPECT_EQ(mails[0].to, std::vector<std::string>{"you@example.org"});
}

TEST(SmtpClient, ARefusedLoginFailsTheConnectWithTheServersReply) {
  LoopbackSmtpServer server;
  ASSERT_TRUE(server.started());
  const SmtpResult check = checkSmtpLogin(clearServerOf(server), {"me", "wrong"});
  EXPECT_EQ(check.outcome, SmtpOutcome::ConnectFailed);
  // The cause starts with the server's 535 reply code for a refused login.
  EXPECT_EQ(check.cause.substr(0, 3), "535") << check.cause;
  EXPECT_EQ(sendSmtpMail(clearServerOf(server), {"me", "wrong"}, envelope()).outcome,
            SmtpOutcome::ConnectFailed);
  // The send also ends at login, so no mail reaches the server.
  EXPECT_TRUE(server.received().empty());
}

// libcurl goes on without a login when the server offers none; the facility must not.
TEST(SmtpClient, AServerOfferingNoLoginGetsNoMail) {
  // offerAuth false makes the server advertise no login mechanism.
  LoopbackSmtpServer server(SmtpServerOptions{.offerAuth = false});
  ASSERT_TRUE(server.started());
  EXPECT_EQ(checkSmtpLogin(clearServerOf(server), {"me", "secret"}).outcome, SmtpOutcome::ConnectFailed);
  const SmtpResult sent = sendSmtpMail(clearServerOf(server), {"me", "secret"}, envelope());
  EXPECT_EQ(sent.outcome, SmtpOutcome::ConnectFailed);
  EXPECT_FALSE(sent.cause.empty());
  EXPECT_TRUE(server.received().empty());
}

TEST(SmtpClient, ARefusedRecipientIsARefusalWithTheReplyLine) {
  // The server rejects this recipient. The outcome is Refused rather than a failed connect, and
  // the cause is the server's full reply line.
  LoopbackSmtpServer server(SmtpServerOptions{.refuseRecipient = "nobody@example.org"});
  ASSERT_TRUE(server.started());
  const SmtpResult sent =
      sendSmtpMail(clearServerOf(server), {"me", "secret"}, envelope("nobody@example.org"));
  EXPECT_EQ(sent.outcome, SmtpOutcome::Refused);
  EXPECT_EQ(sent.cause, "550 5.1.1 <nobody@example.org>: Recipient address rejected");
  EXPECT_TRUE(server.received().empty());
}

TEST(SmtpClient, StartTlsWhenOfferedWithTheServersCertificateChecked) {
  LoopbackSmtpServer server(SmtpServerOptions{.startTls = true});
  ASSERT_TRUE(server.started());
  // Passing the server's own certificate file lets the check pass. The login event is then marked
  // "tls".
  const SmtpResult trusted =
      sendSmtpMail(serverOf(server, server.certificateFile()), {"me", "secret"}, envelope());
  EXPECT_EQ(trusted.outcome, SmtpOutcome::Done) << trusted.cause;
  EXPECT_EQ(server.events(), std::vector<std::string>{"auth LOGIN me ok tls"});

  // A self-signed certificate the machine's CA store does not know is a failed connect, and the
  // password never goes out.
  const SmtpResult untrusted = sendSmtpMail(serverOf(server), {"me", "secret"}, envelope());
  EXPECT_EQ(untrusted.outcome, SmtpOutcome::ConnectFailed);
  EXPECT_EQ(checkSmtpLogin(serverOf(server, "/nonexistent/ca.pem"), {"me", "secret"}).outcome,
            SmtpOutcome::ConnectFailed);
  // Still one event and one mail: neither untrusted attempt reached the login.
  EXPECT_EQ(server.events().size(), 1u);
  EXPECT_EQ(server.received().size(), 1u);
}

struct NoTlsCase {
  const char* name;
  SmtpServerOptions server;
};

// Each case runs with a TLS-requiring address, where the outcome must be NoTls. It then runs with
// a clear one, where the same server takes the mail.
class ServersWithoutTls : public ::testing::TestWithParam<NoTlsCase> {};

// Anyone on the path can strip STARTTLS from the server's offer or answer it with 454 for the
// server: the password must not follow in clear, neither for the login check nor for a mail.
TEST_P(ServersWithoutTls, GetNoPassword) {
  LoopbackSmtpServer server(GetParam().server);
  ASSERT_TRUE(server.started()) << server.log();
  const SmtpResult check = checkSmtpLogin(serverOf(server), {"me", "secret"});
  EXPECT_EQ(check.outcome, SmtpOutcome::NoTls) << check.cause;
  EXPECT_EQ(check.cause, "服务器不支持加密连接");
  const SmtpResult sent = sendSmtpMail(serverOf(server), {"me", "secret"}, envelope());
  EXPECT_EQ(sent.outcome, SmtpOutcome::NoTls) << sent.cause;
  // The server logged no login, so the password never reached it.
  EXPECT_TRUE(server.events().empty()) << server.events().front();
  EXPECT_TRUE(server.received().empty());

  // Named as a server to send to in clear, the same server takes login and mail without TLS.
  EXPECT_EQ(sendSmtpMail(clearServerOf(server), {"me", "secret"}, envelope()).outcome, SmtpOutcome::Done);
  // Only the clear send's login is recorded.
  EXPECT_EQ(server.events(), std::vector<std::string>{"auth LOGIN me ok plain"});
  EXPECT_EQ(server.received().size(), 1u);
}

// The case name becomes the test's parameter name.
INSTANTIATE_TEST_SUITE_P(Cases, ServersWithoutTls,
                         ::testing::Values(NoTlsCase{"StartTlsNotOffered", {}},
                                           NoTlsCase{"StartTlsAnswered454", {.refuseStartTls = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SmtpClient, ASilentServerEndsAtTheConnectLimit) {
  // The silent server accepts the connection but never sends a greeting.
  LoopbackSmtpServer server(SmtpServerOptions{.silent = true});
  ASSERT_TRUE(server.started());
  const auto start = std::chrono::steady_clock::now();
  // The limits are 300ms and 5000ms. Ending in under 4s shows that the 300ms limit, not the longer
  // one, ended the wait for the greeting.
  const SmtpResult sent = sendSmtpMail(serverOf(server), {"me", "secret"}, envelope(), {300ms, 5000ms});
  EXPECT_EQ(sent.outcome, SmtpOutcome::ConnectFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST(SmtpClient, ACancelledThreadEndsItsMail) {
  LoopbackSmtpServer server(SmtpServerOptions{.silent = true});
  ASSERT_TRUE(server.started());
  CancelFlag flag;
  SmtpResult sent;
  std::thread sender([&] {
    ScopedThreadCancelFlag scope(&flag);
    // The scope ties the flag to the sender thread, so cancelling it ends this thread's mail.
    sent = sendSmtpMail(serverOf(server), {"me", "secret"}, envelope());
  });
  // Cancelled while it waits for the connected server's greeting.
  for (int i = 0; i < 2000 && server.events().empty(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_FALSE(server.events().empty());
  const auto cancelledAt = std::chrono::steady_clock::now();
  flag.cancel();
  sender.join();
  // Cancelling must end the wait well before any limit, here within 3s.
  EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, 3s);
  EXPECT_EQ(sent.outcome, SmtpOutcome::ConnectFailed);
}

TEST(SmtpClient, NothingListeningFailsTheConnect) {
  LoopbackSmtpServer server;
  ASSERT_TRUE(server.started());
  // Nothing listens on loopback port 1, so the connect is refused and a cause is given.
  const SmtpResult sent = sendSmtpMail({"127.0.0.1", 1, ""}, {"me", "secret"}, envelope());
  EXPECT_EQ(sent.outcome, SmtpOutcome::ConnectFailed);
  EXPECT_FALSE(sent.cause.empty());
}

}  // namespace
}  // namespace zorvqi
