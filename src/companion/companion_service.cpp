/*
 * Runs the companion pages as an HTTP server on a loopback port the system picks. start builds the
 * server, sets its fixed response headers and timeouts, registers the routes and hands the server
 * to the listener. stop tears it down and clears the port, so baseAddress reports nothing
 * afterwards. Each request first passes a Host check, then reaches one of two exact-path routes;
 * anything else gets the error handler's plain status line.
 */
#include "companion/companion_service.h"

#include <httplib.h>

#include "companion/companion_addresses.h"
#include "companion/companion_pages.h"
#include "companion/host_check.h"

namespace zorvqi {

namespace {

constexpr const char* kHtmlType = "text/html; charset=utf-8";
constexpr const char* kLoopback = "127.0.0.1";

// Route patterns are regular expressions: a path's '.' must match only itself.
std::string exactPathPattern(std::string_view path) {
  std::string pattern;
  for (const char c : path) {
    // Each regex metacharacter gets a backslash, so a path such as "a.b" becomes "a\.b" and no
    // longer matches "axb".
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern;
}

httplib::Headers safetyHeaders() {
  return {
      {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'"},
      {"X-Frame-Options", "DENY"},
      {"X-Content-Type-Options", "nosniff"},
      {"Cache-Control", "no-store"}};
}

}  // namespace

CompanionService::CompanionService(MonitorSummarySource summary) : summary_(std::move(summary)) {}

CompanionService::~CompanionService() {
  stop();
}

std::string CompanionService::baseAddress() const {
  if (!running()) return {};
  return std::string("http://") + kLoopback + ":" + std::to_string(port_);
}

void CompanionService::addRoutes(httplib::Server& server) const {
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // A Host that does not name this loopback port ends the request with 421 before any route
    // runs.
    if (namesLoopbackService(req.get_header_value("Host"), port_))
      return httplib::Server::HandlerResponse::Unhandled;
    res.status = kMisdirectedRequest;
    return httplib::Server::HandlerResponse::Handled;
  });
  server.Get(exactPathPattern(kNewsPagePath), [this](const httplib::Request&, httplib::Response& res) {
    // With no summary source set, the page shows a default summary instead of calling an empty
    // function.
    res.set_content(newsPageHtml(summary_ ? summary_() : MonitorSummary{}), kHtmlType);
  });
  server.Get(exactPathPattern(kQrPagePath), [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(qrPageHtml(req.get_param_value("value")), kHtmlType);
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // The body is just the status number followed by a newline, for example 404.
    res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
  });
}

bool CompanionService::start() {
  if (running()) return false;
  auto server = std::make_unique<httplib::Server>();
  server->set_default_headers(safetyHeaders());
  // Short idle limits keep `stop` quick while a browser holds a connection open.
  server->set_keep_alive_timeout(1);
  server->set_read_timeout(2);
  server->set_write_timeout(2);
  addRoutes(*server);
  // The system picks the port; a result of zero or less means binding failed, and port_ keeps its
  // old value.
  const int port = server->bind_to_any_port(kLoopback);
  if (port <= 0) return false;
  port_ = port;
  listener_.listen(std::move(server));
  return true;
}

void CompanionService::stop() {
  listener_.stop();
  port_ = 0;
}

}  // namespace zorvqi
