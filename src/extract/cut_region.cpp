#include "extract/cut_region.h"

#include "extract/normalise_source.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

struct MarkerPositions {
  std::size_t regionAt = std::string_view::npos;  // just after the start marker
  std::size_t endAt = std::string_view::npos;     // the end marker after it
};

MarkerPositions findMarkers(std::string_view source, std::string_view startMarker,
                            std::string_view endMarker) {
  const std::string start = markerAsMatched(startMarker);
  const std::string end = markerAsMatched(endMarker);
  MarkerPositions found;
  const std::size_t startAt = gbkFind(source, start);
  if (startAt == std::string_view::npos) return found;
  found.regionAt = startAt + start.size();
  found.endAt = gbkFind(source, end, found.regionAt);
  return found;
}

}  // namespace

// Markers cannot hold a double quote in every place a plan is written down, so they spell it.
std::string markerAsMatched(std::string_view marker) {
  return normaliseSource(gbkReplaceAll(marker, "#引号", "\""));
}

MarkersFound markersIn(std::string_view source, std::string_view startMarker, std::string_view endMarker) {
  const MarkerPositions found = findMarkers(source, startMarker, endMarker);
  return {found.regionAt != std::string_view::npos, found.endAt != std::string_view::npos};
}

std::string_view regionBetween(std::string_view source, std::string_view startMarker,
                               std::string_view endMarker) {
  const MarkerPositions found = findMarkers(source, startMarker, endMarker);
  if (found.endAt == std::string_view::npos) return {};
  return source.substr(found.regionAt, found.endAt - found.regionAt);
}

}  // namespace zorvqi
