// Line breaks as the program's text rules expect them: CR LF.
//
// Contract: `crlfLineBreaks` turns every LF that has no CR in front of it into CR LF and keeps
// everything else, so text from a Qt text box (LF only) or a Unix pipe splits and cuts the
// same way as text written with CR LF. Text already in CR LF comes back unchanged.
// Thread safety: pure function.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

std::string crlfLineBreaks(std::string_view text);

}  // namespace zorvqi
