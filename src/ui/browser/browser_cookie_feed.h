// The cookie jar fed from the browser box: a login made in the box is what a plan sends.
//
// Contract: a `BrowserCookieFeed` watches the box's cookie store (BrowserView::watchCookies)
// from its construction to its end. It remembers every cookie the store reports; one that
// reaches a jar host (`jarHosts()`: the host itself, or any subdomain of it when the cookie
// is shared with subdomains) is written to the cookie jar (store/cookie_jar.h) as it is
// added, and dropped from the jar (written as expired) as it is removed. `jarHostsChanged()`
// asks `jarHosts()` again and writes the remembered cookies of every jar host, so a login
// made before its plan took the jar counts at once. Cookies of other hosts never reach the
// store. A failed write is said in `status` ("浏览器登录的Cookie未能存入：" + cause) once, until
// a write succeeds again.
// `jarPlanHosts(table)` gives the hosts (as libcurl reads them: lower case, IDN form) of the
// plans whose `cookiejar` option is on.
// The view, the database and the status lines must outlive the feed. Thread safety: UI thread
// only; the database is the program's, shared with the monitor through its store lock.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/jar_cookie.h"
#include "base/status_lines.h"
#include "store/plan_table.h"
#include "ui/browser/browser_view.h"

namespace zorvqi {
class Database;
}

namespace zorvqi::ui {

using JarHosts = std::function<std::vector<std::string>()>;

class BrowserCookieFeed {
 public:
  BrowserCookieFeed(BrowserView& view, Database& database, JarHosts jarHosts, StatusLines& status);
  ~BrowserCookieFeed();
  BrowserCookieFeed(const BrowserCookieFeed&) = delete;
  BrowserCookieFeed& operator=(const BrowserCookieFeed&) = delete;

  void jarHostsChanged();

 private:
  using CookieKey = std::tuple<std::string, std::string, std::string>;  // host, path, name

  void cookieChanged(const JarCookie& cookie, bool removed);
  bool reachesJarHost(const JarCookie& cookie) const;
  void writeToJar(const std::vector<JarCookie>& cookies);

  BrowserView& view_;
  Database& database_;
  JarHosts jarHosts_;
  StatusLines& status_;
  std::vector<std::string> hosts_;
  std::map<CookieKey, JarCookie> seen_;
  bool failureTold_ = false;
};

std::vector<std::string> jarPlanHosts(const PlanTable& table);

}  // namespace zorvqi::ui
