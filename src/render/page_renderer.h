// One page rendered: loaded with the plan's headers and cookies, given time to build itself,
// then printed.
//
// Contract: `start` loads the address in an off-the-record profile (nothing is kept on disk)
// and a view on the offscreen platform. Once the page has loaded and no request has begun for
// `quietMs`, or `settleMs` after the start whatever the page is doing, it prints
// document.documentElement.outerHTML as UTF-8 on standard output, writes the report
// (final address, HTTP status when learned, the profile's cookies: fetch/render_protocol.h)
// to `reportFd` and ends the process with status 0. A load that fails for another reason than
// an HTTP status (no such host, connection refused, a refused certificate), or nothing loaded
// at all by `settleMs`, ends it with status 1 and the cause on standard error. An HTTP error
// status is no failure: its page is printed like any. A certificate error is accepted only for
// a trusted host. The process ends without tearing the engine down (nothing of it is kept).
// Thread safety: main thread, under the running QApplication.
#pragma once

#include <QTimer>
#include <QUrl>
#include <memory>

#include "render/render_options.h"

class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace zorvqi::render {

class CookieTally;
class RequestWatch;

class PageRenderer {
 public:
  explicit PageRenderer(RenderOptions options);
  ~PageRenderer();
  PageRenderer(const PageRenderer&) = delete;
  PageRenderer& operator=(const PageRenderer&) = delete;

  void start();

 private:
  void buildProfile();
  void watchPage();
  void loadPage();
  void noteLoading(const QWebEngineLoadingInfo& info);
  void checkQuiet();
  void takeDocument();
  void finish(const QVariant& taken);
  [[noreturn]] void fail(const QString& cause);

  const RenderOptions options_;
  const QUrl url_;
  // Declared in the order they must outlive one another: the view goes first, the watch last.
  std::unique_ptr<RequestWatch> watch_;
  std::unique_ptr<QWebEngineProfile> profile_;
  std::unique_ptr<CookieTally> tally_;
  std::unique_ptr<QWebEngineView> view_;
  QTimer quietCheck_;
  QTimer settleLimit_;
  bool loaded_ = false;
  bool taking_ = false;
  int httpStatus_ = 0;
};

}  // namespace zorvqi::render
