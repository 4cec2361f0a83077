/*
 * Serves the steady pages from one cpp-httplib server per loopback address, all on one port. Every
 * server sends its requests to the same State. The page maps there are filled in the constructor
 * and only read after that. An atomic flag chooses between the full pages and the older ones.
 */
#include "steady_site.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "steady_pages.h"

namespace zorvqi::bench {
namespace {

constexpr const char* kLastModified = "Fri, 03 May 2024 01:07:00 GMT";

struct Page {
  std::string body;
  std::string etag;
};

// With hosts 3, plans 1..3 go to 127.0.0.2..127.0.0.4 and the rest to 127.0.0.1.
std::string hostOf(int plan, int hosts) {
  return plan <= hosts ? "127.0.0." + std::to_string(plan + 1) : "127.0.0.1";
}

}  // namespace

struct SteadySite::State {
  SteadySiteOptions options;
  std::vector<std::unique_ptr<httplib::Server>> servers;
  std::vector<std::thread> threads;
  std::map<std::string, Page> shown;   // path → page with every article
  std::map<std::string, Page> hidden;  // path → page without the newest `hiddenNewest`
  std::atomic<bool> hiding{false};
  int port = -1;

  void serve(const httplib::Request& req, httplib::Response& res) {
    // Control paths answer on every address. Hiding needs hiddenNewest > 0, because otherwise the
    // hidden map is empty and every page would get 404.
    if (req.path == "/control/show-all" || req.path == "/control/hide-newest") {
      hiding = req.path == "/control/hide-newest" && options.hiddenNewest > 0;
      res.set_content("ok\n", "text/plain");
      return;
    }
    const auto& pages = hiding ? hidden : shown;
    const auto found = pages.find(req.path);
    // The wait comes after the look-up, so unknown paths are delayed too.
    if (options.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
    if (found == pages.end()) {
      res.status = 404;
      return;
    }
    if (options.validators) {
      res.set_header("ETag", found->second.etag);
      res.set_header("Last-Modified", kLastModified);
      const bool sameTag = req.get_header_value("If-None-Match") == found->second.etag;
      // This date counts only when no If-None-Match is sent, and it must match the fixed string
      // exactly.
      const bool sameTime =
          !req.has_header("If-None-Match") && req.get_header_value("If-Modified-Since") == kLastModified;
      if (sameTag || sameTime) {
        res.status = 304;
        return;
      }
    }
    res.set_content(found->second.body, "text/html; charset=gbk");
  }
};

SteadySite::SteadySite(SteadySiteOptions options) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.options = options;
  s.hiding = options.hiddenNewest > 0;
  for (int plan = 1; plan <= kSteadyPlans; ++plan) {
    const std::string path = steadyListPath(plan);
    // All servers share these maps, so any plan's path answers on any address.
    s.shown[path] = {steadyListPage(plan), "\"p" + std::to_string(plan) + "-all\""};
    if (options.hiddenNewest > 0)
      s.hidden[path] = {steadyListPage(plan, options.hiddenNewest), "\"p" + std::to_string(plan) + "-old\""};
  }
}

SteadySite::~SteadySite() {
  stop();
}

bool SteadySite::start(int port) {
  State& s = *state_;
  std::vector<std::string> addresses{"127.0.0.1"};
  for (int plan = 1; plan <= s.options.hosts && plan <= kSteadyPlans; ++plan)
    addresses.push_back(hostOf(plan, s.options.hosts));
  for (const std::string& address : addresses) {
    auto server = std::make_unique<httplib::Server>();
    server->new_task_queue = [] { return new httplib::ThreadPool(4); };
    server->Get(".*", [&s](const httplib::Request& req, httplib::Response& res) { s.serve(req, res); });
    // The first address fixes the port (a free one when port is 0). Every later address must bind
    // that same port, or start fails.
    if (s.port <= 0) {
      s.port =
          port > 0 ? (server->bind_to_port(address, port) ? port : -1) : server->bind_to_any_port(address);
      if (s.port < 0) return false;
    } else if (!server->bind_to_port(address, s.port)) {
      return false;
    }
    s.servers.push_back(std::move(server));
  }
  // Each thread holds a reference into servers, so stop joins the threads before clearing the
  // vector.
  for (auto& server : s.servers) s.threads.emplace_back([&server] { server->listen_after_bind(); });
  return true;
}

void SteadySite::stop() {
  // Stopping a server ends its listen call, which lets the join return. A second call finds empty
  // vectors.
  for (auto& server : state_->servers) server->stop();
  for (auto& thread : state_->threads)
    if (thread.joinable()) thread.join();
  state_->threads.clear();
  state_->servers.clear();
}

void SteadySite::showAll() {
  state_->hiding = false;
}

void SteadySite::hideNewest() {
  state_->hiding = state_->options.hiddenNewest > 0;
}

std::string SteadySite::baseUrl() const {
  // Before a successful start, the port is -1.
  return "http://127.0.0.1:" + std::to_string(state_->port);
}

std::string SteadySite::baseUrlOf(int plan) const {
  return "http://" + hostOf(plan, state_->options.hosts) + ":" + std::to_string(state_->port);
}

}  // namespace zorvqi::bench
