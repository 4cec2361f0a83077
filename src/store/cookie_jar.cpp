/*
 * Keeps jar cookies in table `cookiejar`, keyed by host (lowercased, leading dots removed), path
 * and name. `writeBackJarCookies` compares the cookies sent to a fetch with those it returned. It
 * deletes the ones that are gone, writes or deletes the rest by expiry, and drops every expired
 * row, all in one transaction. Reads create the table if needed and return only unexpired rows,
 * ordered by host, path and name.
 */
#include "store/cookie_jar.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "store/database.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr std::string_view kColumns = "host, path, name, value, expiry, secure, httponly, subdomains";
constexpr std::size_t kColumnCount = 8;
constexpr std::string_view kUnexpired = "(expiry=0 OR expiry>?)";

// An expiry of 0 marks a session cookie, which never counts as expired here; an expiry equal to
// `now` already counts as expired.
bool hasExpired(const JarCookie& cookie, std::int64_t now) {
  return cookie.expiry != 0 && cookie.expiry <= now;
}

// ".Example.COM" gives "example.com".
std::string hostKey(std::string_view host) {
  while (host.starts_with(".")) host.remove_prefix(1);
  return asciiLowered(host);
}

// Hosts are compared through `hostKey`, so ".a.com" and "A.com" name the same row even when their
// subdomain flags differ; `sameCookie` compares that flag separately.
bool sameKey(const JarCookie& a, const JarCookie& b) {
  return hostKey(a.host) == hostKey(b.host) && a.path == b.path && a.name == b.name;
}

bool sameCookie(const JarCookie& a, const JarCookie& b) {
  return sameKey(a, b) && a.value == b.value && a.expiry == b.expiry && a.secure == b.secure &&
         a.httpOnly == b.httpOnly && a.includeSubdomains == b.includeSubdomains;
}

// Whether a fetch left the cookies as it sent them, so there is nothing to write.
bool unchanged(const std::vector<JarCookie>& sent, const std::vector<JarCookie>& after) {
  // Equal sizes, plus every cookie after the fetch matching one that was sent, count as unchanged.
  return sent.size() == after.size() && std::all_of(after.begin(), after.end(), [&](const JarCookie& cookie) {
           return std::any_of(sent.begin(), sent.end(),
                              [&](const JarCookie& was) { return sameCookie(was, cookie); });
         });
}

std::int64_t flag(bool on) {
  return on ? 1 : 0;
}

// INSERT OR REPLACE on the primary key replaces any row with the same host, path and name.
BoundStatement upsertOf(const JarCookie& cookie) {
  return {
      "INSERT OR REPLACE INTO cookiejar (host, path, name, value, expiry, secure, httponly, subdomains) "
      "VALUES (?,?,?,?,?,?,?,?)",
      {hostKey(cookie.host), cookie.path, cookie.name, cookie.value, cookie.expiry, flag(cookie.secure),
       flag(cookie.httpOnly), flag(cookie.includeSubdomains)}};
}

BoundStatement deletionOf(const JarCookie& cookie) {
  return {"DELETE FROM cookiejar WHERE host=? AND path=? AND name=?",
          {hostKey(cookie.host), cookie.path, cookie.name}};
}

// The statements that save `cookies`: each written or, expired, deleted; then every expired row dropped.
void addSaving(std::vector<BoundStatement>& statements, const std::vector<JarCookie>& cookies,
               std::int64_t now) {
  for (const JarCookie& cookie : cookies) {
    // A cookie with an empty name, or a host that is empty after `hostKey`, is never written.
    if (cookie.name.empty() || hostKey(cookie.host).empty()) continue;
    statements.push_back(hasExpired(cookie, now) ? deletionOf(cookie) : upsertOf(cookie));
  }
  // This drops every expired row in the table, not only those of these cookies.
  statements.push_back({"DELETE FROM cookiejar WHERE expiry<>0 AND expiry<=?", {now}});
}

JarCookie cookieFromRow(const std::vector<std::string>& row) {
  JarCookie cookie;
  cookie.host = row[0];
  cookie.path = row[1];
  cookie.name = row[2];
  cookie.value = row[3];
  cookie.expiry = textToInt64(row[4]);
  cookie.secure = row[5] == "1";
  cookie.httpOnly = row[6] == "1";
  cookie.includeSubdomains = row[7] == "1";
  return cookie;
}

