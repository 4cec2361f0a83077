/*
 * Infers, from the link addresses of a list's items, a rule pattern that captures each address and
 * a URL template that rebuilds it. addressPattern first requires that all addresses share one
 * form. It then either writes out a given lead, or captures as an id a digit run found at the same
 * place from the end and distinct across items (idPattern), or else falls back to one text
 * capture. majorityForm chooses the lead for a list of mixed forms. templateText renders the
 * template parts once the rule's field numbers are known.
 */
#include "propose/address_pattern.h"

#include <algorithm>
#include <set>
#include <utility>

#include "propose/page_address.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

// 18 digits always fit in an int64, since the largest 18-digit value is below 2^63. kPlacesTried
// is how many digit runs, counted from the end, are tried.
constexpr std::size_t kLongestId = 18;
constexpr std::size_t kPlacesTried = 4;

struct DigitRun {
  std::size_t start = 0;
  std::size_t end = 0;
};

// Splits the text into maximal ASCII digit runs as half-open byte ranges, so "/a/12/b34" gives
// [3,5) and [7,9).
std::vector<DigitRun> digitRuns(std::string_view text) {
  std::vector<DigitRun> runs;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    DigitRun run{i, i};
    while (run.end < text.size() && text[run.end] >= '0' && text[run.end] <= '9') ++run.end;
    runs.push_back(run);
    i = run.end;
  }
  return runs;
}

// A separator is an ASCII byte that is neither letter nor digit, such as '/', '-' or '='. Bytes of
// 0x80 and above never count.
bool isSeparator(char c) {
  return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) &&
         static_cast<unsigned char>(c) < 0x80;
}

// Shared text is written as it stands, unless it holds a number: a month in a path
// ("/202004/") is shared today and not next month.
bool allSame(const std::vector<std::string_view>& texts) {
  // Only the first text is checked for digits; if the others equal it, they hold the same digits.
  return texts.front().find_first_of("0123456789") == std::string_view::npos &&
         std::all_of(texts.begin(), texts.end(),
                     [&](std::string_view text) { return text == texts.front(); });
}

// The run at `place` from the end of each address, when every address has one and they differ.
std::optional<std::vector<DigitRun>> distinctRunsAt(const std::vector<std::string_view>& hrefs,
                                                    std::size_t place) {
  std::vector<DigitRun> chosen;
  std::set<std::int64_t> seen;
  for (const std::string_view href : hrefs) {
    const std::vector<DigitRun> runs = digitRuns(href);
    if (runs.size() <= place) return std::nullopt;
    // Place 0 is the last run: for "/list/2020/5567.html", place 0 is 5567 and place 1 is 2020.
    const DigitRun run = runs[runs.size() - 1 - place];
    if (run.end - run.start > kLongestId) return std::nullopt;
    // A repeated value rejects the whole place, since an id must tell the items apart.
    if (!seen.insert(textToInt64(href.substr(run.start, run.end - run.start))).second) return std::nullopt;
    chosen.push_back(run);
  }
  return chosen;
}

// The pieces and template parts with an id run in each address.
std::optional<AddressPattern> idPattern(const std::vector<std::string_view>& hrefs,
                                        const std::vector<DigitRun>& runs, const std::string& prefix) {
  std::vector<std::string_view> befores;
  std::vector<std::string_view> afters;
  AddressPattern pattern;
  for (std::size_t i = 0; i < hrefs.size(); ++i) {
    befores.push_back(hrefs[i].substr(0, runs[i].start));
    afters.push_back(hrefs[i].substr(runs[i].end));
    pattern.ids.push_back(textToInt64(hrefs[i].substr(runs[i].start, runs[i].end - runs[i].start)));
  }
  pattern.templateParts.push_back({prefix, CaptureRole::None, 1});
  if (allSame(befores)) {
    pattern.value.literal(befores.front());
    pattern.templateParts.push_back({std::string(befores.front()), CaptureRole::None, 1});
  } else {
    // When the texts before the run differ, all of them must end in the same ASCII separator. That
    // separator becomes a literal and what precedes it a text capture, so "/a/123" and "/bb/456"
    // give [var] "/" [int].
    const char separator = befores.front().empty() ? 0 : befores.front().back();
    for (const std::string_view before : befores) {
      if (before.empty() || before.back() != separator || !isSeparator(separator)) return std::nullopt;
    }
    pattern.value.capture(PieceKind::CaptureText, CaptureRole::Address);
    pattern.value.literal(std::string(1, separator));
    pattern.templateParts.push_back({{}, CaptureRole::Address, 1});
    pattern.templateParts.push_back({std::string(1, separator), CaptureRole::None, 1});
  }
  pattern.value.capture(PieceKind::CaptureDigits, CaptureRole::Id);
  pattern.templateParts.push_back({{}, CaptureRole::Id, 1});
  if (allSame(afters)) {
    pattern.value.literal(afters.front());
    pattern.templateParts.push_back({std::string(afters.front()), CaptureRole::None, 1});
  } else {
    const char separator = afters.front().empty() ? 0 : afters.front().front();
    for (const std::string_view after : afters) {
      if (after.empty() || after.front() != separator || !isSeparator(separator)) return std::nullopt;
    }
    pattern.value.literal(std::string(1, separator));
    // The trailing capture is the second Address capture when the text before the run already
    // produced one, so the template refers to it with nth 2.
    const int nth = pattern.value.fieldOf(CaptureRole::Address) > 0 ? 2 : 1;
    pattern.value.capture(PieceKind::CaptureText, CaptureRole::Address);
    pattern.templateParts.push_back({std::string(1, separator), CaptureRole::None, 1});
    pattern.templateParts.push_back({{}, CaptureRole::Address, nth});
  }
  pattern.comparesIds = true;
  return pattern;
}

}  // namespace

