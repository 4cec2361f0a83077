#include "render/engine_environment.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QString>

namespace zorvqi::render {

void prepareEngineEnvironment() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  // The engine's start-up summary is no news to the caller, who reads the last line of standard error.
  if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
    qputenv("QT_LOGGING_RULES", "qt.webenginecontext.info=false");
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.isEmpty()) flags += ' ';
  flags += "--disable-gpu --renderer-process-limit=1 --js-flags=--max-old-space-size=" +
           QByteArray::number(kScriptHeapMiB) +
           " --disable-background-timer-throttling --disable-renderer-backgrounding"
           " --disable-backgrounding-occluded-windows";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace zorvqi::render
