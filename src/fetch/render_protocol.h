// What zorvqi-render and the fetch that starts it say to each other.
//
// Contract: the renderer reads its input from standard input and writes its report to the
// descriptor named by --report-fd; both are lines "KEY VALUE\n" (`protocolLine`), the value
// escaped so that it holds no line break (a backslash, CR and LF are written "\\", "\r" and
// "\n"). Input keys: "header" (one "Name: value" line of the request), "cookie" (the plan's
// cookie text, "a=1; b=2"), "post" (the POST data: the page is asked for with POST), "jar"
// (one cookie of the jar as a Netscape cookies.txt line) and "trust" (a host whose
// certificate is taken as it is). Report keys: "final" (the document's address at the end),
// "status" (the HTTP status of the document, when the renderer learned it) and "jar" (a cookie
// the profile holds at the end, a Netscape line as well: base/netscape_cookies.h). Unknown
// keys are skipped, so either side may grow. Values are bytes as they are (GBK or UTF-8
// alike).
// Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvqi {

struct ProtocolLine {
  std::string key;
  std::string value;
};

std::string protocolLine(std::string_view key, std::string_view value);
std::vector<ProtocolLine> protocolLines(std::string_view text);

}  // namespace zorvqi
