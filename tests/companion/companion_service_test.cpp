/*
 * Starts a CompanionService on a loopback port and drives it with an HTTP client and with raw
 * sockets. The checks cover the news page built from a summary fetched per request and the QR page
 * built from a percent-decoded value. They also cover the security headers, 404 for other paths
 * and methods, the Host check against other sites' names, listening on loopback only, and repeated
 * start and stop. The fixture's summary callback counts its calls and puts the count in the page,
 * so the page shows how many times the summary was fetched.
 */
#include "companion/companion_service.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "companion/companion_addresses.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class CompanionServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.start());
    ASSERT_GT(service.port(), 0);
  }

  // Uses a fresh client for each request, with a 5-second connect timeout so a dead service fails
  // the test instead of hanging it.
  httplib::Result get(const std::string& pathAndQuery) {
    httplib::Client client("127.0.0.1", service.port());
    client.set_connection_timeout(5);
    return client.Get(pathAndQuery);
  }

  std::atomic<int> summaryCalls{0};
  // The callback raises the counter and returns it as the stored-article count: the first request
  // shows 1, the second 2.
  CompanionService service{[this] {
    ++summaryCalls;
    return MonitorSummary{2, summaryCalls.load(), "10:00:00", {}};
  }};
};

TEST_F(CompanionServiceTest, ServesTheNewsPageWithAFreshSummary) {
  EXPECT_EQ(service.baseAddress(), "http://127.0.0.1:" + std::to_string(service.port()));
  for (const std::string_view query : {kStartupNewsQuery, kMiniHomeNewsQuery}) {
    const auto res = get(std::string(kNewsPagePath) + "?" + std::string(query));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(contains(res->get_header_value("Content-Security-Policy"), "default-src 'none'"));
    EXPECT_TRUE(contains(res->body, gbkToUtf8("监控方案：2 个")));
  }
  // Two requests came before this one, so the summary is fetched a third time and shows 3; the
  // query is optional.
  const auto third = get(std::string(kNewsPagePath));
  ASSERT_TRUE(third);
  EXPECT_TRUE(contains(third->body, gbkToUtf8("今日（本次运行）入库：3 篇")));
}

TEST_F(CompanionServiceTest, ServesTheQrPageOfTheDecodedValue) {
  // The value is decoded once: "%3A" becomes ':' and "%E4%B8%AD" the three UTF-8 bytes, and the
  // decoded '&' is then escaped on the page.
  const auto res =
      get(std::string(kQrPagePath) + "?value=http%3A%2F%2Fbbs.example.com%2Ft%3Fa%3D1%26b%3D%E4%B8%AD");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(contains(res->body, "<svg"));
  EXPECT_TRUE(contains(res->body, "http://bbs.example.com/t?a=1&amp;b=\xe4\xb8\xad"));
}

TEST_F(CompanionServiceTest, EscapesAScriptInTheQrValue) {
  const auto res = get(std::string(kQrPagePath) + "?value=%3Cscript%3Ealert(1)%3C%2Fscript%3E");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_FALSE(contains(res->body, "<script"));
  EXPECT_TRUE(contains(res->body, "&lt;script&gt;alert(1)&lt;/script&gt;"));
}

