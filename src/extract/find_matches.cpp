#include "extract/find_matches.h"

#include <boost/regex.hpp>
#include <exception>
#include <locale>
#include <optional>

#include "text/gbk_string.h"

namespace zorvqi {

const std::string_view kTooManyMatchesMessage = "匹配数超过 100000，其余忽略";

namespace {

// The classic locale's case folding (A to Z only) inlined: the library's own asks std::ctype
// through a virtual call for every byte it compares.
class AsciiFoldTraits : public boost::cpp_regex_traits<char> {
 public:
  char translate(char c) const { return c; }
  char translate(char c, bool icase) const { return icase ? asciiLower(c) : c; }
  char translate_nocase(char c) const { return asciiLower(c); }
  char tolower(char c) const { return asciiLower(c); }
};

using Rule = boost::basic_regex<char, AsciiFoldTraits>;

std::optional<Rule> compileRule(const std::string& expression) {
  try {
    Rule compiled;
    compiled.imbue(std::locale::classic());
    compiled.assign(expression, boost::regex::perl | boost::regex::icase | boost::regex::mod_s);
    return compiled;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The fields' texts in one buffer of the size they need (sub_match::str appends byte by byte).
Match copyFields(const boost::cmatch& found) {
  std::size_t bytes = 0;
  for (const boost::csub_match& group : found)
    bytes += group.matched ? static_cast<std::size_t>(group.length()) : 0;
  Match match;
  match.reserveText(bytes);
  for (const boost::csub_match& group : found)
    match.addField(group.matched
                       ? std::string_view(group.first, static_cast<std::size_t>(group.second - group.first))
                       : std::string_view());
  return match;
}

// Searches from `from` on; the text before it stays visible to look-behinds, "^" and "\b".
bool searchFrom(const Rule& rule, std::string_view source, std::size_t from, boost::cmatch& found) {
  const char* begin = source.data();
  auto flags = boost::match_default;
  if (from > 0) flags |= boost::match_prev_avail | boost::match_not_bob;
  // The source's start as the search's base: a look-behind may look back past `from`.
  return boost::regex_search(begin + from, begin + source.size(), found, rule, flags, begin);
}

// Collects the matches in page order; false when it stopped at kMaxMatches with more to find.
bool collectMatches(const Rule& rule, std::string_view source, std::vector<Match>& matches) {
  boost::cmatch found;
  std::size_t from = 0;
  while (from <= source.size() && searchFrom(rule, source, from, found)) {
    if (matches.size() == kMaxMatches) return false;
    matches.push_back(copyFields(found));
    const std::size_t matchAt = static_cast<std::size_t>(found[0].first - source.data());
    const std::size_t matchEnd = static_cast<std::size_t>(found[0].second - source.data());
    if (matchEnd > matchAt) {
      from = matchEnd;
    } else if (matchAt == 0) {
      break;
    } else {
      from = matchEnd + 1;
    }
  }
  return true;
}

}  // namespace

Match::Match(const std::vector<std::string>& fields) {
  for (const std::string& text : fields) addField(text);
}

void Match::addField(std::string_view text) {
  text_.append(text);
  ends_.push_back(text_.size());
}

std::string_view Match::field(int n) const {
  if (n < 0 || static_cast<std::size_t>(n) >= ends_.size()) return {};
  const auto index = static_cast<std::size_t>(n);
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(start, ends_[index] - start);
}

std::vector<std::string> Match::fieldTexts() const {
  std::vector<std::string> texts;
  texts.reserve(ends_.size());
  for (int n = 0; n <= groupCount(); ++n) texts.emplace_back(field(n));
  return texts;
}

MatchList searchMatches(const std::string& expression, std::string_view source) {
  MatchList list;
  const std::optional<Rule> rule = compileRule(expression);
  if (!rule) {
    list.status = MatchStatus::BadExpression;
    return list;
  }
  list.groupCount = static_cast<int>(rule->mark_count());
  // A string_view of nothing may carry no pointer at all; the matcher wants a real range.
  if (source.data() == nullptr) source = std::string_view("", 0);
  try {
    list.capped = !collectMatches(*rule, source, list.matches);
  } catch (const std::exception&) {
    list.matches.clear();
    list.status = MatchStatus::Abandoned;
  }
  return list;
}

std::vector<Match> findMatches(const std::string& expression, std::string_view source) {
  return searchMatches(expression, source).matches;
}

}  // namespace zorvqi
