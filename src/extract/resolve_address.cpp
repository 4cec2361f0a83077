/*
 * Resolves a reference against a page address. An address with a scheme, or a page without one,
 * passes through unchanged. Otherwise the page is split into parts, and the reference's path is
 * kept, rooted or merged onto the page's directory before its dot segments go. The page's fragment
 * is always dropped.
 */
#include "extract/resolve_address.h"

#include <vector>

namespace zorvqi {
namespace {

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the scheme before its ":", or 0 when the text starts with none.
std::size_t schemeLength(std::string_view text) {
  if (text.empty() || !isAsciiLetter(text[0])) return 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return i;
    // Any other byte before the first ":" means no scheme: "a/b:c" gives 0 at the "/", so a colon
    // later in a path is not read as one.
    if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// The parts of an absolute address (RFC 3986, appendix B).
struct AddressParts {
  std::string_view scheme;
  std::string_view authority;
  bool hasAuthority = false;
  std::string_view path;
  std::string_view query;  // with its "?"
};

AddressParts partsOf(std::string_view address) {
  AddressParts parts;
  const std::size_t scheme = schemeLength(address);
  parts.scheme = address.substr(0, scheme);
  // Skips the ":". This is only reached for an address whose scheme length is above 0, which
  // resolveAgainst checks first.
  std::string_view rest = address.substr(scheme + 1);
  rest = rest.substr(0, rest.find('#'));
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t end = std::min(rest.find_first_of("/?"), rest.size());
    parts.authority = rest.substr(0, end);
    parts.hasAuthority = true;
    rest.remove_prefix(end);
  }
  const std::size_t query = std::min(rest.find('?'), rest.size());
  parts.path = rest.substr(0, query);
  parts.query = rest.substr(query);
  return parts;
}

// RFC 3986, section 5.2.4.
std::string withoutDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  const bool absolute = path.starts_with('/');
  std::size_t from = absolute ? 1 : 0;
  bool endsInDirectory = false;
  // The bound is inclusive so a trailing empty segment is visited: "/a/b/../c" gives "/a/c", and
  // "/a/b/.." gives "/a/".
  while (from <= path.size()) {
    const std::size_t end = std::min(path.find('/', from), path.size());
    const std::string_view segment = path.substr(from, end - from);
    endsInDirectory = false;
    if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
      endsInDirectory = true;
    } else if (segment == ".") {
      endsInDirectory = true;
    } else {
      kept.push_back(segment);
    }
    from = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  if (endsInDirectory && !out.ends_with('/')) out += '/';
  return out;
}

// RFC 3986, section 5.2.3.
std::string mergedPath(const AddressParts& base, std::string_view reference) {
  if (base.hasAuthority && base.path.empty()) return "/" + std::string(reference);
  const std::size_t slash = base.path.rfind('/');
  if (slash == std::string_view::npos) return std::string(reference);
  return std::string(base.path.substr(0, slash + 1)) + std::string(reference);
}

std::string decodedAmpersands(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Only the exact lower-case "&amp;" is decoded; "&AMP;" stays as it is.
    if (text.substr(i, 5) == "&amp;") {
      out += '&';
      i += 5;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string joined(const AddressParts& base, std::string_view authority, std::string_view pathAndRest) {
  return std::string(base.scheme) + "://" + std::string(authority) + std::string(pathAndRest);
}

}  // namespace

std::string resolveAgainst(std::string_view page, std::string_view address) {
  if (schemeLength(address) > 0 || schemeLength(page) == 0) return std::string(address);
  const std::string reference = decodedAmpersands(address);
  const AddressParts base = partsOf(page);
  std::string_view ref = reference;
  // A network-path reference takes only the page's scheme; its own host, path and query stay as
  // written, dot segments included.
  if (ref.starts_with("//")) return std::string(base.scheme) + ":" + reference;
  const std::size_t fragmentAt = std::min(ref.find('#'), ref.size());
  const std::string_view fragment = ref.substr(fragmentAt);
  ref = ref.substr(0, fragmentAt);
  const std::size_t queryAt = std::min(ref.find('?'), ref.size());
  const std::string_view refPath = ref.substr(0, queryAt);
  const std::string_view refQuery = ref.substr(queryAt);

  std::string path;
  std::string_view query = refQuery;
  if (refPath.empty()) {
    path = std::string(base.path);
    if (refQuery.empty()) query = base.query;
  } else if (refPath.starts_with('/')) {
    path = withoutDotSegments(refPath);
  } else {
    path = withoutDotSegments(mergedPath(base, refPath));
  }
  return joined(base, base.authority, path + std::string(query) + std::string(fragment));
}

}  // namespace zorvqi
