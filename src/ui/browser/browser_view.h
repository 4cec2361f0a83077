// BrowserView: the one wrapper through which the program uses the browser library.
//
// Contract: `create(host)` loads moduleFile("ewe.dll") on first use, names programFile("browser")
// in the data directory as the library's storage directory (wkeSetStorageDirectory: the
// cookies of a login made in the box stay where the user can write, across runs), then makes
// the web view as a child of `host` with wkeCreateWindow, wkeGetFromWindow, wkeGetWebView, wkeSetUserData,
// places the view's window (wkeGetHostWindow) over the host's client area and shows it. It
// returns whether a web view was obtained, and false without any call when one already
// exists or `host` is null; a view exists at most once per BrowserView. The load, reload,
// command and filter operations each make their one library call, with GBK text turned into
// UTF-16; before a view exists, or once its host window is gone, they do nothing. The
// message filter gets every message the library reports for the view; its result goes back
// to the library (0 leaves the message to the view). `loadedAddress` is the address of the
// last `loadUrl` (GBK), empty after a `loadHtml`: what the program last asked the box to show.
// `watchCookies(watcher)` (wkeWatchCookies) hands every change of the box's cookie store to
// `watcher` as a JarCookie (host and path GBK, name and value as the site set them; a
// leading dot of the domain becomes `includeSubdomains`), with whether it was removed; the
// cookies already stored come first, as added. An empty watcher stops; the destructor does too.
// It needs the library (after `create`), not a live view.
// `shownAddress` is the address of the page the view shows now, after any navigation made in
// it (GBK; empty before a view exists). `linkUnderRightClick` is the link under the last
// right-button press as the page reported it: its absolute address and its text (GBK), both
// empty when the press was not on a link or before the page's report came.
// Thread safety: UI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/jar_cookie.h"
#include "ui/browser/browser_library.h"

namespace zorvqi::ui {

struct BrowserLink {
  std::string address;
  std::string text;
};

struct BrowserMessage {
  std::intptr_t window = 0;
  unsigned int message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;

  // The mouse position in the view that a mouse message carries in lParam.
  QPoint position() const;
};

class BrowserView {
 public:
  using MessageFilter = std::function<std::intptr_t(const BrowserMessage&)>;
  using CookieWatcher = std::function<void(const JarCookie& cookie, bool removed)>;

  BrowserView() = default;
  ~BrowserView();
  BrowserView(const BrowserView&) = delete;
  BrowserView& operator=(const BrowserView&) = delete;

  bool create(QWidget* host);
  void loadUrl(std::string_view address);
  void loadHtml(std::string_view html);
  void reload();
  void execCommand(std::string_view command, std::string_view argument);
  void setMessageFilter(MessageFilter filter);
  void watchCookies(CookieWatcher watcher);
  std::string shownAddress() const;
  BrowserLink linkUnderRightClick() const;

  bool created() const { return webView_ != nullptr; }
  const std::string& loadedAddress() const { return loadedAddress_; }
  // The view's own window, while it exists.
  QWidget* viewWindow() const { return viewWindow_; }

 private:
  bool usable() const { return created() && !host_.isNull() && !viewWindow_.isNull(); }
  static std::intptr_t dispatchMessage(wkeNativeWindow window, unsigned int message, std::uintptr_t wParam,
                                       std::intptr_t lParam);
  static void dispatchCookie(void* view, const wkeCookie* cookie, int removed);

  std::optional<BrowserLibrary> library_;
  QPointer<QWidget> host_;
  QPointer<QWidget> viewWindow_;
  wkeWebView webView_ = nullptr;
  wkeNativeWindow viewHandle_ = 0;
  MessageFilter filter_;
  CookieWatcher cookieWatcher_;
  std::string loadedAddress_;
};

}  // namespace zorvqi::ui
