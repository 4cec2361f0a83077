// The cookie jar: the cookies that the fetches of plans with the jar switched on, the
// renderer and the desktop program's browser box share, kept in our own table `cookiejar`
// of zorv.db.
//
// Contract: one row per cookie, keyed by host, path and name (host without a leading "."),
// with its value, expiry (Unix seconds, 0: a session cookie, kept until replaced),
// secure, http-only and include-subdomains flags. The table is created when missing
// (`ensureCookieJarTable`, run by loadPlans and by every write and read). `saveJarCookies`
// writes each cookie over the one of the same host, path and name, leaves out those already
// expired, deletes such an expired earlier one, and drops every expired row, all in one
// transaction. `writeBackJarCookies` takes what a fetch sent and what its cookie engine held
// after it: the cookies after are saved as above, and the cookies sent that are gone after
// (the site deleted or expired them) are deleted, in the same transaction; a fetch that left
// the cookies as it sent them writes nothing (no transaction, no disk flush).
// `jarCookiesForHost` gives the unexpired cookies that go to `host`: the host's own and
// those of its parent domains that include subdomains (hosts compared ignoring ASCII case).
// `listJarCookies` gives the unexpired cookies of `host` and its subdomains, or every one
// when `host` is empty, ordered by host, path and name. A failed read gives nothing and
// says why through `status`. `now` is Unix seconds, the present unless a test says
// otherwise. Texts are GBK (ASCII in practice). Thread safety: as Database.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/jar_cookie.h"
#include "base/netscape_cookies.h"
#include "base/status.h"

namespace zorvqi {

class Database;

std::int64_t unixSecondsNow();

Status ensureCookieJarTable(Database& database);
Status saveJarCookies(Database& database, const std::vector<JarCookie>& cookies,
                      std::int64_t now = unixSecondsNow());
Status writeBackJarCookies(Database& database, const std::vector<JarCookie>& sent,
                           const std::vector<JarCookie>& after, std::int64_t now = unixSecondsNow());
std::vector<JarCookie> jarCookiesForHost(Database& database, std::string_view host, Status* status = nullptr,
                                         std::int64_t now = unixSecondsNow());
std::vector<JarCookie> listJarCookies(Database& database, std::string_view host, Status* status = nullptr,
                                      std::int64_t now = unixSecondsNow());

}  // namespace zorvqi
