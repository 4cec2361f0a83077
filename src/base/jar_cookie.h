// One cookie of the cookie jar, as the plans' fetches, the renderer and the browser box share it.
//
// Contract: a plain value. Texts are GBK (cookies are ASCII in practice). `host` is the
// domain without a leading dot; `includeSubdomains` says whether the cookie also goes to the
// host's subdomains (a Domain attribute was given). `expiry` is in Unix seconds; 0 is a
// session cookie. Thread safety: a plain value.
#pragma once

#include <cstdint>
#include <string>

namespace zorvqi {

struct JarCookie {
  std::string host;
  bool includeSubdomains = false;
  std::string path = "/";
  bool secure = false;
  bool httpOnly = false;
  std::int64_t expiry = 0;
  std::string name;
  std::string value;
};

}  // namespace zorvqi
