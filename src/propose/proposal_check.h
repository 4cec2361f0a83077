// The check every proposal passes before it is shown: the program's own steps read the page
// with the proposed plan and must find the list as it was parsed.
//
// Contract: `checkedArticles` runs the plan (markers, the rule through `toExpression`,
// fields and templates) over the normalised page through `matchPlan` twice, as the monitor's
// worker reads a fetched page and as the rule test reads it (normalising once more), and
// composes each match as the worker does (`workerArticle`, no title decoding). It gives the
// worker's articles in page order when both runs give exactly the expected ones, in order:
// the same addresses, the same titles (as a reader sees them: entities decoded, blanks
// collapsed), the same ids when ids are
// compared, and, when the plan has an extra-info template, an extra that reads as a date and
// holds no markup. Otherwise nothing. Thread safety: pure function.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "propose/list_markers.h"
#include "propose/list_rule.h"

namespace zorvqi {

struct ProposedArticle {
  std::string title;
  std::string address;
  std::string extra;
};

std::optional<std::vector<ProposedArticle>> checkedArticles(std::string_view page, const ListMarkers& markers,
                                                            const WrittenRule& rule,
                                                            const std::vector<ExpectedArticle>& expected);

}  // namespace zorvqi
