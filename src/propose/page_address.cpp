/*
 * Works out the forms of link addresses and how to turn each form into a full address against the
 * page's base. `addressForm` classifies an href and `templatePrefix` gives the text to put before
 * hrefs of that form. `resolveAddress` resolves one href and drops its fragment. The helpers find
 * the scheme, origin and directory by plain scanning of the string.
 */
#include "propose/page_address.h"

#include "extract/resolve_address.h"
#include "propose/visible_text.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

bool isSchemeChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

// The length of a leading "scheme:", or 0.
std::size_t schemeLength(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ':') return i > 0 ? i + 1 : 0;
    if (!isSchemeChar(text[i], i == 0)) return 0;
  }
  return 0;
}

std::string_view withoutFragment(std::string_view text) {
  return text.substr(0, text.find('#'));
}

std::string_view withoutQuery(std::string_view text) {
  // Drops the fragment, then the query, so "p?a#b" gives "p".
  return withoutFragment(text).substr(0, withoutFragment(text).find('?'));
}

std::string directoryOf(std::string_view base) {
  const std::string origin = originOf(base);
  const std::string_view path = withoutQuery(base).substr(origin.size());
  const std::size_t slash = path.rfind('/');
  return origin +
         (slash == std::string_view::npos ? std::string("/") : std::string(path.substr(0, slash + 1)));
}

}  // namespace

std::string originOf(std::string_view address) {
  const std::size_t scheme = schemeLength(address);
  if (scheme == 0 || address.substr(scheme, 2) != "//") return {};
  const std::size_t end = address.find_first_of("/?#", scheme + 2);
  return std::string(address.substr(0, end));
}

AddressForm addressForm(std::string_view href) {
  const std::string_view trimmed = trimBlanks(href);
  // The scheme is checked first, so "//h/p", which has no scheme, falls to scheme-relative.
  if (schemeLength(trimmed) > 0) return AddressForm::Absolute;
  if (trimmed.substr(0, 2) == "//") return AddressForm::SchemeRelative;
  if (!trimmed.empty() && trimmed.front() == '/') return AddressForm::RootRelative;
  if (!trimmed.empty() && trimmed.front() == '?') return AddressForm::QueryOnly;
  return AddressForm::Relative;
}

std::string templatePrefix(AddressForm form, std::string_view base) {
  switch (form) {
    case AddressForm::Absolute:
      return {};
    case AddressForm::SchemeRelative:
      return std::string(base.substr(0, schemeLength(base)));
    case AddressForm::RootRelative:
      return originOf(base);
    case AddressForm::QueryOnly:
      return std::string(withoutQuery(base));
    case AddressForm::Relative:
      return directoryOf(base);
  }
  return {};
}

std::string resolveAddress(std::string_view base, std::string_view href) {
  // Entities are decoded before the blanks are trimmed, so blanks written as entities are trimmed
  // too.
  const std::string link(trimBlanks(decodeEntities(href)));
  return std::string(withoutFragment(resolveAgainst(base, link)));
}

}  // namespace zorvqi
