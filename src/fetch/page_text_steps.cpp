#include "fetch/page_text_steps.h"

#include "extract/cut_region.h"
#include "extract/normalise_source.h"
#include "fetch/gunzip_body.h"
#include "text/gbk_string.h"
#include "text/page_text.h"

namespace zorvqi {
namespace {

// A gzip body is decompressed whatever the switch, so a plan whose header text asks for gzip
// in its own words still reads its page; the switch adds zlib bodies. Any other body is the
// page as it came, since a server may answer a request for gzip without compressing.
bool decompresses(std::string_view body, const PageRequest& request) {
  return startsLikeGzip(body) || (request.gzipSwitch == 1 && startsLikeZlib(body));
}

bool holdsPasswordForm(std::string_view page) {
  return gbkContains(page, "type=\"password\"", Case::Ignore) ||
         gbkContains(page, "type=password", Case::Ignore);
}

}  // namespace

PageText pageTextOf(std::string_view body, const PageRequest& request) {
  const bool gbk = request.gbkSwitch == 1;
  std::string problem;
  // Each step's input goes as soon as the next has its result: bodies may be tens of MiB.
  const std::string text = [&] {
    if (!decompresses(body, request)) return bytesToPageText(body, gbk);
    Gunzipped unpacked = gunzipWithCause(body);
    problem = unpacked.status.cause();
    return bytesToPageText(unpacked.bytes, gbk);
  }();
  PageText page{normaliseSource(text), false, std::move(problem)};
  page.startMarkerMissing = sourceLacksStartMarker(page.text, request.startMarker, request.endMarker);
  return page;
}

PageText readPageIntoReport(std::string_view body, const PageRequest& request, FetchReport& report) {
  PageText page = pageTextOf(body, request);
  report.passwordForm = holdsPasswordForm(page.text);
  const MarkersFound markers = markersIn(page.text, request.startMarker, request.endMarker);
  report.startMarkerFound = request.startMarker.empty() || markers.start;
  report.endMarkerFound = request.startMarker.empty() || request.endMarker.empty() || markers.endAfterStart;
  if (!page.startMarkerMissing) report.text = std::move(page.text);
  return page;
}

}  // namespace zorvqi
