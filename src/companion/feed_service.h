// The feed service: the stored articles as Atom and JSON Feed and the plans as OPML, over HTTP.
//
// Contract: `start` binds the port of the settings (feed_settings.h) on 127.0.0.1, or on every
// IPv4 interface when sharing is on, and serves on threads of its own until `stop` or
// destruction. It answers GET and HEAD on the paths of feed_addresses.h with feed_reply.h's
// documents (405 for any other method). On loopback alone a request whose Host is not
// "127.0.0.1:PORT" or "localhost:PORT" gets 421 (host_check.h). With sharing on only paths
// under "/s/TOKEN" answer, whatever the Host; every other path is 404, so the network sees
// nothing without the token. A bad "n" gets 400. Responses forbid scripts and framing and
// ask readers to revalidate (ETag, 304). `start` fails with the cause when the service
// already runs or the port cannot be bound (taken by another program, or not allowed).
// `startedLine` and `refusedLine` are the status lines that say so (GBK).
// The categories are the names of the category list when the service started.
// Thread safety: start, stop, running and settings belong to one controlling thread; the
// database is used from the service's threads (store/database.h).
#pragma once

#include <string>
#include <vector>

#include "base/status.h"
#include "companion/feed_settings.h"
#include "companion/server_listener.h"

namespace httplib {
class Server;
}

namespace zorvqi {

class Database;

class FeedService {
 public:
  explicit FeedService(Database& database);
  ~FeedService();
  FeedService(const FeedService&) = delete;
  FeedService& operator=(const FeedService&) = delete;

  Status start(const FeedSettings& settings, std::vector<std::string> categories);
  void stop();
  bool running() const { return listener_.listening(); }
  const FeedSettings& settings() const { return settings_; }

 private:
  void addRoutes(httplib::Server& server);

  Database& database_;
  FeedSettings settings_;
  std::vector<std::string> categories_;
  ServerListener listener_;
};

// "订阅服务已启动：ADDRESS/feed/all.xml（方案列表 ADDRESS/plans.opml）", with the shared form
// when sharing is on.
std::string feedServiceStartedLine(const FeedSettings& settings);
// "订阅服务未启动：端口 PORT " + the cause.
std::string feedServiceRefusedLine(const FeedSettings& settings, const Status& cause);

}  // namespace zorvqi
