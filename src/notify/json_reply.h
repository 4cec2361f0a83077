// Reading a service's JSON reply: the members of its top-level object.
//
// Contract: `jsonObjectMembers` parses a whole JSON text (RFC 8259, blanks around it allowed)
// whose value is an object and gives its members by name: a string decoded to UTF-8 (escapes
// and surrogate pairs included), a number as its literal, true/false, null, or a nested
// object or array as `Composite` with its JSON text as written (to be read in turn). A name given twice keeps
// its last value. Anything else (not JSON, not an object, nested deeper than 64 levels) gives nothing. Thread
// safety: pure functions.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorvqi {

struct JsonMember {
  enum class Kind { Null, Bool, Number, String, Composite };
  Kind kind = Kind::Null;
  std::string text;  // the string, the number's literal, "true" or "false", a composite's JSON
};

using JsonMembers = std::map<std::string, JsonMember>;

std::optional<JsonMembers> jsonObjectMembers(std::string_view text);

}  // namespace zorvqi
