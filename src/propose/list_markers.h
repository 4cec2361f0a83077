// The start and end markers that cut a list out of its page.
//
// Contract: `listMarkers` takes the normalised page and where the list's first item starts
// and its last item ends. The start marker is the shortest run of at most eight whole tokens
// that opens with a tag and occurs once in the page, ending where the first item starts or,
// when no run there will do, as close before it as one does. The end marker is the shortest
// run of whole tokens from the first tag after the last item (or, failing that, a later
// one) whose first occurrence after the list's start is there; made longer by a few tokens
// when that makes it occur once in the page; a run of the page's frame (no text, link or
// image) is preferred, since what follows a list is often content, such as an author. Runs holding a token
// that may change between visits (a text with a digit, any number of four digits or more) or that normalising
// would change (markers are read as `markerAsMatched` reads them) are passed over, so that the markers
// survive the page's small changes. Nothing when no run of at most 600 bytes will do. Thread safety: pure
// function.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorvqi {

struct ListMarkers {
  std::string start;
  std::string end;
};

std::optional<ListMarkers> listMarkers(std::string_view page, std::size_t firstStart, std::size_t lastEnd);

}  // namespace zorvqi
