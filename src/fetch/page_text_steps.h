// A stack's body turned into the page the matching reads: decompressed, decoded, normalised,
// and checked for the start marker.
//
// Contract: `pageTextOf` decompresses the body when it is gzip (whatever the gzip switch) or,
// with the gzip switch 1, zlib; a gzip body without a usable module gives the empty text, any
// other body is taken as it came; `problem` says why decompression fell short. It turns the body into GBK
// text (the GBK switch says whether it already is) and normalises it. `startMarkerMissing` says the start
// marker is set, the end marker empty and the marker absent: the page then counts as empty for the fetch.
// `readPageIntoReport` does the same and states the page in `report` as every stack and the
// renderer state it: the text (none when the start marker is missing), whether it holds a
// password form, and which markers it holds; the PageText it returns keeps the flags and the
// problem, its text moved into the report.
// Thread safety: pure, any thread.
#pragma once

#include <string>
#include <string_view>

#include "fetch/fetch_report.h"
#include "fetch/page_request.h"

namespace zorvqi {

struct PageText {
  std::string text;  // normalised GBK
  bool startMarkerMissing = false;
  std::string problem;  // why a compressed body gave less than itself; empty when it did not
};

PageText pageTextOf(std::string_view body, const PageRequest& request);
PageText readPageIntoReport(std::string_view body, const PageRequest& request, FetchReport& report);

}  // namespace zorvqi
