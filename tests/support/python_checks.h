// Checks made by Debian's Python (/usr/bin/python3), independent of the program's code:
// whether a text is JSON as Python's json module reads it, and HMAC-SHA256 in Base64 as
// Python's hmac module computes it.
//
// Contract: `pythonReadsJson` is true when json.loads takes the UTF-8 text whole.
// `pythonHmacBase64` gives Base64 of HMAC-SHA256 of `message` under `key` (both bytes), or ""
// when Python cannot be run. Each call runs one Python process.
// Thread safety: any thread.
#pragma once

#include <string>

namespace zorvqi::testing {

bool pythonReadsJson(const std::string& utf8);
std::string pythonHmacBase64(const std::string& key, const std::string& message);

}  // namespace zorvqi::testing