// `status` is set on success as well. A failed query gives no cookies, and rows with fewer than
// eight columns are skipped.
std::vector<JarCookie> cookiesOf(const TextTable& table, Status* status) {
  if (status) *status = table.ok ? Status::success() : Status::failure(table.error);
  std::vector<JarCookie> cookies;
  if (!table.ok) return cookies;
  for (const auto& row : table.rows)
    if (row.size() >= kColumnCount) cookies.push_back(cookieFromRow(row));
  return cookies;
}

// The table is created first, so a new database reads as empty rather than failing. `where` is
// spliced into the statement, while its values are bound.
std::vector<JarCookie> queryCookies(Database& database, const std::string& where,
                                    const std::vector<SqlValue>& values, Status* status) {
  if (Status made = ensureCookieJarTable(database); !made) {
    if (status) *status = made;
    return {};
  }
  const std::string sql =
      "SELECT " + std::string(kColumns) + " FROM cookiejar WHERE " + where + " ORDER BY host, path, name";
  return cookiesOf(database.queryTable(sql, values), status);
}

}  // namespace

std::int64_t unixSecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Status ensureCookieJarTable(Database& database) {
  return database.runStatement(
      "CREATE TABLE IF NOT EXISTS cookiejar (host TEXT NOT NULL, path TEXT NOT NULL, name TEXT NOT NULL, "
      "value TEXT, expiry INTEGER, secure INTEGER, httponly INTEGER, subdomains INTEGER, "
      "PRIMARY KEY (host, path, name))");
}

Status saveJarCookies(Database& database, const std::vector<JarCookie>& cookies, std::int64_t now) {
  return writeBackJarCookies(database, {}, cookies, now);
}

Status writeBackJarCookies(Database& database, const std::vector<JarCookie>& sent,
                           const std::vector<JarCookie>& after, std::int64_t now) {
  // An empty `sent` list never counts as unchanged, so `saveJarCookies` writes every time. An
  // unchanged fetch touches nothing, not even the table's creation.
  if (!sent.empty() && unchanged(sent, after)) return Status::success();
  if (Status made = ensureCookieJarTable(database); !made) return made;
  std::vector<BoundStatement> statements;
  // Cookies that were sent but whose key is missing afterwards are deleted.
  for (const JarCookie& cookie : sent) {
    const bool kept = std::any_of(after.begin(), after.end(),
                                  [&](const JarCookie& later) { return sameKey(cookie, later); });
    if (!kept) statements.push_back(deletionOf(cookie));
  }
  addSaving(statements, after, now);
  return database.runTogether(statements);
}

// Matches rows for exactly this host, plus subdomain rows whose host is a dot-suffix of it. For
// key "news.a.com" and a row "a.com" with subdomains=1, 10 > 5 and the last 6 characters ".a.com"
// equal "." followed by the row's host. An empty key returns nothing without a query.
std::vector<JarCookie> jarCookiesForHost(Database& database, std::string_view host, Status* status,
                                         std::int64_t now) {
  const std::string key = hostKey(host);
  if (key.empty()) {
    if (status) *status = Status::success();
    return {};
  }
  return queryCookies(
      database,
      "(host=? OR (subdomains=1 AND length(?)>length(host) AND substr(?, -length(host)-1)='.'||host)) "
      "AND " +
          std::string(kUnexpired),
      {key, key, key, now}, status);
}

// Goes the other way: rows for the host itself or any host below it, whatever their subdomain
// flag. "a.com" lists "news.a.com" but not "xa.com". An empty host lists every unexpired row.
std::vector<JarCookie> listJarCookies(Database& database, std::string_view host, Status* status,
                                      std::int64_t now) {
  const std::string key = hostKey(host);
  if (key.empty()) return queryCookies(database, std::string(kUnexpired), {now}, status);
  return queryCookies(database,
                      "(host=? OR (length(host)>length(?) AND substr(host, -length(?)-1)='.'||?)) AND " +
                          std::string(kUnexpired),
                      {key, key, key, key, now}, status);
}

}  // namespace zorvqi
