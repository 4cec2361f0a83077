/*
 * Wraps the loaded browser library for one web view inside a Qt host widget. create loads the
 * library, sets the storage directory and builds the view. The load, command and query calls all
 * pass through usable(), which needs the view and both widgets still alive. The library's
 * callbacks carry no closure, so two static dispatchers route them back. Cookie changes find their
 * view through the user pointer given to wkeWatchCookies. Window messages find their view through
 * a process-wide map from native window to view.
 */
#include "ui/browser/browser_view.h"

#include <string>
#include <unordered_map>

#include "base/program_dir.h"
#include "text/charset.h"

namespace zorvqi::ui {

namespace {

// The library's filter callback carries no context of its own, only the view's window: this
// finds the wrapper whose filter it is.
std::unordered_map<wkeNativeWindow, BrowserView*>& filterOwners() {
  // One map shared by every view, keyed by the native window the filter was set for.
  static std::unordered_map<wkeNativeWindow, BrowserView*> owners;
  return owners;
}

JarCookie jarCookieOf(const wkeCookie& cookie) {
  JarCookie jar;
  std::string_view domain = cookie.domain ? cookie.domain : "";
  // A leading dot marks a cookie shared with subdomains; ".example.com" gives host "example.com"
  // with includeSubdomains true.
  jar.includeSubdomains = domain.starts_with('.');
  if (jar.includeSubdomains) domain.remove_prefix(1);
  jar.host = utf8ToGbk(domain);
  // A null or empty path becomes "/".
  jar.path = cookie.path && *cookie.path ? utf8ToGbk(cookie.path) : std::string("/");
  jar.secure = cookie.secure != 0;
  jar.httpOnly = cookie.httpOnly != 0;
  jar.expiry = cookie.expiry;
  // Name and value are copied as the site set them, without conversion to GBK.
  jar.name = cookie.name ? cookie.name : "";
  jar.value = cookie.value ? cookie.value : "";
  return jar;
}

}  // namespace

QPoint BrowserMessage::position() const {
  // The low 16 bits are x and the high 16 bits are y, each read as signed. For example, lParam
  // 0xFFFE0010 gives x 16 and y -2.
  const auto bits = static_cast<std::uint32_t>(lParam);
  return {static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::int16_t>(bits >> 16)};
}

BrowserView::~BrowserView() {
  // The library is told to stop only when a watcher was set.
  if (cookieWatcher_ && library_) library_->watchCookies(nullptr, nullptr);
  const auto owner = filterOwners().find(viewHandle_);
  // The entry is erased only while it still names this view.
  if (owner != filterOwners().end() && owner->second == this) filterOwners().erase(owner);
}

bool BrowserView::create(QWidget* host) {
  if (created() || !host) return false;
  // A failed load leaves library_ empty, so the next create tries again.
  if (!library_) library_ = BrowserLibrary::load(moduleFile("ewe.dll"));
  if (!library_) return false;
  const QString storage = QString::fromLocal8Bit(programFile("browser"));
  library_->setStorageDirectory(reinterpret_cast<const char16_t*>(storage.utf16()));
  const wkeWindow window = library_->createWindow(reinterpret_cast<wkeNativeWindow>(host));
  const wkeHandle handle = library_->getFromWindow(window);
  webView_ = library_->getWebView(handle);
  library_->setUserData(webView_, this);
  if (!webView_) return false;
  host_ = host;
  viewHandle_ = library_->getHostWindow(webView_);
  viewWindow_ = reinterpret_cast<QWidget*>(viewHandle_);
  if (viewWindow_ && host_) {
    // Placed once over the host's client area; the library keeps it filling the host.
    const QRect client = host_->rect();
    viewWindow_->setGeometry(client.left(), client.top(), client.width(), client.height());
    viewWindow_->show();
  }
  return true;
}

void BrowserView::loadUrl(std::string_view address) {
  // QPointer fields turn null when their widget is destroyed, which makes usable() false.
  if (!usable()) return;
  library_->loadUrl(webView_, gbkToUtf16(address).c_str());
  // The address as requested, not where later navigation ends up.
  loadedAddress_ = address;
}

void BrowserView::loadHtml(std::string_view html) {
  if (!usable()) return;
  library_->loadHtml(webView_, gbkToUtf16(html).c_str());
  loadedAddress_.clear();
}

void BrowserView::reload() {
  if (usable()) library_->reload(webView_);
}

void BrowserView::execCommand(std::string_view command, std::string_view argument) {
  if (usable()) library_->execCommand(webView_, gbkToUtf16(command).c_str(), gbkToUtf16(argument).c_str());
}

void BrowserView::setMessageFilter(MessageFilter filter) {
  if (!usable()) return;
  filter_ = std::move(filter);
  // Registered before the library gets the dispatcher, which finds this view by its window.
  filterOwners()[viewHandle_] = this;
  library_->windowMessageFilter(webView_, &BrowserView::dispatchMessage);
}

std::string BrowserView::shownAddress() const {
  return usable() ? utf16ToGbk(library_->getUrl(webView_)) : std::string();
}

BrowserLink BrowserView::linkUnderRightClick() const {
  if (!usable()) return {};
  BrowserLink link;
  link.address = utf16ToGbk(library_->getContextLinkUrl(webView_));
  link.text = utf16ToGbk(library_->getContextLinkText(webView_));
  return link;
}

void BrowserView::watchCookies(CookieWatcher watcher) {
  if (!library_) return;
  cookieWatcher_ = std::move(watcher);
  if (cookieWatcher_) {
    // this goes to the library as the context pointer that dispatchCookie casts back.
    library_->watchCookies(&BrowserView::dispatchCookie, this);
  } else {
    library_->watchCookies(nullptr, nullptr);
  }
}

void BrowserView::dispatchCookie(void* view, const wkeCookie* cookie, int removed) {
  auto* self = static_cast<BrowserView*>(view);
  // A null cookie is ignored, and any nonzero removed flag counts as a removal.
  if (cookie && self->cookieWatcher_) self->cookieWatcher_(jarCookieOf(*cookie), removed != 0);
}

std::intptr_t BrowserView::dispatchMessage(wkeNativeWindow window, unsigned int message,
                                           std::uintptr_t wParam, std::intptr_t lParam) {
  const auto owner = filterOwners().find(window);
  // With no owner or no filter the result is 0, which leaves the message to the view.
  if (owner == filterOwners().end() || !owner->second->filter_) return 0;
  return owner->second->filter_(BrowserMessage{window, message, wParam, lParam});
}

}  // namespace zorvqi::ui
