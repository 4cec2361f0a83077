// One web push: a POST over libcurl, never retried.
//
// Contract: `postRequest` sends the body with its Content-Type and extra header lines to an
// http or https address, in one transfer of at most `limit` (15 s unless given), without
// following redirects, without a proxy, with the server's certificate checked against the
// machine's CA store. It keeps the status and up to 64 KiB of the reply body; `failure` is
// libcurl's reason when no reply came. The transfer ends within about a second when the calling
// thread's cancel flag is set or the program stops. `postForm` is a POST of a form ("name=value&..."
// already percent-encoded) as application/x-www-form-urlencoded.
// `replySummary` is what a reply says, for the user: its body, blanks trimmed and cut to 300
// bytes at a character's end, as program text; "HTTP " + status when the body is empty.
// Thread safety: each call uses its own handle; calls on different threads are independent.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace zorvqi {

struct PushReply {
  bool answered = false;  // an HTTP reply came back
  long status = 0;
  std::string body;
  std::string failure;
};

struct PushPost {
  std::string address;
  std::string contentType;
  std::string body;
  std::vector<std::string> headerLines;  // "Name: value" each
};

PushReply postRequest(const PushPost& post,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(15000));
PushReply postForm(const std::string& address, const std::string& form,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(15000));

std::string httpStatusText(long status);
std::string replySummary(const PushReply& reply);

}  // namespace zorvqi
