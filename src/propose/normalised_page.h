// The normalised page together with where each byte of the text before normalising went.
//
// Contract: `normaliseWithPlaces` gives `text` equal to normaliseSource(source) (the steps of
// extract/normalise_source.h, taken the same way in one pass) and `places`, one entry per
// byte of the source and one past its end: the offset in `text` at which what the source
// holds from that byte on begins. A tag in the source that starts at s and ends at e is the
// text's [places[s], places[e]). The proposer parses the source as written, since
// normalising turns "&lt;" in a page's text into "<" and so would make tags of article text,
// and writes its rules and markers in the places of the normalised text the plan reads.
// `placesAgree` says the one-pass text is the program's own normalised page, as a guard.
// Thread safety: pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvqi {

struct NormalisedPage {
  std::string text;
  std::vector<std::uint32_t> places;
};

NormalisedPage normaliseWithPlaces(std::string_view source);
bool placesAgree(const NormalisedPage& page, std::string_view source);

}  // namespace zorvqi
