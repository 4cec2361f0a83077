// Addresses on a page: resolving a link against the page's address, and the URL template
// that makes a rule's captured address absolute.
//
// Contract: `resolveAddress` resolves a link as written (entities decoded first) against an
// absolute base address as a browser does (extract/resolve_address.h), dropping the
// fragment; a base that is not absolute gives the link unchanged. `AddressForm` tells how a link is written;
// `templatePrefix` is what goes before the captured text so that composing gives the absolute
// address: "" for an absolute link, "scheme:" for a scheme-relative one, "scheme://host" for a
// root-relative one, the base without its query for a query-only one, and the base's
// directory for a relative one. `baseOfPage` is the page's address, or the `<base href>` of
// the document resolved against it. Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

enum class AddressForm { Absolute, SchemeRelative, RootRelative, QueryOnly, Relative };

AddressForm addressForm(std::string_view href);
std::string templatePrefix(AddressForm form, std::string_view base);
std::string resolveAddress(std::string_view base, std::string_view href);
// The scheme and authority of an absolute address ("https://host:8080"); empty when not absolute.
std::string originOf(std::string_view address);

}  // namespace zorvqi
