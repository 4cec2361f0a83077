/*
 * Serves feeds over HTTP from the database, with the settings and category names fixed at start.
 * start copies both, builds the server with fixed response headers, short timeouts and
 * SO_REUSEADDR, registers the handlers from addRoutes and hands the server to the listener. Each
 * request passes a method check and, unless sharing is on, a Host check. One catch-all route then
 * strips the shared prefix, parses the path and n, and turns feedReply's result into the response.
 */
#include "companion/feed_service.h"

#include <httplib.h>

#include <cerrno>
#include <cstring>

#include "base/clock.h"
#include "companion/feed_addresses.h"
#include "companion/feed_reply.h"
#include "companion/host_check.h"
#include "text/number.h"

namespace zorvqi {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr int kMethodNotAllowed = 405;

httplib::Headers safetyHeaders() {
  return {{"Content-Security-Policy", "default-src 'none'; frame-ancestors 'none'; sandbox"},
          {"X-Frame-Options", "DENY"},
          {"X-Content-Type-Options", "nosniff"},
          {"Cache-Control", "no-cache"},
          {"Referrer-Policy", "no-referrer"}};
}

// The path without the shared prefix, or nothing when a shared service is asked without it.
std::optional<std::string_view> pathWithinService(std::string_view path, const FeedSettings& settings) {
  if (!settings.shared) return path;
  const std::string prefix = sharedPrefix(settings.token);
  // The prefix must be followed by '/'. With token "abc", "/s/abc/feed/all.xml" gives
  // "/feed/all.xml", while "/s/abcd/..." and a bare "/s/abc" give nothing.
  if (path.size() <= prefix.size() || path.substr(0, prefix.size()) != prefix || path[prefix.size()] != '/')
    return std::nullopt;
  return path.substr(prefix.size());
}

std::string requestBase(const httplib::Request& req, const FeedSettings& settings) {
  const std::string host = req.get_header_value("Host");
  // Links reuse the Host the reader sent, so a reader on the network gets addresses built from the
  // name it used; without a Host the loopback address is used.
  const std::string base = "http://" + (host.empty() ? "127.0.0.1:" + decimalText(settings.port) : host);
  return settings.shared ? base + sharedPrefix(settings.token) : base;
}

void sayStatus(httplib::Response& res, int status, std::string_view text) {
  res.status = status;
  res.set_content(std::string(text) + "\n", kTextType);
}

Status bindFailure(int error) {
  if (error == EADDRINUSE) return Status::failure("已被其他程序占用");
  return Status::failure("无法监听（" + std::string(std::strerror(error)) + "）");
}

}  // namespace

FeedService::FeedService(Database& database) : database_(database) {}

FeedService::~FeedService() {
  stop();
}

void FeedService::addRoutes(httplib::Server& server) {
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // The method is checked before the Host, so any method other than GET or HEAD gets 405 with an
    // Allow header, whatever the Host.
    if (req.method != "GET" && req.method != "HEAD") {
      res.set_header("Allow", "GET, HEAD");
      sayStatus(res, kMethodNotAllowed, "GET or HEAD only");
      return httplib::Server::HandlerResponse::Handled;
    }
    // With sharing on the Host is not checked; only the token in the path decides.
    if (settings_.shared || namesLoopbackService(req.get_header_value("Host"), settings_.port))
      return httplib::Server::HandlerResponse::Unhandled;
    res.status = kMisdirectedRequest;
    return httplib::Server::HandlerResponse::Handled;
  });
  // This is one catch-all route: the path decides, so an unknown path gets a plain 404 from here.
  server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    const auto path = pathWithinService(req.path, settings_);
    const auto request = path ? parseFeedPath(*path) : std::nullopt;
    if (!request) return sayStatus(res, 404, "not found");
    const auto count = feedCount(req.get_param_value("n"));
    if (!count) return sayStatus(res, 400, "n: a number from 1 to 1000");
    const FeedQuery query{*request, *count, requestBase(req, settings_),
                          req.get_header_value("If-None-Match")};
    const FeedReply reply = feedReply(database_, categories_, query, currentClock().now());
    if (!reply.etag.empty()) res.set_header("ETag", reply.etag);
    res.status = reply.status;
    // A 304 sets only the status and the ETag, with no body.
    if (reply.status != 304) res.set_content(reply.body, reply.contentType.c_str());
  });
}

Status FeedService::start(const FeedSettings& settings, std::vector<std::string> categories) {
  // The check comes before settings_ and categories_ are assigned, since the running server's
  // threads read them.
  if (running()) return Status::failure("已在运行");
  settings_ = settings;
  categories_ = std::move(categories);
  auto server = std::make_unique<httplib::Server>();
  server->set_default_headers(safetyHeaders());
  // Short idle limits keep `stop` quick while a reader holds a connection open.
  server->set_keep_alive_timeout(1);
  server->set_read_timeout(5);
  server->set_write_timeout(5);
  // Headers and a small body go in two writes: without this, the second waits for the
  // reader's delayed acknowledgement.
  server->set_tcp_nodelay(true);
  // SO_REUSEADDR alone: a restart binds past connections still closing, but a second program
  // on the same port is refused rather than sharing it (httplib's default, SO_REUSEPORT,
  // would let both listen).
  server->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  addRoutes(*server);
  // errno is cleared first so that bindFailure sees the error of this bind. With sharing on the
  // server binds every IPv4 interface, otherwise loopback only.
  errno = 0;
  if (!server->bind_to_port(settings_.shared ? "0.0.0.0" : "127.0.0.1", settings_.port))
    return bindFailure(errno);
  listener_.listen(std::move(server));
  return Status::success();
}

void FeedService::stop() {
  listener_.stop();
}

std::string feedServiceStartedLine(const FeedSettings& settings) {
  const std::string base = feedBaseAddress(settings);
  const std::string line = "订阅服务已启动：" + base + feedPath({}, FeedFormat::Atom) + "（方案列表 " + base +
                           plansOpmlPath() + "）";
  return settings.shared ? line + "，已在网络上共享" : line;
}

std::string feedServiceRefusedLine(const FeedSettings& settings, const Status& cause) {
  return "订阅服务未启动：端口 " + decimalText(settings.port) + " " + cause.cause();
}

}  // namespace zorvqi
