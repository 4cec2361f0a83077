// ewe.dll on Qt WebEngine: the exported wke* functions of ewe.h.
#include <dlfcn.h>

#include <cstdint>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineCookieStore>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "ewe.h"
#include "ewe_view_object.h"

namespace {

using ewe::ViewObject;

QString textOf(const char16_t* text) {
  return text ? QString::fromUtf16(text) : QString();
}

QWebEngineView* webViewOf(wkeWebView view) {
  return view ? static_cast<QWebEngineView*>(ViewObject::from(view)->view()) : nullptr;
}

struct EditCommand {
  const char16_t* name;
  QWebEnginePage::WebAction action;
};

constexpr EditCommand kEditCommands[] = {
    {u"Copy", QWebEnginePage::Copy},   {u"Cut", QWebEnginePage::Cut},
    {u"Paste", QWebEnginePage::Paste}, {u"SelectAll", QWebEnginePage::SelectAll},
    {u"Undo", QWebEnginePage::Undo},   {u"Redo", QWebEnginePage::Redo},
};

// The directory this library was loaded from: the program's own.
QString libraryDirectory() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&wkeCreateWindow), &info) == 0 || !info.dli_fname) return QString();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Where the profile is kept; empty until the program names a directory.
QString& storageDirectory() {
  static QString directory;
  return directory;
}

bool& profileMade() {
  static bool made = false;
  return made;
}

struct CookieWatch {
  wkeCookieWatcher watcher = nullptr;
  void* param = nullptr;
};

CookieWatch& cookieWatch() {
  static CookieWatch watch;
  return watch;
}

void tellCookieWatcher(const QNetworkCookie& cookie, bool removed) {
  const CookieWatch watch = cookieWatch();
  if (!watch.watcher) return;
  const QByteArray domain = cookie.domain().toUtf8();
  const QByteArray path = cookie.path().toUtf8();
  const QByteArray name = cookie.name();
  const QByteArray value = cookie.value();
  const std::int64_t expiry = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
  const wkeCookie told{domain.constData(),         path.constData(), name.constData(),
                       value.constData(),          expiry,           cookie.isSecure() ? 1 : 0,
                       cookie.isHttpOnly() ? 1 : 0};
  watch.watcher(watch.param, &told, removed ? 1 : 0);
}

// Every change of the store goes to whichever watcher is set at that moment.
void watchCookieStore(QWebEngineProfile& profile) {
  QWebEngineCookieStore* store = profile.cookieStore();
  QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store,
                   [](const QNetworkCookie& cookie) { tellCookieWatcher(cookie, false); });
  QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store,
                   [](const QNetworkCookie& cookie) { tellCookieWatcher(cookie, true); });
}

// One profile for every view of the process, kept in the storage directory (by default
// "browser" beside the library): logins made in the box (their cookies) outlive the program;
// the HTTP cache stays in memory so the directory does not fill.
QWebEngineProfile* sharedProfile() {
  static QWebEngineProfile* profile = [] {
    profileMade() = true;
    auto* made = new QWebEngineProfile(QStringLiteral("zorvqi"), QCoreApplication::instance());
    const QString directory =
        storageDirectory().isEmpty() ? libraryDirectory() + QStringLiteral("/browser") : storageDirectory();
    made->setPersistentStoragePath(directory);
    made->setCachePath(directory + QStringLiteral("/cache"));
    made->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    made->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    watchCookieStore(*made);
    // A watcher set before the first view learns the stored cookies now.
    if (cookieWatch().watcher) made->cookieStore()->loadAllCookies();
    return made;
  }();
  return profile;
}

// The box has no second window: a link with target="_blank" or a window.open() loads in the
// view itself. Only web pages: a script or a local file asked for this way opens nothing.
void openNewWindowsInPlace(QWebEngineView& web) {
  QObject::connect(web.page(), &QWebEnginePage::newWindowRequested, &web,
                   [&web](QWebEngineNewWindowRequest& request) {
                     const QUrl url = request.requestedUrl();
                     const QString scheme = url.scheme().toLower();
                     if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) web.load(url);
                   });
}

