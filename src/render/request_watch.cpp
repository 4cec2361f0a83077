/*
 * An interceptor that stamps every request with the time elapsed on a clock started at
 * construction. It adds the configured headers only when the request's host matches `host_`,
 * ignoring case. `sinceLastRequestMs` subtracts that stamp from the current elapsed time; the
 * stamp starts at 0.
 */
#include "render/request_watch.h"

#include <QUrl>
#include <QWebEngineUrlRequestInfo>

namespace zorvqi::render {

RequestWatch::RequestWatch(QString host, QList<Header> headers, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), host_(std::move(host)), headers_(std::move(headers)) {
  clock_.start();
}

void RequestWatch::interceptRequest(QWebEngineUrlRequestInfo& info) {
  lastRequestMs_.store(clock_.elapsed(), std::memory_order_release);
  if (info.requestUrl().host().compare(host_, Qt::CaseInsensitive) != 0) return;
  for (const Header& header : headers_) info.setHttpHeader(header.first, header.second);
}

qint64 RequestWatch::sinceLastRequestMs() const {
  return clock_.elapsed() - lastRequestMs_.load(std::memory_order_acquire);
}

bool RequestWatch::engineOwns(const QByteArray& name) {
  static const QList<QByteArray> owned = {"host",   "content-length",  "connection",
                                          "cookie", "accept-encoding", "user-agent"};
  return owned.contains(name.toLower());
}

}  // namespace zorvqi::render
