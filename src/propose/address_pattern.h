// How a rule captures the link addresses of a list's items, and the URL template that makes
// them absolute.
//
// Contract: `addressPattern` takes the items' link addresses as written in the normalised
// page (GBK) and the address they are relative to. All must be written in one form
// (page_address.h) and none empty; else nothing. Without an id the address is one "[var]"
// and the template is the form's prefix and a reference to it. When `wantId` and every
// address carries, at one place counted from its end, a run of 1 to 18 digits that differs
// from item to item, that run is an "[int]" id (the last such place wins): the text before
// and after it is written as it stands when the items share it, else as "[var]" next to the
// one separator byte they share at the run (such as "/" or "-"); the template puts the
// pieces back together, so it composes the same address. `ids` are the items' id values.
// `templateParts` are literal texts and capture references in order (at most three
// references). With a `lead` (see `majorityForm`) the address is `lead` written out and one
// "[var]" after it, without an id.
// `majorityForm` is for a list whose links are written in more than one form (news
// aggregators mix absolute links with their own relative ones): the form that at least four
// in five of them share, when it opens with a literal that tells it from the others
// ("http" for absolute, "//" for scheme-relative, "/" for root-relative); the rule then
// reads those items alone. Thread safety: pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "propose/page_address.h"
#include "propose/rule_pieces.h"

namespace zorvqi {

struct TemplatePart {
  std::string text;  // a literal, when role is None
  CaptureRole role = CaptureRole::None;
  int nth = 1;  // which capture of that role
};

struct AddressPattern {
  RulePieces value;  // what stands for the attribute value
  std::vector<TemplatePart> templateParts;
  bool comparesIds = false;
  std::vector<std::int64_t> ids;
};

std::optional<AddressPattern> addressPattern(const std::vector<std::string_view>& hrefs,
                                             std::string_view base, bool wantId, std::string_view lead = {});

struct MajorityForm {
  AddressForm form;
  std::string lead;
};

std::optional<MajorityForm> majorityForm(const std::vector<std::string_view>& hrefs);

// The template text once the rule's field numbers are known.
std::string templateText(const std::vector<TemplatePart>& parts, const RulePieces& rule);

}  // namespace zorvqi
