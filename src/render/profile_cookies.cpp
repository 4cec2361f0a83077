/*
 * Builds the cookies a render starts with and reads back the ones it ends with. `planCookies`
 * turns the plan's cookie text into name and value cookies for path "/". `seedCookies` puts the
 * jar's cookies and then those plan cookies into the engine's store. `CookieTally` connects to the
 * store's added and removed signals when it is constructed, so it sees only changes made after
 * that. It keeps a map keyed by domain, path and name, which `jarCookies` converts back into jar
 * cookies, leaving out plan cookies that are still as they were given.
 */
#include "render/profile_cookies.h"

#include <QDateTime>
#include <QWebEngineCookieStore>

namespace zorvqi::render {
namespace {

QByteArray trimmedBytes(const std::string& text) {
  return QByteArray::fromStdString(text).trimmed();
}

// A cookie for subdomains gets the domain ".host". Any other cookie gets no domain and is bound to
// the origin passed with it in `seedCookies`.
QNetworkCookie cookieOf(const JarCookie& jar) {
  QNetworkCookie cookie(QByteArray::fromStdString(jar.name), QByteArray::fromStdString(jar.value));
  if (jar.includeSubdomains) cookie.setDomain(QStringLiteral(".") + QString::fromStdString(jar.host));
  cookie.setPath(QString::fromStdString(jar.path));
  cookie.setSecure(jar.secure);
  cookie.setHttpOnly(jar.httpOnly);
  // An expiry of 0 or less leaves a session cookie, which matches `jarCookieOf` writing 0 for
  // session cookies.
  if (jar.expiry > 0) cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(jar.expiry));
  return cookie;
}

// The address a jar cookie is set from: its host, over https when it is secure.
QUrl originOf(const JarCookie& jar) {
  return QUrl(QString::fromLatin1(jar.secure ? "https://" : "http://") + QString::fromStdString(jar.host) +
              QStringLiteral("/"));
}

// A cookie with no domain takes the page's host. A leading dot marks a cookie for subdomains, and
// every leading dot is stripped, so ".example.com" gives host "example.com" with includeSubdomains
// true.
JarCookie jarCookieOf(const QNetworkCookie& cookie, const QString& pageHost) {
  JarCookie jar;
  QString domain = cookie.domain().isEmpty() ? pageHost : cookie.domain();
  jar.includeSubdomains = domain.startsWith(QLatin1Char('.'));
  while (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
  jar.host = domain.toStdString();
  jar.path = cookie.path().isEmpty() ? std::string("/") : cookie.path().toStdString();
  jar.secure = cookie.isSecure();
  jar.httpOnly = cookie.isHttpOnly();
  jar.expiry = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
  jar.name = cookie.name().toStdString();
  jar.value = cookie.value().toStdString();
  return jar;
}

}  // namespace

// Only the prefixes "Cookie:" and "cookie:" are dropped; 7 is their length. A part without '='
// becomes a name with an empty value, and parts with an empty name are skipped. Only the first '='
// splits, so "a=1;; t=x=y" gives a=1 and t="x=y". No domain or expiry is set, so each is a session
// cookie.
QList<QNetworkCookie> planCookies(const std::string& cookieText) {
  QByteArray text = trimmedBytes(cookieText);
  if (text.startsWith("Cookie:") || text.startsWith("cookie:")) text = text.mid(7);
  QList<QNetworkCookie> cookies;
  for (const QByteArray& part : text.split(';')) {
    const QByteArray pair = part.trimmed();
    const qsizetype equals = pair.indexOf('=');
    const QByteArray name = (equals < 0 ? pair : pair.left(equals)).trimmed();
    if (name.isEmpty()) continue;
    QNetworkCookie cookie(name, equals < 0 ? QByteArray() : pair.mid(equals + 1).trimmed());
    cookie.setPath(QStringLiteral("/"));
    cookies.append(cookie);
  }
  return cookies;
}

// Jar cookies are set before the plan's, so when both name the same cookie for the page, the
// plan's is the last one set.
void seedCookies(QWebEngineCookieStore& store, const QUrl& page, const QList<QNetworkCookie>& planOwn,
                 const std::vector<JarCookie>& jar) {
  for (const JarCookie& cookie : jar) store.setCookie(cookieOf(cookie), originOf(cookie));
  for (const QNetworkCookie& cookie : planOwn) store.setCookie(cookie, page);
}

// The store is the connections' context object, so they end with the store and not the tally. The
// tally must therefore outlive any signal the store can still emit. An added cookie whose key is
// already held replaces the held one.
CookieTally::CookieTally(QWebEngineCookieStore& store, QString pageHost, QList<QNetworkCookie> planOwn)
    : pageHost_(std::move(pageHost)), planOwn_(std::move(planOwn)) {
  QObject::connect(&store, &QWebEngineCookieStore::cookieAdded, &store,
                   [this](const QNetworkCookie& cookie) { held_.insert(keyOf(cookie), cookie); });
  QObject::connect(&store, &QWebEngineCookieStore::cookieRemoved, &store,
                   [this](const QNetworkCookie& cookie) { held_.remove(keyOf(cookie)); });
}

// The results come in the map's key order, which is domain, then path, then name as text.
std::vector<JarCookie> CookieTally::jarCookies() const {
  std::vector<JarCookie> cookies;
  for (const QNetworkCookie& cookie : held_) {
    if (!isPlanOwn(cookie)) cookies.push_back(jarCookieOf(cookie, pageHost_));
  }
  return cookies;
}

// Tabs separate the three parts of the key. A cookie with no domain gets a key that differs from
// the same cookie with a domain.
QString CookieTally::keyOf(const QNetworkCookie& cookie) {
  return cookie.domain() + QLatin1Char('\t') + cookie.path() + QLatin1Char('\t') +
         QString::fromLatin1(cookie.name());
}

// A cookie counts as the plan's own only if its domain is empty or equals the page host (ignoring
// case), and its name, value and path "/" all match a plan cookie. If the page changes plan cookie
// "a=1" to "a=2", the new value no longer matches, so the cookie goes to the jar.
bool CookieTally::isPlanOwn(const QNetworkCookie& cookie) const {
  const QString domain = cookie.domain();
  if (!domain.isEmpty() && domain.compare(pageHost_, Qt::CaseInsensitive) != 0) return false;
  for (const QNetworkCookie& own : planOwn_) {
    if (own.name() == cookie.name() && own.value() == cookie.value() &&
        cookie.path() == QStringLiteral("/")) {
      return true;
    }
  }
  return false;
}

}  // namespace zorvqi::render