// One request written on a plain socket, so its Host header is exactly `host` (none when
// empty); returns everything the service answered.
std::string rawGet(int port, const std::string& pathAndQuery, const std::string& host) {
  // Connects over IPv4 to the loopback address. If connect or send fails, the answer stays empty.
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET " + pathAndQuery + " HTTP/1.1\r\n" +
                                (host.empty() ? "" : "Host: " + host + "\r\n") + "Connection: close\r\n\r\n";
    if (::send(sock, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      // Reads until the service closes the connection (recv returns 0) or an error occurs.
      for (ssize_t n; (n = ::recv(sock, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(sock);
  return answer;
}

struct HostCase {
  const char* host;  // "{port}" stands for the service's port
  bool served;
};

class CompanionHosts : public CompanionServiceTest, public ::testing::WithParamInterface<HostCase> {};

// A page of another site whose name was pointed at 127.0.0.1 (DNS rebinding) reaches the port
// with its own name in Host: it must read nothing, neither the news page with the failing
// plans' names nor anything else.
TEST_P(CompanionHosts, OnlyTheServicesOwnNamesAreServed) {
  std::string host = GetParam().host;
  if (const std::size_t at = host.find("{port}"); at != std::string::npos)
    host.replace(at, 6, std::to_string(service.port()));
  for (const std::string& path : {std::string(kNewsPagePath), std::string(kQrPagePath) + "?value=x"}) {
    const std::string answer = rawGet(service.port(), path, host);
    // The status line is the text up to the first CRLF; an empty answer gives "".
    const std::string statusLine = answer.substr(0, answer.find("\r\n"));
    if (GetParam().served) {
      EXPECT_EQ(statusLine, "HTTP/1.1 200 OK") << host << " " << path;
    } else {
      EXPECT_EQ(statusLine, "HTTP/1.1 421 Misdirected Request") << host << " " << path;
      EXPECT_FALSE(contains(answer, "<html")) << host << " " << path << "\n" << answer;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionHosts,
    ::testing::Values(HostCase{"127.0.0.1:{port}", true}, HostCase{"localhost:{port}", true},
                      HostCase{"LocalHost:{port}", true}, HostCase{"rebind.example:{port}", false},
                      HostCase{"localhost.rebind.example:{port}", false}, HostCase{"127.0.0.1", false},
                      HostCase{"localhost", false}, HostCase{"127.0.0.1:1{port}", false},
                      HostCase{"127.0.0.2:{port}", false}, HostCase{"127.0.0.1:{port}.rebind.example", false},
                      HostCase{"", false}));

TEST_F(CompanionServiceTest, NoOtherSiteMayFrameItsPages) {
  for (const std::string& path :
       {std::string(kNewsPagePath), std::string(kQrPagePath) + "?value=x", std::string("/")}) {
    const auto res = get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->get_header_value("X-Frame-Options"), "DENY") << path;
    EXPECT_TRUE(contains(res->get_header_value("Content-Security-Policy"), "frame-ancestors 'none'")) << path;
  }
}

TEST_F(CompanionServiceTest, AnswersEveryOtherPathWith404) {
  // Paths must match exactly: an added suffix, a prefix, a letter in place of '.', or an extra
  // segment all get 404.
  for (const char* path : {"/", "/zt/", "/zt/softnews.phpx", "/zt/softnewsXphp", "/zt/soft/qr.php/x",
                           "/x/zt/softnews.php", "/zt/soft/qrXphp", "/favicon.ico"}) {
    const auto res = get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
}

TEST_F(CompanionServiceTest, AnswersOnlyGet) {
  httplib::Client client("127.0.0.1", service.port());
  // POST to the news path gets 404, the same as an unknown path.
  const auto res = client.Post(std::string(kNewsPagePath), "x", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

// The listening socket's local address as /proc/net/tcp shows it, e.g. "0100007F".
std::string listeningAddressOf(int port) {
  // Skips the heading line. Each entry is read as slot, local "address:port" in hex, remote
  // address and state; state "0A" is a listening socket.
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    const std::size_t colon = local.find(':');
    if (state == "0A" && std::stoi(local.substr(colon + 1), nullptr, 16) == port)
      return local.substr(0, colon);
  }
  return {};
}

// True only when something accepts a connection at the address.
bool connects(const sockaddr_in& address) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  const bool ok = ::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(sock);
  return ok;
}

TEST_F(CompanionServiceTest, ListensOnLoopbackOnly) {
  EXPECT_EQ(listeningAddressOf(service.port()), "0100007F");

  ifaddrs* interfaces = nullptr;
  ASSERT_EQ(::getifaddrs(&interfaces), 0);
  for (const ifaddrs* it = interfaces; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
    sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
    if ((ntohl(address.sin_addr.s_addr) >> 24) == 127) continue;
    address.sin_port = htons(static_cast<std::uint16_t>(service.port()));
    EXPECT_FALSE(connects(address)) << it->ifa_name;
  }
  ::freeifaddrs(interfaces);
}

TEST(CompanionService, StartsOnceStopsAndStartsAgain) {
  // A service may be made without a summary source, and stop before start does nothing harmful.
  CompanionService service(nullptr);
  EXPECT_FALSE(service.running());
  EXPECT_EQ(service.baseAddress(), "");
  service.stop();

  ASSERT_TRUE(service.start());
  // A second start while running returns false and leaves the first one running.
  EXPECT_FALSE(service.start());
  const int firstPort = service.port();
  service.stop();
  EXPECT_FALSE(service.running());
  // After stop the port reads 0, and the old port no longer answers within the 1-second timeout.
  EXPECT_EQ(service.port(), 0);
  httplib::Client gone("127.0.0.1", firstPort);
  gone.set_connection_timeout(1);
  EXPECT_FALSE(gone.Get(std::string(kNewsPagePath)));

  ASSERT_TRUE(service.start());
  httplib::Client client("127.0.0.1", service.port());
  const auto res = client.Get(std::string(kNewsPagePath));
  ASSERT_TRUE(res);
  // Without a summary source the page shows an empty summary.
  EXPECT_TRUE(contains(res->body, gbkToUtf8("监控方案：0 个")));
}

TEST(CompanionService, StopsRightAfterStarting) {
  // Each service is destroyed right after starting, without stop; the test passes only if every
  // one of the 20 destructors returns.
  for (int i = 0; i < 20; ++i) {
    CompanionService service(nullptr);
    ASSERT_TRUE(service.start());
  }
}

}  // namespace
}  // namespace zorvqi
