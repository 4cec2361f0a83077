// A page's bytes as the server sent them, for whoever reads them in its own way (the plan
// proposal detects the encoding itself).
//
// Contract: `fetchPageBytes` sends the request through the first HTTP stack and, when that
// gives no body, through the second, as a plan's fetch does (trusted hosts, limits, cookie);
// a gzip body is decompressed. It returns the body, the address of the last leg (the
// request's address when none), the last response's Content-Type value and, when no body
// came, the cause in the program's words (both stacks'). Nothing is decoded or normalised.
// Thread safety: callable from any number of threads at once.
#pragma once

#include <string>

#include "fetch/fetch_limits.h"
#include "fetch/page_request.h"

namespace zorvqi {

struct PageBytes {
  std::string bytes;
  std::string address;
  std::string contentType;
  std::string cause;  // empty when bytes came
};

PageBytes fetchPageBytes(const PageRequest& request, const FetchLimits& limits = {});

}  // namespace zorvqi
