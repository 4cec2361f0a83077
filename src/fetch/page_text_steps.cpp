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

// A GBK body is normalised from where it lies; a UTF-8 body's program text is a copy already,
// so it is normalised over itself.
std::string normalisedText(std::string_view body, bool gbk) {
  if (gbk) return normaliseSource(gbkBodyText(body));
  std::string text = bytesToPageText(body, false);
  normaliseSourceInPlace(text);
  return text;
}

// Decompressed bytes are the program's own: a GBK page is cut and normalised in them.
std::string normalisedText(std::string&& bytes, bool gbk) {
  if (!gbk) return normalisedText(std::string_view(bytes), false);
  bytes.resize(gbkBodyText(bytes).size());
  normaliseSourceInPlace(bytes);
  return std::move(bytes);
}

constexpr std::string_view kType = "type=";

// `type="password"` or `type=password` at `at`, ASCII case ignored, whatever the characters.
bool passwordTypeAt(std::string_view page, std::size_t at) {
  if (!startsWithAsciiFolded(page.substr(at), kType)) return false;
  const std::string_view value = page.substr(at + kType.size());
  return startsWithAsciiFolded(value, "\"password\"") || startsWithAsciiFolded(value, "password");
}

// Whether the bytes of a password type are anywhere, looked for through the "y" of "type":
// in pages a byte many times rarer than "=", the only other byte of it that is no letter.
bool holdsPasswordTypeBytes(std::string_view page) {
  for (const char y : {'y', 'Y'}) {
    for (std::size_t at = page.find(y, 1); at != std::string_view::npos; at = page.find(y, at + 1)) {
      if (passwordTypeAt(page, at - 1)) return true;
    }
  }
  return false;
}

// The page holds `type="password"` or `type=password`, ASCII case ignored, at a character
// start. Most pages hold neither anywhere, which their bytes tell; otherwise every "type=" is
// looked at once for either value after it.
bool holdsPasswordForm(std::string_view page) {
  if (!holdsPasswordTypeBytes(page)) return false;
  for (std::size_t at = gbkFind(page, kType, 0, Case::Ignore); at != std::string_view::npos;
       at = gbkFind(page, kType, at + kType.size(), Case::Ignore)) {
    if (passwordTypeAt(page, at)) return true;
  }
  return false;
}

PageText normalisedPage(std::string_view body, const PageRequest& request) {
  const bool gbk = request.gbkSwitch == 1;
  // Each step's input goes as soon as the next has its result: bodies may be tens of MiB.
  if (!decompresses(body, request)) return PageText{normalisedText(body, gbk), false, {}};
  Gunzipped unpacked = gunzipWithCause(body);
  std::string problem = unpacked.status.cause();
  return PageText{normalisedText(std::move(unpacked.bytes), gbk), false, std::move(problem)};
}

}  // namespace

PageText pageTextOf(std::string_view body, const PageRequest& request) {
  PageText page = normalisedPage(body, request);
  page.startMarkerMissing = sourceLacksStartMarker(page.text, request.startMarker, request.endMarker);
  return page;
}

// The start marker is looked for once: its search answers both the report and the check.
PageText readPageIntoReport(std::string_view body, const PageRequest& request, FetchReport& report) {
  PageText page = normalisedPage(body, request);
  report.passwordForm = holdsPasswordForm(page.text);
  const MarkersFound markers = markersIn(page.text, request.startMarker, request.endMarker);
  const bool startSet = !request.startMarker.empty();
  page.startMarkerMissing = startSet && request.endMarker.empty() && !markers.start;
  report.startMarkerFound = !startSet || markers.start;
  report.endMarkerFound = !startSet || request.endMarker.empty() || markers.endAfterStart;
  if (!page.startMarkerMissing) report.text = std::move(page.text);
  return page;
}

}  // namespace zorvqi
