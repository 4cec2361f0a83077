// A bound cpp-httplib server listening on a thread of its own, until stopped.
//
// Contract: `listen` takes a server already bound to its port (so a taken port was refused
// before) and runs its accept loop on a new thread. `stop` ends the loop, waits for the thread
// and drops the server; it does nothing when nothing listens. A stop that lands before the loop
// has begun would be lost by httplib, so it is repeated until the loop has returned. The
// destructor stops. Thread safety: one owner thread calls `listen`, `stop` and `listening`;
// the server's own threads answer requests meanwhile.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace zorvqi {

class ServerListener {
 public:
  ServerListener();
  ~ServerListener();
  ServerListener(const ServerListener&) = delete;
  ServerListener& operator=(const ServerListener&) = delete;

  void listen(std::unique_ptr<httplib::Server> bound);
  void stop();
  bool listening() const { return server_ != nullptr; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread loop_;
  std::atomic<bool> loopDone_{false};
};

}  // namespace zorvqi
