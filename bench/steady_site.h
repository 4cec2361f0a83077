// The steady pages (steady_pages.h) served on loopback addresses, as a forum serves them.
//
// Contract: `start` binds the given port (0: a free one) and serves every plan's page, GBK
// with "Content-Type: text/html; charset=gbk", until `stop` or destruction; other paths get
// 404. With `SteadySiteOptions::hosts` 0 every plan is on 127.0.0.1; with n > 0 plan p is on
// 127.0.0.(p + 1) (p ≤ n, the others on 127.0.0.1), each address its own server on the same
// port, so that a client sees 50 sites. Each answer waits `delayMs` first. With `validators`
// each page carries an ETag and a Last-Modified, and a request that names them back (If-None-Match
// or If-Modified-Since) gets 304 without a body. With `hiddenNewest` n the site serves the pages
// as they were n articles earlier until `showAll` (or GET /control/show-all) and again after
// `hideNewest` (GET /control/hide-newest): the ETag differs between the two.
// The pages are built once, at construction. Thread safety: all members may be called from
// any thread.
#pragma once

#include <memory>
#include <string>

namespace zorvqi::bench {

struct SteadySiteOptions {
  int hosts = 0;
  int delayMs = 0;
  bool validators = false;
  int hiddenNewest = 0;
};

class SteadySite {
 public:
  explicit SteadySite(SteadySiteOptions options = {});
  ~SteadySite();
  SteadySite(const SteadySite&) = delete;
  SteadySite& operator=(const SteadySite&) = delete;

  bool start(int port = 0);
  void stop();
  void showAll();
  void hideNewest();
  std::string baseUrl() const;            // "http://127.0.0.1:PORT"
  std::string baseUrlOf(int plan) const;  // the address plan `plan` is served on

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zorvqi::bench
