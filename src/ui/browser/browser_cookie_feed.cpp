/*
 * Mirrors the browser box's cookie store into the cookie jar for the hosts that plans use. Every
 * reported cookie is kept in seen_ under its host, path and name. A cookie that reaches a jar host
 * is written at once, or written with an expiry of 1 when it is removed, so the jar drops it.
 * jarHostsChanged reloads the host list and rewrites the remembered cookies that now reach one. A
 * failed write is reported once, until a write succeeds again.
 */
#include "ui/browser/browser_cookie_feed.h"

#include <algorithm>

#include "fetch/request_address.h"
#include "store/cookie_jar.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// A host the cookie goes to: its own, or one of its subdomains when it is shared with them.
bool cookieReaches(const JarCookie& cookie, std::string_view host) {
  // Either an exact match, or a subdomain when the cookie is shared. For example, with cookie host
  // "example.com" (11 bytes) and host "a.example.com" (13), 13 > 12, the suffix matches and
  // host[1] is '.', so it reaches. "badexample.com" fails the dot check.
  if (host == cookie.host) return true;
  return cookie.includeSubdomains && host.size() > cookie.host.size() + 1 && host.ends_with(cookie.host) &&
         host[host.size() - cookie.host.size() - 1] == '.';
}

// Written as long expired, the jar drops it.
JarCookie expired(JarCookie cookie) {
  cookie.expiry = 1;
  return cookie;
}

}  // namespace

BrowserCookieFeed::BrowserCookieFeed(BrowserView& view, Database& database, JarHosts jarHosts,
                                     StatusLines& status)
    : view_(view), database_(database), jarHosts_(std::move(jarHosts)), status_(status) {
  if (jarHosts_) hosts_ = jarHosts_();
  view_.watchCookies([this](const JarCookie& cookie, bool removed) { cookieChanged(cookie, removed); });
}

BrowserCookieFeed::~BrowserCookieFeed() {
  // The watcher lambda captures this, so it is cleared before the feed goes away.
  view_.watchCookies(nullptr);
}

void BrowserCookieFeed::jarHostsChanged() {
  // With no JarHosts function the list becomes empty, and no cookie reaches the jar.
  hosts_ = jarHosts_ ? jarHosts_() : std::vector<std::string>();
  std::vector<JarCookie> reaching;
  for (const auto& [key, cookie] : seen_) {
    if (reachesJarHost(cookie)) reaching.push_back(cookie);
  }
  if (!reaching.empty()) writeToJar(reaching);
}

void BrowserCookieFeed::cookieChanged(const JarCookie& cookie, bool removed) {
  const CookieKey key{cookie.host, cookie.path, cookie.name};
  if (removed) {
    seen_.erase(key);
  } else {
    // A later report for the same host, path and name replaces the earlier one.
    seen_[key] = cookie;
  }
  // A removal is checked against the removed cookie's own host, so the jar also drops it.
  if (reachesJarHost(cookie)) writeToJar({removed ? expired(cookie) : cookie});
}

bool BrowserCookieFeed::reachesJarHost(const JarCookie& cookie) const {
  return std::any_of(hosts_.begin(), hosts_.end(),
                     [&cookie](const std::string& host) { return cookieReaches(cookie, host); });
}

void BrowserCookieFeed::writeToJar(const std::vector<JarCookie>& cookies) {
  const Status written = saveJarCookies(database_, cookies);
  if (written) {
    failureTold_ = false;
    return;
  }
  // Repeated failures stay silent until a success resets failureTold_.
  if (failureTold_) return;
  failureTold_ = true;
  status_.appendStatus(fromQString(QStringLiteral("浏览器登录的Cookie未能存入：")) + written.cause());
}

std::vector<std::string> jarPlanHosts(const PlanTable& table) {
  std::vector<std::string> hosts;
  for (const int id : table.ids()) {
    const std::shared_ptr<Plan> plan = table.record(id);
    if (!plan->options.cookieJar) continue;
    // Plans with an empty host are skipped, and each host is listed once.
    const std::string host = addressHost(winHttpAddress(plan->url));
    if (!host.empty() && std::find(hosts.begin(), hosts.end(), host) == hosts.end()) hosts.push_back(host);
  }
  return hosts;
}

}  // namespace zorvqi::ui
