// Loopback web servers standing for several sites: one on each of the addresses 127.0.0.2,
// 127.0.0.3, ... (Linux routes all of 127/8 to the loopback device), each answering every
// path after a delay and recording when each request came, when its answer left and the
// Cookie and If-None-Match it sent, so a test can tell which requests overlapped and how far
// apart they were.
//
// Contract: `url(host, path)` is the address of `path` on the host numbered `host` (0 is
// 127.0.0.2). Every host serves the same pages: a path set with `serve` gets its body as GBK
// HTML, with an ETag when one is given, and a request that sends that ETag back in
// If-None-Match gets 304 and no body; with `setCookie` the answer carries that Set-Cookie
// value; a page's own delay replaces the servers'; a path set with `hang` answers only when the servers
// stop; any other path answers 404. Thread safety: all members may be called from the test's
// thread while the servers run.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zorvqi::testing {

struct HostVisit {
  int host = 0;
  std::string path;
  std::string ifNoneMatch;
  std::string cookie;
  std::chrono::steady_clock::time_point came;
  std::chrono::steady_clock::time_point left;
};

class LoopbackHosts {
 public:
  LoopbackHosts(int count, std::chrono::milliseconds delay) : delay_(delay) {
    for (int host = 0; host < count; ++host) start(host);
  }
  ~LoopbackHosts() {
    stopping_.store(true);
    for (Site& site : sites_) site.server->stop();
    for (Site& site : sites_) site.thread.join();
  }
  LoopbackHosts(const LoopbackHosts&) = delete;
  LoopbackHosts& operator=(const LoopbackHosts&) = delete;

  static std::string address(int host) { return "127.0.0." + std::to_string(host + 2); }
  std::string url(int host, const std::string& path) const {
    return "http://" + address(host) + ":" + std::to_string(sites_.at(static_cast<std::size_t>(host)).port) +
           path;
  }

  struct Page {
    std::string body;
    std::string etag;
    std::string setCookie;
    std::optional<std::chrono::milliseconds> delay;
    bool hangs = false;
  };

  void serve(const std::string& path, Page page) {
    std::lock_guard lock(mutex_);
    pages_[path] = std::move(page);
  }
  void serve(const std::string& path, std::string body) {
    serve(path, Page{std::move(body), {}, {}, {}, false});
  }
  void hang(const std::string& path) { serve(path, Page{{}, {}, {}, {}, true}); }

  std::vector<HostVisit> visits() const {
    std::lock_guard lock(mutex_);
    return visits_;
  }
  int mostAtOnce() const { return mostAtOnce_.load(); }

 private:
  struct Site {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
  };

  void start(int host) {
    Site site;
    site.server = std::make_unique<httplib::Server>();
    site.server->Get(".*", [this, host](const httplib::Request& request, httplib::Response& response) {
      answer(host, request, response);
    });
    // The server counts as running before its worker threads exist; a test that counts the
    // process's threads needs them all started before it returns.
    auto poolStarted = std::make_shared<std::promise<void>>();
    std::future<void> started = poolStarted->get_future();
    site.server->new_task_queue = [poolStarted] {
      auto* pool = new httplib::ThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT);
      poolStarted->set_value();
      return pool;
    };
    site.port = site.server->bind_to_any_port(address(host));
    if (site.port <= 0) throw std::runtime_error("cannot listen on " + address(host));
    httplib::Server* server = site.server.get();
    site.thread = std::thread([server] { server->listen_after_bind(); });
    started.wait();
    sites_.push_back(std::move(site));
  }

  void answer(int host, const httplib::Request& request, httplib::Response& response) {
    HostVisit visit{host,
                    request.path,
                    request.get_header_value("If-None-Match"),
                    request.get_header_value("Cookie"),
                    std::chrono::steady_clock::now(),
                    {}};
    const int now = ++atOnce_;
    int most = mostAtOnce_.load();
    while (now > most && !mostAtOnce_.compare_exchange_weak(most, now)) {
    }
    Page page;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      const auto it = pages_.find(request.path);
      if (it != pages_.end()) {
        page = it->second;
        found = true;
      }
    }
    const auto until = std::chrono::steady_clock::now() + page.delay.value_or(delay_);
    while (!stopping_.load() && (page.hangs || std::chrono::steady_clock::now() < until))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!found) {
      response.status = 404;
    } else if (!page.etag.empty() && visit.ifNoneMatch == page.etag) {
      response.status = 304;
      response.set_header("ETag", page.etag);
    } else {
      if (!page.etag.empty()) response.set_header("ETag", page.etag);
      if (!page.setCookie.empty()) response.set_header("Set-Cookie", page.setCookie);
      response.set_content(page.body, "text/html; charset=gbk");
    }
    --atOnce_;
    visit.left = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    visits_.push_back(std::move(visit));
  }

  const std::chrono::milliseconds delay_;
  std::vector<Site> sites_;
  mutable std::mutex mutex_;
  std::map<std::string, Page> pages_;
  std::vector<HostVisit> visits_;
  std::atomic<int> atOnce_{0};
  std::atomic<int> mostAtOnce_{0};
  std::atomic<bool> stopping_{false};
};

}  // namespace zorvqi::testing
