/*
 * Runs a bound httplib server's accept loop on its own thread. loopDone_ tells stop when that loop
 * has returned.
 */
#include "companion/server_listener.h"

#include <httplib.h>

#include <chrono>

namespace zorvqi {

ServerListener::ServerListener() = default;

ServerListener::~ServerListener() {
  stop();
}

void ServerListener::listen(std::unique_ptr<httplib::Server> bound) {
  stop();
  server_ = std::move(bound);
  loopDone_ = false;
  // The lambda takes the raw server pointer; server_ keeps it alive until stop has joined the
  // thread.
  loop_ = std::thread([this, server = server_.get()] {
    server->listen_after_bind();
    loopDone_ = true;
  });
}

void ServerListener::stop() {
  if (!listening()) return;
  // server_->stop() is repeated every millisecond until the loop thread has set loopDone_.
  while (!loopDone_) {
    server_->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  loop_.join();
  server_.reset();
}

}  // namespace zorvqi
