// The region of a source between a plan's start and end markers.
//
// Contract: a marker is looked for as `markerAsMatched` reads it: every "#引号" as a double
// quote, then normalised as the page is (normalise_source.h), so a marker copied from the raw
// source, such as `<ul class='list'>`, finds the page that lost its single quotes.
// `regionBetween` gives the text strictly between the first occurrence of the start marker and
// the first occurrence of the end marker after it (searched from the byte after the start
// marker's end), case as written, stepping over GBK characters, as a view of the source; it is
// empty when either marker is missing or empty. `markersIn`
// says which of the two it found. Callers cut only when both markers are set. The source is
// a normalised page. Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

std::string markerAsMatched(std::string_view marker);

struct MarkersFound {
  bool start = false;
  bool endAfterStart = false;
};

MarkersFound markersIn(std::string_view source, std::string_view startMarker, std::string_view endMarker);
std::string_view regionBetween(std::string_view source, std::string_view startMarker,
                               std::string_view endMarker);

}  // namespace zorvqi
