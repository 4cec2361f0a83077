// The cookies of the renderer's profile: the ones it starts with (the plan's cookie text and
// the jar's cookies) and the ones it holds at the end.
//
// Contract: `seedCookies` puts every cookie of the plan's cookie text ("a=1; b=2", any
// "Cookie:" before it dropped) into the store as a session cookie of the page's host only,
// for every path, and every jar cookie as the jar holds it (a cookie for subdomains as a
// domain cookie). `CookieTally` follows the store from its construction: each cookie added
// replaces the one of its host, path and name, each removed one goes. `jarCookies` gives what
// it holds, less the plan's own cookies left as they were given (they belong to the plan's
// text, not to the jar). Thread safety: main thread, with the store's signals.
#pragma once

#include <QMap>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>
#include <string>
#include <vector>

#include "base/jar_cookie.h"

class QWebEngineCookieStore;

namespace zorvqi::render {

// The plan's cookie text as cookies of the page's host.
QList<QNetworkCookie> planCookies(const std::string& cookieText);
void seedCookies(QWebEngineCookieStore& store, const QUrl& page, const QList<QNetworkCookie>& planOwn,
                 const std::vector<JarCookie>& jar);

class CookieTally {
 public:
  CookieTally(QWebEngineCookieStore& store, QString pageHost, QList<QNetworkCookie> planOwn);
  std::vector<JarCookie> jarCookies() const;

 private:
  static QString keyOf(const QNetworkCookie& cookie);
  bool isPlanOwn(const QNetworkCookie& cookie) const;

  const QString pageHost_;
  const QList<QNetworkCookie> planOwn_;
  QMap<QString, QNetworkCookie> held_;
};

}  // namespace zorvqi::render