// The page's report of the last right-button press in the view, when it is about that press
// (made where the press was) and found a link there.
const QWebEngineContextMenuRequest* linkRequestOf(wkeWebView view) {
  auto* web = webViewOf(view);
  if (!web) return nullptr;
  const QWebEngineContextMenuRequest* request = web->lastContextMenuRequest();
  const std::optional<QPoint> press = ViewObject::from(view)->rightPress();
  if (!request || !press || request->position() != *press || request->linkUrl().isEmpty()) return nullptr;
  return request;
}

}  // namespace

extern "C" {

void wkeSetStorageDirectory(const char16_t* directory) {
  if (!profileMade()) storageDirectory() = textOf(directory);
}

wkeWindow wkeCreateWindow(wkeNativeWindow host) {
  auto* hostWidget = reinterpret_cast<QWidget*>(host);
  auto* web = new QWebEngineView(hostWidget);
  web->setPage(new QWebEnginePage(sharedProfile(), web));
  // Right clicks belong to the program's own menu, which it pops up from the message filter.
  web->setContextMenuPolicy(Qt::NoContextMenu);
  openNewWindowsInPlace(*web);
  return (new ViewObject(hostWidget, web))->asWindow();
}

wkeHandle wkeGetFromWindow(wkeWindow window) {
  return window ? ViewObject::from(window)->asHandle() : nullptr;
}

wkeWebView wkeGetWebView(wkeHandle handle) {
  return handle ? ViewObject::from(handle)->asWebView() : nullptr;
}

void wkeSetUserData(wkeWebView view, void* userData) {
  if (view) ViewObject::from(view)->setUserData(userData);
}

wkeNativeWindow wkeGetHostWindow(wkeWebView view) {
  return reinterpret_cast<wkeNativeWindow>(webViewOf(view));
}

void wkeLoadURL(wkeWebView view, const char16_t* url) {
  if (auto* web = webViewOf(view)) web->load(QUrl::fromUserInput(textOf(url)));
}

void wkeLoadHTML(wkeWebView view, const char16_t* html) {
  if (auto* web = webViewOf(view)) web->setHtml(textOf(html));
}

void wkeReload(wkeWebView view) {
  if (auto* web = webViewOf(view)) web->reload();
}

void wkeExecCommand(wkeWebView view, const char16_t* command, const char16_t*) {
  auto* web = webViewOf(view);
  if (!web) return;
  const QString name = textOf(command);
  for (const EditCommand& known : kEditCommands) {
    if (name == QString::fromUtf16(known.name)) web->triggerPageAction(known.action);
  }
}

void wkeWindowMessageFilter(wkeWebView view, wkeMessageFilter filter) {
  if (view) ViewObject::from(view)->setFilter(filter);
}

void wkeWatchCookies(wkeCookieWatcher watcher, void* param) {
  cookieWatch() = CookieWatch{watcher, param};
  if (watcher && profileMade()) sharedProfile()->cookieStore()->loadAllCookies();
}

const char16_t* wkeGetURL(wkeWebView view) {
  auto* web = webViewOf(view);
  return web ? ViewObject::from(view)->keep(web->url().toString()) : u"";
}

const char16_t* wkeGetContextLinkURL(wkeWebView view) {
  const QWebEngineContextMenuRequest* request = linkRequestOf(view);
  return request ? ViewObject::from(view)->keep(request->linkUrl().toString()) : u"";
}

const char16_t* wkeGetContextLinkText(wkeWebView view) {
  const QWebEngineContextMenuRequest* request = linkRequestOf(view);
  return request ? ViewObject::from(view)->keep(request->linkText()) : u"";
}

}  // extern "C"
