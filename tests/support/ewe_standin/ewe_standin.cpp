// The stand-in ewe.dll: the wke* exports over a plain widget, recording every call.
#include "ewe_standin.h"

#include <QString>
#include <QWidget>
#include <string>

#include "ewe_view_object.h"

namespace {

using ewe::ViewObject;

// Function-local statics hold the journal, the refusal flag, the cookie watcher and the shown
// link, shared by every call into one loaded copy of the library; eweStandinReset clears all of
// them except the cookie watcher.
std::string& journal() {
  static std::string lines;
  return lines;
}

bool& refusingViews() {
  static bool refusing = false;
  return refusing;
}

// A null text becomes an empty string, so a call such as wkeLoadURL with a null URL journals
// "wkeLoadURL " with its trailing space.
std::string utf8Of(const char16_t* text) {
  return text ? QString::fromUtf16(text).toStdString() : std::string();
}

void record(const std::string& line) {
  journal() += line + "\n";
}

// Pointers appear in the journal as the decimal integer of their address.
std::string numberOf(const void* pointer) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(pointer));
}

struct CookieWatch {
  wkeCookieWatcher watcher = nullptr;
  void* param = nullptr;
};

CookieWatch& cookieWatch() {
  static CookieWatch watch;
  return watch;
}

// What the getters of the page and of the link under the right click give.
struct ShownLink {
  std::u16string page, linkUrl, linkText;
};

ShownLink& shownLink() {
  static ShownLink link;
  return link;
}

std::u16string utf16Of(const char* text) {
  const QString converted = QString::fromUtf8(text ? text : "");
  return std::u16string(reinterpret_cast<const char16_t*>(converted.utf16()),
                        static_cast<std::size_t>(converted.size()));
}

}  // namespace

extern "C" {

const char* eweStandinJournal(void) {
  return journal().c_str();
}

void eweStandinReset(void) {
  journal().clear();
  refusingViews() = false;
  shownLink() = ShownLink{};
}

void eweStandinShowLink(const char* pageUrl, const char* linkUrl, const char* linkText) {
  shownLink() = ShownLink{utf16Of(pageUrl), utf16Of(linkUrl), utf16Of(linkText)};
}

void eweStandinRefuseViews(int refuse) {
  refusingViews() = refuse != 0;
}

void eweStandinChangeCookie(const wkeCookie* cookie, int removed) {
  // Works from a copy, so a watcher that calls wkeWatchCookies during the callback does not change
  // the pair being called.
  const CookieWatch watch = cookieWatch();
  if (watch.watcher && cookie) watch.watcher(watch.param, cookie, removed);
}

void wkeSetStorageDirectory(const char16_t* directory) {
  record("wkeSetStorageDirectory " + utf8Of(directory));
}

// The host handle is taken as a QWidget pointer; the new view widget is its child, and the
// ViewObject wrapping both is handed back as the window.
wkeWindow wkeCreateWindow(wkeNativeWindow host) {
  record("wkeCreateWindow " + std::to_string(host));
  auto* hostWidget = reinterpret_cast<QWidget*>(host);
  auto* view = new QWidget(hostWidget);
  view->setObjectName(QStringLiteral("eweStandinView"));
  return (new ViewObject(hostWidget, view))->asWindow();
}

wkeHandle wkeGetFromWindow(wkeWindow window) {
  record("wkeGetFromWindow");
  // A null window gives a null handle; the call is journaled either way.
  return window ? ViewObject::from(window)->asHandle() : nullptr;
}

wkeWebView wkeGetWebView(wkeHandle handle) {
  record("wkeGetWebView");
  // While views are refused, every handle gives null, yet the call still appears in the journal.
  return handle && !refusingViews() ? ViewObject::from(handle)->asWebView() : nullptr;
}

void wkeSetUserData(wkeWebView view, void* userData) {
  record("wkeSetUserData " + numberOf(userData));
  if (view) ViewObject::from(view)->setUserData(userData);
}

wkeNativeWindow wkeGetHostWindow(wkeWebView view) {
  record("wkeGetHostWindow");
  // Gives the child view widget, not the host passed to wkeCreateWindow, as the native window.
  return view ? reinterpret_cast<wkeNativeWindow>(ViewObject::from(view)->view()) : 0;
}

// The load calls are only journaled; the page getters keep giving what eweStandinShowLink set.
void wkeLoadURL(wkeWebView, const char16_t* url) {
  record("wkeLoadURL " + utf8Of(url));
}

void wkeLoadHTML(wkeWebView, const char16_t* html) {
  record("wkeLoadHTML " + utf8Of(html));
}

void wkeReload(wkeWebView) {
  record("wkeReload");
}

void wkeExecCommand(wkeWebView, const char16_t* command, const char16_t* argument) {
  record("wkeExecCommand " + utf8Of(command) + " " + utf8Of(argument));
}

void wkeWindowMessageFilter(wkeWebView view, wkeMessageFilter filter) {
  record("wkeWindowMessageFilter");
  if (view) ViewObject::from(view)->setFilter(filter);
}

void wkeWatchCookies(wkeCookieWatcher watcher, void* param) {
  record(std::string("wkeWatchCookies ") + (watcher ? "SET" : "NONE"));
  cookieWatch() = CookieWatch{watcher, param};
}

// The pointer stays valid until eweStandinShowLink or eweStandinReset replaces the strings.
const char16_t* wkeGetURL(wkeWebView) {
  return shownLink().page.c_str();
}

const char16_t* wkeGetContextLinkURL(wkeWebView) {
  return shownLink().linkUrl.c_str();
}

const char16_t* wkeGetContextLinkText(wkeWebView) {
  return shownLink().linkText.c_str();
}

}  // extern "C"