std::optional<MajorityForm> majorityForm(const std::vector<std::string_view>& hrefs) {
  // count*5 >= size*4 means at least four in five share the form: 8 of 10 passes (40 >= 40), 7 of
  // 10 fails (35 < 40). A form shared by all is skipped, because a single form needs no lead.
  constexpr std::size_t kShareTimesFive = 4;
  for (const AddressForm form :
       {AddressForm::Absolute, AddressForm::SchemeRelative, AddressForm::RootRelative}) {
    const std::size_t count = static_cast<std::size_t>(std::count_if(
        hrefs.begin(), hrefs.end(), [&](std::string_view href) { return addressForm(href) == form; }));
    if (count == hrefs.size() || count * 5 < hrefs.size() * kShareTimesFive) continue;
    const char* lead = form == AddressForm::Absolute         ? "http"
                       : form == AddressForm::SchemeRelative ? "//"
                                                             : "/";
    const bool allLead = std::all_of(hrefs.begin(), hrefs.end(), [&](std::string_view href) {
      return addressForm(href) != form || asciiLowered(href.substr(0, std::string_view(lead).size())) == lead;
    });
    if (allLead) return MajorityForm{form, lead};
  }
  return std::nullopt;
}

std::optional<AddressPattern> addressPattern(const std::vector<std::string_view>& hrefs,
                                             std::string_view base, bool wantId, std::string_view lead) {
  // Empty input, an empty address or mixed forms give nothing. A form other than absolute also
  // needs a non-empty prefix derived from base.
  if (hrefs.empty()) return std::nullopt;
  const AddressForm form = addressForm(hrefs.front());
  for (const std::string_view href : hrefs) {
    if (href.empty() || addressForm(href) != form) return std::nullopt;
  }
  const std::string prefix = templatePrefix(form, base);
  if (form != AddressForm::Absolute && prefix.empty()) return std::nullopt;
  if (!lead.empty()) {
    AddressPattern pattern;
    pattern.value.literal(lead);
    pattern.value.capture(PieceKind::CaptureText, CaptureRole::Address);
    pattern.templateParts = {{prefix + std::string(lead), CaptureRole::None, 1},
                             {{}, CaptureRole::Address, 1}};
    return pattern;
  }
  if (wantId) {
    // The longest numbers first: a short one next to a long one is a page number or a
    // random suffix, the long one the id or time stamp that grows.
    std::vector<std::pair<std::size_t, std::vector<DigitRun>>> places;
    // Each place that yields distinct runs is kept with its shortest run length. The stable
    // descending sort puts longer numbers first and, at equal lengths, keeps the place nearer the
    // end first.
    for (std::size_t place = 0; place < kPlacesTried; ++place) {
      std::optional<std::vector<DigitRun>> runs = distinctRunsAt(hrefs, place);
      if (!runs) continue;
      std::size_t shortest = kLongestId;
      for (const DigitRun& run : *runs) shortest = std::min(shortest, run.end - run.start);
      places.emplace_back(shortest, std::move(*runs));
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [shortest, runs] : places) {
      // A place whose surrounding texts share no separator fails in idPattern, and the next place
      // is tried.
      std::optional<AddressPattern> pattern = idPattern(hrefs, runs, prefix);
      if (pattern) return pattern;
    }
  }
  // Fallback: the whole address becomes one text capture after the prefix.
  AddressPattern pattern;
  pattern.value.capture(PieceKind::CaptureText, CaptureRole::Address);
  pattern.templateParts = {{prefix, CaptureRole::None, 1}, {{}, CaptureRole::Address, 1}};
  return pattern;
}

// Literal parts are copied as they stand. Capture parts become "[n]", with the rule's field number
// for that role and occurrence, so an Id capture at field 2 gives "[2]".
std::string templateText(const std::vector<TemplatePart>& parts, const RulePieces& rule) {
  std::string text;
  for (const TemplatePart& part : parts) {
    text += part.role == CaptureRole::None ? part.text
                                           : "[" + decimalText(rule.fieldOf(part.role, part.nth)) + "]";
  }
  return text;
}

}  // namespace zorvqi
