// The companion web service: the news page and the QR-code page, served in process.
//
// Contract: `start` binds 127.0.0.1 (loopback only) on a port the operating system picks and serves on
// threads of its own until `stop` or destruction. It answers GET (and HEAD) on the news page
// path and the QR-code page path of companion_addresses.h with the pages of
// companion_pages.h, and 404 on every other path or method. A request whose Host is not
// "127.0.0.1:PORT" or "localhost:PORT" gets 421 and nothing else, so a page of another site
// that reaches the port through its own name (DNS rebinding) reads nothing. Its responses
// forbid scripts and framing (Content-Security-Policy with frame-ancestors 'none',
// X-Frame-Options DENY), so nothing served can run script even if a page were wrong, and no
// other site can show it in a frame.
// `start` fails when the service is already running or no port can be bound. `baseAddress`
// is "http://127.0.0.1:PORT" while running, else empty. The summary source is called on the
// service's threads (see monitor_summary.h).
// Thread safety: start, stop, running, port and baseAddress belong to one controlling thread.
#pragma once

#include <string>

#include "companion/monitor_summary.h"
#include "companion/server_listener.h"

namespace httplib {
class Server;
}

namespace zorvqi {

class CompanionService {
 public:
  explicit CompanionService(MonitorSummarySource summary);
  ~CompanionService();
  CompanionService(const CompanionService&) = delete;
  CompanionService& operator=(const CompanionService&) = delete;

  bool start();
  void stop();
  bool running() const { return listener_.listening(); }
  int port() const { return port_; }
  std::string baseAddress() const;

 private:
  void addRoutes(httplib::Server& server) const;

  MonitorSummarySource summary_;
  ServerListener listener_;
  int port_ = 0;
};

}  // namespace zorvqi
