// Making a composed article address absolute, as a browser resolves a link on the page.
//
// Contract: `resolveAgainst(page, address)` returns `address` unchanged when it has a scheme
// ("http:", "https:", "javascript:", ...: letters, digits, "+", "-", "." before a ":", the
// first a letter) or when `page` has none. Otherwise it resolves the reference against the
// page address as RFC 3986 (section 5.2) says: "//host/..." takes the page's scheme, "/path"
// its scheme and host, "?query" and "#fragment" its path, a relative path the page's
// directory, with "." and ".." segments removed; and every "&amp;" in the reference (an
// entity copied from the page's source) reads as "&". Bytes are kept as they are (GBK text
// in a path stays GBK). Thread safety: a pure function.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

std::string resolveAgainst(std::string_view page, std::string_view address);

}  // namespace zorvqi
