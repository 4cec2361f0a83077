// What one run of zorvqi-render is asked to do: the address and its timing from the command
// line, the request's headers, cookies, POST data and trusted hosts from standard input
// (fetch/render_protocol.h).
//
// Contract: `renderOptionsOf` reads "[--quiet MS] [--settle MS] [--report-fd N] URL"; it gives
// nothing, with the reason in `error`, for anything else (a second address, an unknown
// option, a number that is not a positive count). `addInput` adds the fields of the input
// text, skipping keys it does not know and header lines without a name. Thread safety:
// plain values and pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/jar_cookie.h"

namespace zorvqi::render {

struct HeaderLine {
  std::string name;
  std::string value;
};

struct RenderOptions {
  std::string url;
  int quietMs = 1000;
  int settleMs = 15000;
  int reportFd = -1;  // -1: no report
  std::vector<HeaderLine> headers;
  std::string cookie;
  std::optional<std::string> postData;
  std::vector<JarCookie> jar;
  std::vector<std::string> trustedHosts;
};

std::optional<RenderOptions> renderOptionsOf(const std::vector<std::string>& args, std::string& error);
void addInput(RenderOptions& options, std::string_view input);

}  // namespace zorvqi::render
