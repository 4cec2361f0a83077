/*
 * Renders a page by running the renderer program as a child process, at most one render at a time
 * in the process, and turns its output into a FetchReport. `renderHtml` locates the program, takes
 * the shared turn through `HeldTurn`, builds the arguments and the standard-input protocol text,
 * and runs the process. `renderedOf` then maps how the process ended to a RenderedHtml with a GBK
 * cause and fills address, status and jar cookies from the report descriptor's lines.
 * `renderPageWithReport` copies those into the report and, only when the render went well,
 * `judgePage` runs the HTML through the UTF-8 page steps and sets problem and cause.
 */
#include "fetch/render_page.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "base/cancel_flag.h"
#include "base/netscape_cookies.h"
#include "base/program_dir.h"
#include "fetch/header_text.h"
#include "fetch/page_text_steps.h"
#include "fetch/render_process.h"
#include "fetch/render_protocol.h"
#include "fetch/request_address.h"
#include "text/charset.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr long kFirstErrorStatus = 400;
constexpr std::string_view kTimeoutCausePrefix = "渲染超时";
constexpr auto kLockPoll = std::chrono::milliseconds(100);

// The process's one render at a time. A waiter looks at its worker's cancel flag every
// `kLockPoll`, so an abandoned worker stops waiting for another's render.
class RenderTurn {
 public:
  // False when the calling worker was abandoned while it waited.
  bool take() {
    // `wait_for` with a timeout instead of `wait`, so the cancel flag is looked at every
    // `kLockPoll` even when no notify comes; the mutex is released while waiting.
    std::unique_lock lock(mutex_);
    while (busy_) {
      if (threadWorkAbandoned()) return false;
      freed_.wait_for(lock, kLockPoll);
    }
    busy_ = true;
    return true;
  }
  void give() {
    {
      const std::lock_guard lock(mutex_);
      // The flag is cleared under the mutex and the notify comes after it is released; one waiter
      // wakes now, any others at their next timeout.
      busy_ = false;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  bool busy_ = false;
};

RenderTurn& renderTurn() {
  // A function-local static: created on first use, initialised once even when threads race.
  static RenderTurn turn;
  return turn;
}

// Holds the turn for one render.
class HeldTurn {
 public:
  // `take()` runs in the constructor, so constructing can block; `held_` records whether the turn
  // was won, so the destructor gives back only a turn it holds.
  explicit HeldTurn(RenderTurn& turn) : turn_(turn), held_(turn.take()) {}
  HeldTurn(const HeldTurn&) = delete;
  HeldTurn& operator=(const HeldTurn&) = delete;
  ~HeldTurn() {
    if (held_) turn_.give();
  }
  bool held() const { return held_; }

 private:
  RenderTurn& turn_;
  bool held_;
};

bool isExecutable(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

std::string millisecondsText(std::chrono::milliseconds span) {
  return decimalText(static_cast<std::int64_t>(span.count()));
}

std::string secondsText(std::chrono::milliseconds span) {
  // Rounded up: 30000 ms gives 30, 30500 ms gives 31.
  return decimalText(static_cast<std::int64_t>(std::chrono::ceil<std::chrono::seconds>(span).count()));
}

// What the renderer reads on its standard input: the request as a plan holds it.
std::string rendererInput(const PageRequest& request) {
  std::string input;
  const std::string cookie = trimSpaces(cleanedCookie(request.cookie));
  for (const HeaderField& field : headerFields(request.headerText)) {
    // A header line named Cookie, in any ASCII case, goes as a cookie line rather than a header.
    // Lines go out as headers, plan cookie, POST data, jar cookies, then trusted hosts.
    if (asciiLowered(field.name) == "cookie") {
      input += protocolLine("cookie", field.value);
    } else {
      input += protocolLine("header", field.name + ": " + field.value);
    }
  }
  if (!cookie.empty()) input += protocolLine("cookie", cookie);
  if (request.isPost()) input += protocolLine("post", request.postData);
  if (request.useCookieJar) {
    for (const JarCookie& jar : request.jarCookies) input += protocolLine("jar", netscapeCookieLine(jar));
  }
  for (const std::string& host : request.trustedHosts) input += protocolLine("trust", host);
  return input;
}

std::vector<std::string> rendererArgs(const PageRequest& request, const RenderLimits& limits) {
  // The report descriptor number 3 has to match the descriptor `runRenderProcess` hands the child
  // its report channel on.
  return {"--quiet",
          millisecondsText(limits.quiet),
          "--settle",
          millisecondsText(limits.settleAtMost),
          "--report-fd",
          "3",
          winHttpAddress(request.url)};
}

// The renderer's own words for its failure: the last line it wrote to standard error (the
// engine's log lines come before it).
std::string lastLine(std::string_view text) {
  // Trailing newlines, CRs and spaces are stripped first: "log\nerror: x\n" gives "error: x".
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  const std::size_t start = text.find_last_of('\n');
  return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

void readReport(std::string_view report, RenderedHtml& rendered) {
  // Unknown keys are ignored; a repeated `final` or `status` keeps the last value.
  for (const ProtocolLine& line : protocolLines(report)) {
    if (line.key == "final") {
      rendered.finalAddress = line.value;
    } else if (line.key == "status") {
      // A value that is not a number gives 0, read as "not learned".
      rendered.httpStatus = std::atol(line.value.c_str());
    } else if (line.key == "jar") {
      // Jar lines that do not parse are dropped.
      if (std::optional<JarCookie> cookie = parseNetscapeCookieLine(line.value)) {
        rendered.jarCookiesAfter.push_back(std::move(*cookie));
      }
    }
  }
}

RenderedHtml failed(FetchProblem problem, std::string cause) {
  RenderedHtml rendered;
  rendered.problem = problem;
  rendered.cause = std::move(cause);
  return rendered;
}

RenderedHtml renderedOf(ProcessRun run, const RenderLimits& limits) {
  const std::string name = kRendererName;
  switch (run.end) {
    case ProcessEnd::NotStarted:
      return failed(FetchProblem::Unreachable, "无法启动 " + name + "：" + utf8ToGbk(run.startFailure));
    case ProcessEnd::Cancelled:
      return failed(FetchProblem::Cancelled, {});
    case ProcessEnd::TimedOut:
      return failed(FetchProblem::Unreachable, std::string(kTimeoutCausePrefix) + "（" + name + " " +
                                                   secondsText(limits.killAfter) +
                                                   " 秒内没有完成，已被结束）");
    case ProcessEnd::Signalled:
      return failed(FetchProblem::Unreachable, name + " 异常结束（信号 " + decimalText(run.status) + "）");
    case ProcessEnd::Exited:
      break;
  }
  // A nonzero exit is described by the last standard-error line, or by the exit code when that is
  // empty.
  if (run.status != 0) {
    const std::string words = utf8ToGbk(lastLine(run.errors));
    return failed(FetchProblem::Unreachable,
                  "渲染失败：" + (words.empty() ? name + " 退出码 " + decimalText(run.status) : words));
  }
  RenderedHtml rendered;
  rendered.html = std::move(run.output);
  readReport(run.report, rendered);
  // Cut output is no failure: the problem stays None and the cause only notes the cut.
  if (run.outputCut) {
    const std::string cap = decimalText(static_cast<std::int64_t>(limits.maxHtmlBytes)) + " 字节";
    rendered.cause = "页面超过 " + cap + "，只读了前 " + cap;
  }
  return rendered;
}

// The rendered document judged as a fetched page is.
void judgePage(const RenderedHtml& rendered, const PageRequest& request, FetchReport& report) {
  // A copy with both switches 0, so the HTML is read as UTF-8 and a zlib body is not decompressed.
  PageRequest asUtf8 = request;
  asUtf8.gbkSwitch = 0;
  asUtf8.gzipSwitch = 0;
  const PageText page = readPageIntoReport(rendered.html, asUtf8, report);
  report.cause = rendered.cause;
  // An HTTP error status outranks the marker and empty-page checks and replaces any cut note in
  // the cause.
  if (report.httpStatus >= kFirstErrorStatus) {
    report.problem = FetchProblem::HttpError;
    report.cause = "HTTP " + decimalText(report.httpStatus);
  } else if (page.startMarkerMissing) {
    report.problem = FetchProblem::NoStartMarker;
    report.cause = "页面中没有开始标记";
  } else if (report.text.empty()) {
    report.problem = FetchProblem::EmptyPage;
    report.cause = "页面为空";
  }
}

}  // namespace

std::string renderProgramPath() {
  // The executable's directory is searched before the module directory.
  for (const std::string& dir : {executableDir(), moduleDir()}) {
    const std::string path = dir + "/" + kRendererName;
    if (isExecutable(path)) return path;
  }
  return {};
}

RenderedHtml renderHtml(const PageRequest& request, const RenderLimits& limits) {
  const std::string program = limits.program.empty() ? renderProgramPath() : limits.program;
  if (program.empty()) {
    return failed(FetchProblem::Unreachable, std::string("找不到渲染程序 ") + kRendererName + "（找过 " +
                                                 utf8ToGbk(executableDir()) + " 与 " +
                                                 utf8ToGbk(moduleDir()) + "）");
  }
  // The turn is taken only after the program was found, so a missing renderer fails without
  // waiting.
  const HeldTurn turn(renderTurn());
  if (!turn.held()) return failed(FetchProblem::Cancelled, {});
  // Only the kill time and HTML cap go to the process runner; quiet and settle times travel as
  // arguments.
  ProcessLimits processLimits{limits.killAfter, limits.maxHtmlBytes};
  return renderedOf(
      runRenderProcess(program, rendererArgs(request, limits), rendererInput(request), processLimits),
      limits);
}

FetchReport renderPageWithReport(const PageRequest& request, const RenderLimits& limits) {
  RenderedHtml rendered = renderHtml(request, limits);
  FetchReport report;
  report.stack = kRendererName;
  report.httpStatus = rendered.httpStatus;
  report.bytes = rendered.html.size();
  report.finalAddress = rendered.finalAddress;
  // Jar cookies come back only when the request asked for the jar.
  if (request.useCookieJar) report.jarCookiesAfter = std::move(rendered.jarCookiesAfter);
  // On failure the report keeps stack, status, size and address but gets no page judgement.
  if (rendered.problem != FetchProblem::None) {
    report.problem = rendered.problem;
    report.cause = std::move(rendered.cause);
    return report;
  }
  judgePage(rendered, request, report);
  return report;
}

// Relies on the cause prefix written by the TimedOut branch of `renderedOf`; both share
// `kTimeoutCausePrefix`.
bool isRenderTimeout(const FetchReport& report) {
  return report.stack == kRendererName && report.problem == FetchProblem::Unreachable &&
         report.cause.starts_with(kTimeoutCausePrefix);
}

}  // namespace zorvqi
