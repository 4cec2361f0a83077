/*
 * Reads and writes cookies in the Netscape cookies.txt line form. parseNetscapeCookies cuts a text
 * at each LF and hands every piece to parseNetscapeCookieLine. That function strips the line end,
 * handles the http-only prefix and comments, splits on tabs and checks the fields before it fills
 * a JarCookie. netscapeCookieLine goes the other way and writes one cookie as such a line.
 */
#include "base/netscape_cookies.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace zorvqi {
namespace {

constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";
constexpr std::size_t kFields = 7;

// TAB is allowed because it separates the fields; any other C0 byte or DEL rejects the whole line.
bool holdsControl(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) return true;
  }
  return false;
}

std::vector<std::string_view> tabFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Matches "true" in any letter case; anything else, such as "1" or "yes", counts as false.
bool isTrue(std::string_view flag) {
  return flag.size() == 4 && (flag[0] == 'T' || flag[0] == 't') && (flag[1] == 'R' || flag[1] == 'r') &&
         (flag[2] == 'U' || flag[2] == 'u') && (flag[3] == 'E' || flag[3] == 'e');
}

// from_chars must consume the whole field, so "12x", an empty field or an out-of-range number give
// nothing; a negative expiry is clamped to 0, a session cookie.
std::optional<std::int64_t> expiryOf(std::string_view text) {
  std::int64_t expiry = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expiry);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return expiry < 0 ? 0 : expiry;
}

std::string_view withoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<JarCookie> parseNetscapeCookieLine(std::string_view line) {
  line = withoutLineEnd(line);
  JarCookie cookie;
  // The http-only prefix is tested before the comment check because it also starts with "#".
  if (line.starts_with(kHttpOnlyPrefix)) {
    cookie.httpOnly = true;
    line.remove_prefix(kHttpOnlyPrefix.size());
  } else if (line.starts_with("#")) {
    return std::nullopt;
  }
  if (holdsControl(line)) return std::nullopt;
  std::vector<std::string_view> fields = tabFields(line);
  // A line that ends after the name, such as "h\tTRUE\t/\tFALSE\t0\tsid", has six fields, so it
  // gets an empty seventh as its value.
  if (fields.size() == kFields - 1) fields.emplace_back();
  if (fields.size() != kFields) return std::nullopt;
  std::string_view domain = fields[0];
  while (domain.starts_with(".")) domain.remove_prefix(1);
  const std::optional<std::int64_t> expiry = expiryOf(fields[4]);
  if (domain.empty() || fields[5].empty() || !expiry) return std::nullopt;
  cookie.host = std::string(domain);
  cookie.includeSubdomains = isTrue(fields[1]);
  cookie.path = fields[2].empty() ? std::string("/") : std::string(fields[2]);
  cookie.secure = isTrue(fields[3]);
  cookie.expiry = *expiry;
  cookie.name = std::string(fields[5]);
  cookie.value = std::string(fields[6]);
  return cookie;
}

std::vector<JarCookie> parseNetscapeCookies(std::string_view text) {
  std::vector<JarCookie> cookies;
  std::size_t start = 0;
  while (start < text.size()) {
    // find gives npos on a last line that has no LF, and min clamps it to the text's end; start =
    // end + 1 then ends the loop. A trailing CR is left for the line parser to strip.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (std::optional<JarCookie> cookie = parseNetscapeCookieLine(text.substr(start, end - start)))
      cookies.push_back(std::move(*cookie));
    start = end + 1;
  }
  return cookies;
}

// The dot is written only with includeSubdomains, so a parsed line reads back with the same host;
// an empty path is written as "/".
std::string netscapeCookieLine(const JarCookie& cookie) {
  std::string line = cookie.httpOnly ? std::string(kHttpOnlyPrefix) : std::string();
  if (cookie.includeSubdomains) line += '.';
  line += cookie.host;
  line += cookie.includeSubdomains ? "\tTRUE\t" : "\tFALSE\t";
  line += cookie.path.empty() ? std::string("/") : cookie.path;
  line += cookie.secure ? "\tTRUE\t" : "\tFALSE\t";
  line += std::to_string(cookie.expiry);
  line += '\t' + cookie.name + '\t' + cookie.value;
  return line;
}

}  // namespace zorvqi
