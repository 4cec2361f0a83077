// The page request of a plan: its address, POST data, cookie, header text, switches and markers.
//
// Contract: `planRequest` copies the plan's configured fields into a PageRequest, with the
// hosts whose certificates are trusted as they are (the settings in force); it reads no
// runtime field, so it may run while a round changes those.
// Thread safety: a pure function.
#pragma once

#include <string>
#include <vector>

#include "fetch/page_request.h"
#include "store/plan.h"

namespace zorvqi {

PageRequest planRequest(const Plan& plan, const std::vector<std::string>& trustedHosts);

}  // namespace zorvqi
