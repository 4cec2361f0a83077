// Cookies in the Netscape cookies.txt form, as browser extensions export them and as
// libcurl's cookie engine reads and lists them.
//
// Contract: one cookie per line of seven fields separated by tabs: domain, include
// subdomains ("TRUE"/"FALSE"), path, secure ("TRUE"/"FALSE"), expiry (Unix seconds, 0 for a
// session cookie), name, value. A domain with a leading "." is held without it; a line that
// starts "#HttpOnly_" is an http-only cookie, any other line starting "#" is a comment.
// `parseNetscapeCookies` takes every well-formed line of a text (lines end in "\n" or
// "\r\n"; a line of six fields is a cookie with the empty value) and skips comments, blank
// lines and lines that are not cookies (too few fields, an empty domain or name, an expiry
// that is not a number, a control byte). `netscapeCookieLine` writes the line libcurl reads
// (no line end), a domain that includes subdomains with its leading ".".
// Thread safety: pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/jar_cookie.h"

namespace zorvqi {

std::optional<JarCookie> parseNetscapeCookieLine(std::string_view line);
std::vector<JarCookie> parseNetscapeCookies(std::string_view text);
std::string netscapeCookieLine(const JarCookie& cookie);

}  // namespace zorvqi
