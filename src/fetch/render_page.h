// A page built by script, read through our renderer program `zorvqi-render` (Qt WebEngine on
// the offscreen platform, src/render/), so that this layer and the headless program stay free
// of Qt.
//
// Contract: `renderHtml` starts the renderer as a process of its own (no shell), gives it the
// address, the plan's header lines and cookie text, the POST data and the jar's cookies on its
// standard input, and reads the document's HTML (UTF-8) from its standard output. The
// renderer waits until the page has been quiet for `quiet`, or `settleAtMost` at most, and
// prints the document as it stands then. The renderer and everything it started are killed
// once `killAfter` has passed (problem Unreachable with a time-out cause, which
// `isRenderTimeout` recognises so the monitor counts it as a time-out), when the calling thread's worker is
// cancelled or the program stops (problem Cancelled), and the HTML is cut at `maxHtmlBytes`. A renderer that
// cannot be started or that fails gives Unreachable with its own words. With `useCookieJar`, the cookies the
// renderer's profile holds at the end come back as `jarCookiesAfter`. One render runs at a time in the
// process: a second caller waits for the first (and gives up, Cancelled, when its worker is cancelled while
// it waits). `renderPageWithReport` takes that HTML through the same steps as any UTF-8 page (usablePageText
// with gbkSwitch 0: normalised GBK, start-marker check) and judges it as a fetch would (empty page, no start
// marker, password form). `stack` is "zorvqi-render". `renderProgramPath` is the renderer beside the running
// executable, or in the module directory of an installed program (program_dir.h); empty when neither holds
// it. Thread safety: callable from any thread; calls wait for one another.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "fetch/fetch_limits.h"
#include "fetch/fetch_report.h"
#include "fetch/page_request.h"

namespace zorvqi {

inline constexpr const char* kRendererName = "zorvqi-render";

struct RenderLimits {
  std::chrono::milliseconds killAfter{30000};
  std::chrono::milliseconds quiet{1000};
  std::chrono::milliseconds settleAtMost{15000};
  std::size_t maxHtmlBytes = kMaxBodyBytes;
  std::string program;  // the renderer to run; empty: renderProgramPath()
};

struct RenderedHtml {
  std::string html;  // UTF-8, as the renderer printed it
  FetchProblem problem = FetchProblem::None;
  std::string cause;         // GBK; empty when the render went well
  std::string finalAddress;  // the document's address at the end (after redirects and scripts)
  long httpStatus = 0;       // the document's HTTP status when it was an error; 0 when not learned
  std::vector<JarCookie> jarCookiesAfter;
};

RenderedHtml renderHtml(const PageRequest& request, const RenderLimits& limits = {});
FetchReport renderPageWithReport(const PageRequest& request, const RenderLimits& limits = {});

std::string renderProgramPath();

// Whether the report is of a renderer killed at its time limit.
bool isRenderTimeout(const FetchReport& report);

}  // namespace zorvqi
