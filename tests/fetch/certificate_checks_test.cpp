// Certificates of https pages, against loopback servers: a self-signed page is refused with
// its cause until its host is trusted, every leg of a redirect answers for its own host, and
// a certificate from a known authority must name the host it is reached by.
#include "fetch/certificate_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fetch/curl_transfer.h"
#include "fetch/fetch_report.h"
#include "support/page_server.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

using testing::PageServer;

// This is curl's text for a self-signed certificate, which the expected cause quotes.
constexpr const char* kSelfSigned = "SSL certificate problem: self-signed certificate";

std::string refusal(const std::string& reason, const std::string& host) {
  // The same cause, with the host, is reported once for each stack and joined. A refused page
  // therefore has to be refused by both stacks.
  const std::string cause = "证书无效：" + reason + "（主机 " + host + "）";
  return "WinHTTP：" + cause + "；WinINet：" + cause;
}

// A cookie is set so the refused cases can show that no request, and so no cookie, reached the
// server.
FetchReport fetchTrusting(const std::string& url, std::vector<std::string> trustedHosts) {
  PageRequest request;
  request.url = url;
  request.cookie = "sid=secret";
  request.trustedHosts = std::move(trustedHosts);
  return fetchPageWithReport(request);
}

struct TrustCase {
  const char* what;
  std::vector<std::string> trusted;
  bool read;
};

TEST(CertificateChecks, ASelfSignedPageIsRefusedWithItsCauseUntilItsHostIsTrusted) {
  const TrustCase cases[] = {
      {"nothing trusted", {}, false},
      {"another host trusted", {"localhost", "example.com"}, false},
      {"its host trusted", {"example.com", "127.0.0.1"}, true},
      {"listed with blanks and a port", {" 127.0.0.1:8443 "}, true},
  };
  for (const TrustCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh server for each case keeps requests() counting only that case's requests.
    PageServer secure(PageServer::Scheme::HttpsSelfSigned);
    secure.serve("/list", "secure page");
    const FetchReport report = fetchTrusting(secure.url("/list"), c.trusted);
    if (c.read) {
      EXPECT_EQ(report.text, "secure page");
      EXPECT_EQ(report.problem, FetchProblem::None);
      EXPECT_EQ(secure.requests().size(), 1u);
    } else {
      EXPECT_EQ(report.text, "");
      EXPECT_EQ(report.problem, FetchProblem::Unreachable);
      EXPECT_EQ(report.cause, refusal(kSelfSigned, "127.0.0.1"));
      EXPECT_TRUE(secure.requests().empty()) << "the request, cookie and all, never left";
    }
  }
}

// Both servers are self-signed, and the first redirects to the target by the name "localhost"
// rather than 127.0.0.1.
TEST(CertificateChecks, EveryLegOfARedirectAnswersForItsOwnHost) {
  PageServer target(PageServer::Scheme::HttpsSelfSigned);
  target.serve("/list", "moved page");
  PageServer first(PageServer::Scheme::HttpsSelfSigned);
  first.redirect("/old", "https://localhost:" + std::to_string(target.port()) + "/list");

  const FetchReport onlyFirst = fetchTrusting(first.url("/old"), {"127.0.0.1"});
  EXPECT_EQ(onlyFirst.text, "");
  EXPECT_EQ(onlyFirst.cause, refusal(kSelfSigned, "localhost"));
  EXPECT_TRUE(target.requests().empty());

  // Trusting only localhost stops the first leg, which is reached as 127.0.0.1.
  const FetchReport onlyTarget = fetchTrusting(first.url("/old"), {"localhost"});
  EXPECT_EQ(onlyTarget.cause, refusal(kSelfSigned, "127.0.0.1"));

  // A trusted host is taken as it is: localhost's certificate names 127.0.0.1.
  const FetchReport both = fetchTrusting(first.url("/old"), {"127.0.0.1", "LocalHost"});
  EXPECT_EQ(both.text, "moved page");
  // finalAddress reports where the redirect led, not the address requested.
  EXPECT_EQ(both.finalAddress, "https://localhost:" + std::to_string(target.port()) + "/list");
}

struct NameCase {
  const char* what;
  std::vector<std::string> trusted;
  const char* host;
  bool read;
};

// The known authority is the test's own: the transfer is told to trust it in place of the
// system's store.
TEST(CertificateChecks, ACertificateFromAKnownAuthorityMustNameTheHost) {
  // This server's certificate comes from the test's own authority. Its PEM is written to a
  // temporary file so it can be handed to CURLOPT_CAINFO.
  PageServer issued(PageServer::Scheme::HttpsIssued);
  issued.serve("/list", "page");
  testing::TempDir dir;
  testing::writeFileBytes(dir.file("authority.pem"), issued.authorityPem());
  const NameCase cases[] = {
      {"its name, nothing trusted", {}, "127.0.0.1", true},
      {"another name, nothing trusted", {}, "localhost", false},
      {"its name, another host trusted", {"example.com"}, "127.0.0.1", true},
      {"another name, another host trusted", {"example.com"}, "localhost", false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A CurlTransfer is driven directly so the authority file can be set on its handle.
    CurlTransfer transfer;
    const std::string address =
        "https://" + std::string(c.host) + ":" + std::to_string(issued.port()) + "/list";
    curl_easy_setopt(transfer.handle(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(transfer.handle(), CURLOPT_CAINFO, dir.file("authority.pem").c_str());
    transfer.trustCertificatesOf(c.trusted);
    const TransferOutcome outcome = transfer.perform({});
    if (c.read) {
      // curlMessage is streamed so that an unexpected failure shows curl's own reason.
      EXPECT_EQ(outcome.status, TransferStatus::Complete) << outcome.curlMessage;
      EXPECT_EQ(outcome.body, "page");
    } else {
      EXPECT_EQ(outcome.status, TransferStatus::Failed);
      EXPECT_EQ(outcome.failure, TransferFailure::Certificate);
      EXPECT_NE(outcome.curlMessage, "");
    }
  }
}

TEST(CertificateChecks, TrustedHostsAreReadAsTheHostOfAnAddress) {
  // Entries are lower-cased, stripped of a port and of IPv6 brackets. Blank and empty entries add
  // nothing to the trusted set.
  const CertificateChecks checks({"Nas.LAN", "10.0.0.2:8443", "[::1]", "fe80::1", " ", ""});
  for (const char* host : {"nas.lan", "10.0.0.2", "::1", "fe80::1"}) EXPECT_TRUE(checks.trusts(host)) << host;
  for (const char* host : {"lan", "nas.lan.evil.example", "10.0.0.20", "", "8443"})
    EXPECT_FALSE(checks.trusts(host)) << host;
}

}  // namespace
}  // namespace zorvqi
