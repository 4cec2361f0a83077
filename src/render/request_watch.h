// The renderer's view of the requests a page makes: it adds the plan's header lines to the
// requests for the page's own host and notes when the last request of any kind began, which
// tells when the page has gone quiet.
//
// Contract: headers go only to the host of the address asked for (a plan's Authorization or
// Referer never reaches a third party); a line for a header the engine sets itself (Host,
// Content-Length, Connection, Cookie, Accept-Encoding, and User-Agent, which the profile
// carries so that scripts see it too) is left out by the caller, `engineOwns`. `sinceLastRequestMs`
// counts from construction when no request has been made yet. Thread safety:
// `interceptRequest` may run on the engine's threads; `sinceLastRequestMs` on any thread.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>

namespace zorvqi::render {

class RequestWatch : public QWebEngineUrlRequestInterceptor {
 public:
  using Header = QPair<QByteArray, QByteArray>;

  RequestWatch(QString host, QList<Header> headers, QObject* parent = nullptr);

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  qint64 sinceLastRequestMs() const;

  // Whether the engine sets a header of that name itself.
  static bool engineOwns(const QByteArray& name);

 private:
  const QString host_;
  const QList<Header> headers_;
  QElapsedTimer clock_;
  std::atomic<qint64> lastRequestMs_{0};
};

}  // namespace zorvqi::render
