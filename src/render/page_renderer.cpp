/*
 * Drives one web engine page from load to printed document, then ends the process. `start` checks
 * the address, builds the profile with its request watch and cookie tally, creates the view, wires
 * the load and certificate signals and two timers, and loads. Loading events set `loaded_` and
 * `httpStatus_`. The 100 ms quiet check and the one-shot settle limit both lead to `takeDocument`,
 * whose `taking_` flag lets only the first through. `finish` writes the document and report and
 * exits at once; `fail` exits the same way with status 1.
 */
#include "render/page_renderer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "base/netscape_cookies.h"
#include "fetch/render_protocol.h"
#include "render/profile_cookies.h"
#include "render/request_watch.h"

namespace zorvqi::render {
namespace {

constexpr int kQuietCheckMs = 100;
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 900;
// net::ERR_ABORTED: the load gave way to another navigation (a script sent the page on).
constexpr int kAbortedByNavigation = -3;
// The address and the document, read in a world of our own so the page's scripts cannot change the answer.
constexpr const char* kTakeDocument =
    "[location.href, document.documentElement ? document.documentElement.outerHTML : '']";

// Loops over short writes, retries when a signal interrupts, and gives up silently on any other
// error or on a write of zero bytes.
void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Headers the request watch reports as the engine's own are left out of the list it adds to
// requests.
QList<RequestWatch::Header> sentHeaders(const std::vector<HeaderLine>& lines) {
  QList<RequestWatch::Header> headers;
  for (const HeaderLine& line : lines) {
    const QByteArray name = QByteArray::fromStdString(line.name);
    if (!RequestWatch::engineOwns(name)) headers.append({name, QByteArray::fromStdString(line.value)});
  }
  return headers;
}

// Returns the first header whose name matches ignoring case, or nullptr.
const HeaderLine* headerNamed(const std::vector<HeaderLine>& lines, const QByteArray& name) {
  for (const HeaderLine& line : lines) {
    if (QByteArray::fromStdString(line.name).compare(name, Qt::CaseInsensitive) == 0) return &line;
  }
  return nullptr;
}

// Exact host match, ignoring case; a trusted host does not cover its subdomains.
bool isTrusted(const QString& host, const std::vector<std::string>& trusted) {
  for (const std::string& each : trusted) {
    if (host.compare(QString::fromStdString(each), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

// options_ is declared before url_, so url_ is built from the moved-in options, not the moved-from
// argument.
PageRenderer::PageRenderer(RenderOptions options)
    : options_(std::move(options)), url_(QUrl(QString::fromUtf8(options_.url.c_str()))) {}

PageRenderer::~PageRenderer() = default;

void PageRenderer::start() {
  const QString scheme = url_.scheme().toLower();
  // fail never returns, so an address that is not http(s) or has no host ends the process here.
  if (!url_.isValid() || url_.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
    fail(QStringLiteral("不是网页地址：") + QString::fromUtf8(options_.url.c_str()));
  }
  // The profile must exist before the page, which is created on it and parented to the view.
  buildProfile();
  view_ = std::make_unique<QWebEngineView>();
  view_->setPage(new QWebEnginePage(profile_.get(), view_.get()));
  view_->resize(kViewWidth, kViewHeight);
  view_->show();
  // Signals and timers are connected before the load so the first loading event is not missed.
  watchPage();
  loadPage();
}

void PageRenderer::buildProfile() {
  // The watch is made first because the profile is handed a pointer to it as its request
  // interceptor.
  watch_ = std::make_unique<RequestWatch>(url_.host(), sentHeaders(options_.headers));
  profile_ = std::make_unique<QWebEngineProfile>();  // off the record: nothing on disk
  profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  profile_->setUrlRequestInterceptor(watch_.get());
  // An empty User-Agent value leaves the engine's own.
  if (const HeaderLine* agent = headerNamed(options_.headers, "User-Agent"); agent && !agent->value.empty()) {
    profile_->setHttpUserAgent(QString::fromUtf8(agent->value.c_str()));
  }
  const QList<QNetworkCookie> planOwn = planCookies(options_.cookie);
  tally_ = std::make_unique<CookieTally>(*profile_->cookieStore(), url_.host(), planOwn);
  seedCookies(*profile_->cookieStore(), url_, planOwn, options_.jar);
}

void PageRenderer::watchPage() {
  QWebEnginePage* page = view_->page();
  QObject::connect(page, &QWebEnginePage::loadingChanged, page,
                   [this](const QWebEngineLoadingInfo& info) { noteLoading(info); });
  QObject::connect(page, &QWebEnginePage::certificateError, page,
                   [this](const QWebEngineCertificateError& error) {
                     // The answer is given on a copy, since the signal passes the error const;
                     // each certificate error is either accepted or rejected here.
                     QWebEngineCertificateError answer = error;
                     if (isTrusted(error.url().host(), options_.trustedHosts)) {
                       answer.acceptCertificate();
                     } else {
                       answer.rejectCertificate();
                     }
                   });
  // The quiet check polls every 100 ms; it does not wait for a signal of request silence.
  quietCheck_.setInterval(kQuietCheckMs);
  QObject::connect(&quietCheck_, &QTimer::timeout, [this] { checkQuiet(); });
  settleLimit_.setSingleShot(true);
  settleLimit_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5 % early
  // The settle limit counts from here, just before the load starts, and fires once.
  settleLimit_.setInterval(options_.settleMs);
  QObject::connect(&settleLimit_, &QTimer::timeout, [this] { takeDocument(); });
  quietCheck_.start();
  settleLimit_.start();
}

void PageRenderer::loadPage() {
  if (!options_.postData) {
    view_->page()->load(url_);
    return;
  }
  QWebEngineHttpRequest request(url_, QWebEngineHttpRequest::Post);
  request.setPostData(QByteArray::fromStdString(*options_.postData));
  // A POST without a Content-Type from the plan is sent as a URL-encoded form.
  if (!headerNamed(options_.headers, "Content-Type")) {
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
  }
  view_->page()->load(request);
}

void PageRenderer::noteLoading(const QWebEngineLoadingInfo& info) {
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      // Each new load, one a script starts included, clears the earlier result, so only the last
      // navigation's completion counts.
      loaded_ = false;
      httpStatus_ = 0;
      return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      loaded_ = true;
      return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
      break;
  }
  // An HTTP error status still delivers a page: its code is kept for the report and the page
  // counts as loaded.
  if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
    httpStatus_ = info.errorCode();
    loaded_ = true;
  } else if (info.errorCode() != kAbortedByNavigation) {
    fail(QStringLiteral("无法打开 %1：%2（%3）")
             .arg(info.url().toString(), info.errorString(), QString::number(info.errorCode())));
  }
}

void PageRenderer::checkQuiet() {
  // Both are needed: a finished load and no new request for quietMs; until then only the settle
  // limit ends the wait.
  if (loaded_ && watch_->sinceLastRequestMs() >= options_.quietMs) takeDocument();
}

void PageRenderer::takeDocument() {
  // Both timers lead here and runJavaScript answers later, so the flag keeps a second call from
  // running the script again.
  if (taking_) return;
  taking_ = true;
  quietCheck_.stop();
  settleLimit_.stop();
  view_->page()->runJavaScript(QString::fromLatin1(kTakeDocument), QWebEngineScript::ApplicationWorld,
                               [this](const QVariant& taken) { finish(taken); });
}

void PageRenderer::finish(const QVariant& taken) {
  const QVariantList parts = taken.toList();
  // Anything but a two-element list counts as no address.
  const QString address = parts.size() == 2 ? parts[0].toString() : QString();
  // An empty or blank address means no page was loaded before the limit.
  if (address.isEmpty() || address == u"about:blank") {
    fail(QStringLiteral("%1 毫秒内没有打开页面 %2").arg(QString::number(options_.settleMs), url_.toString()));
  }
  const QByteArray html = parts[1].toString().toUtf8();
  // The document is flushed before the report is written, since std::_Exit below does not flush
  // stdio buffers.
  std::fwrite(html.constData(), 1, static_cast<std::size_t>(html.size()), stdout);
  std::fflush(stdout);
  if (options_.reportFd >= 0) {
    std::string report = protocolLine("final", address.toStdString());
    // The status line appears only when an HTTP error status was seen, since only that path sets
    // httpStatus_.
    if (httpStatus_ > 0) report += protocolLine("status", std::to_string(httpStatus_));
    for (const JarCookie& cookie : tally_->jarCookies())
      report += protocolLine("jar", netscapeCookieLine(cookie));
    writeAll(options_.reportFd, report);
  }
  // std::_Exit skips destructors and atexit handlers, so the engine is never torn down.
  std::_Exit(EXIT_SUCCESS);
}

void PageRenderer::fail(const QString& cause) {
  // stderr is flushed by hand for the same reason before std::_Exit.
  std::fprintf(stderr, "%s\n", cause.toUtf8().constData());
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace zorvqi::render
