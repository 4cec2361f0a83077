// A loopback TCP port for a test server that picks its own.
//
// Contract: `freePort` binds port 0 on 127.0.0.1, reads the port the kernel gave and closes
// the socket: the port was free a moment ago, and another program may still take it before
// the test binds it. Thread safety: callable from any thread.
#pragma once

namespace zorvqi::testing {

int freePort();

}  // namespace zorvqi::testing
