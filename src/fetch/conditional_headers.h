// The header lines that make a request conditional, so an unchanged page answers 304.
//
// Contract: `conditionalHeaderLines` gives "If-None-Match: " with the request's
// `ifNoneMatch` and "If-Modified-Since: " with its `ifModifiedSince`, each only when the
// value is not empty, holds no control byte (a value that would split the request is never
// sent) and the header lines about to go out (`sent`) name no such header already (the
// user's own line stands). `isConditional` says whether any such line goes out.
// Thread safety: pure functions.
#pragma once

#include <string>
#include <vector>

#include "fetch/page_request.h"
#include "fetch/sent_headers.h"

namespace zorvqi {

std::vector<std::string> conditionalHeaderLines(const PageRequest& request,
                                                const std::vector<SentHeader>& sent);
bool isConditional(const PageRequest& request);

}  // namespace zorvqi
